#pragma once

#include <cstdint>

namespace Platform {

// Memory figures for diagnostic log lines only. Each answers 0 when this device cannot tell.
class MemoryStatistics {
public:
    MemoryStatistics() = delete;

    // The memory the process holds (its resident set).
    static std::uint64_t TotalAllocatedBytes();
    // The bytes in use on the allocator's heap.
    static std::uint64_t HeapUsedBytes();
    // The memory held by the graphics driver: this device has none.
    static std::uint64_t GraphicsDriverBytes();
    // Texture objects currently loaded: this device keeps no count.
    static int LoadedTextureCount();
};

} // namespace Platform
