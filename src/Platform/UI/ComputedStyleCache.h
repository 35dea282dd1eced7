#pragma once

#include "Platform/UI/InlineStyle.h"

#include <cstdint>

namespace Platform::UI {

class Element;

// What StyleResolver last computed for one element, with what it was computed from, so that an
// unchanged element costs one comparison instead of matching every sheet again.
struct ComputedStyleCache {
    bool Valid { false };
    // The resolver's match generation when Matched was taken.
    std::uint64_t Generation { 0 };
    // The merged sheet rules that match the element.
    InlineStyle Matched;
    // The inline style that Result took in.
    InlineStyle Inline;
    const Element* Parent { nullptr };
    std::uint64_t ParentVersion { 0 };
    InlineStyle Result;
    // Unique across all elements; changes whenever Result is recomputed.
    std::uint64_t Version { 0 };
};

} // namespace Platform::UI
