#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

// Bytes between two inaccessible pages, placed against the page after them (an overread faults at
// once) or against the page before them (an underread does). AddressSanitizer does not see reads by
// vector gathers; a guard page does.
class GuardedBuffer {
public:
    enum class Against { End, Start };

    GuardedBuffer(std::size_t size, Against against) : _size(size)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t pages = (size + page - 1) / page;
        _mappedSize = (pages + 2) * page;
        void* mapped = ::mmap(nullptr, _mappedSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            std::abort();
        }
        _mapped = static_cast<std::uint8_t*>(mapped);
        if (pages > 0 && ::mprotect(_mapped + page, pages * page, PROT_READ | PROT_WRITE) != 0) {
            std::abort();
        }
        _data = against == Against::Start ? _mapped + page : _mapped + page + pages * page - size;
    }
    ~GuardedBuffer() { ::munmap(_mapped, _mappedSize); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    std::uint8_t* Data() { return _data; }
    const std::uint8_t* Data() const { return _data; }
    std::size_t Size() const { return _size; }
    bool operator==(const GuardedBuffer& other) const
    {
        return _size == other._size && (_size == 0 || std::memcmp(_data, other._data, _size) == 0);
    }

private:
    std::uint8_t* _mapped { nullptr };
    std::size_t _mappedSize { 0 };
    std::uint8_t* _data { nullptr };
    std::size_t _size { 0 };
};
