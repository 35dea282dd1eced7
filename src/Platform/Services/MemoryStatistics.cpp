/*
 * Answers from the Linux process table and the C allocator, with a constant 0 for figures that
 * have no source here.
 */
#include "Platform/Services/MemoryStatistics.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace Platform {

std::uint64_t MemoryStatistics::TotalAllocatedBytes()
{
    // statm: total program size, then the resident set, both in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    // The size is read only to get past it to this field.
    std::uint64_t resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // With 4096-byte pages, 2500 resident pages give 10240000 bytes.
    return pageSize > 0 ? resident * static_cast<std::uint64_t>(pageSize) : 0;
}

std::uint64_t MemoryStatistics::HeapUsedBytes()
{
    return static_cast<std::uint64_t>(::mallinfo2().uordblks);
}

std::uint64_t MemoryStatistics::GraphicsDriverBytes() { return 0; }

int MemoryStatistics::LoadedTextureCount() { return 0; }

} // namespace Platform
