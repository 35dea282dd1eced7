#pragma once

#include <cstdint>
#include <type_traits>

// A word's rectangle as the OCR library lays it out in memory; the fields keep the library's own
// names and order so that its records can be read in place.
struct Box {
    std::int32_t x { 0 };
    std::int32_t y { 0 };
    std::int32_t w { 0 };
    std::int32_t h { 0 };
    std::int32_t refcount { 0 };
};

static_assert(std::is_standard_layout_v<Box> && sizeof(Box) == 5 * sizeof(std::int32_t));
