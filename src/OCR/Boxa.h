#pragma once

#include "OCR/Box.h"

#include <cstdint>
#include <type_traits>

// The OCR library's array of word rectangles, read in place: `box` points at `n` pointers to
// boxes that the library owns.
struct Boxa {
    std::int32_t n { 0 };
    std::int32_t nalloc { 0 };
    std::int32_t refcount { 0 };
    Box** box { nullptr };
};

static_assert(std::is_standard_layout_v<Boxa>);
