#pragma once

#include "Platform/UI/InlineStyle.h"

#include <cstdint>

namespace Platform::UI {

class Element;

// The effective style of an element: the style-sheet rules that match it, in specificity then
// source order, then its inline style; the text properties it leaves unset come from its parent.
// Results are cached on the element and recomputed only when its inline style, its parent's result,
// or (for the sheet rules) any class list, name, hierarchy or sheet has changed. Main thread only.
class StyleResolver {
public:
    static InlineStyle Compute(const Element& element);

    // Every cached match is stale: a class list, a name, the hierarchy or a sheet changed.
    static void InvalidateMatches();
};

} // namespace Platform::UI
