#pragma once

#include "Platform/UI/InlineStyle.h"

#include <cstdint>
#include <unordered_map>

namespace Platform::UI {

class Element;

// The effective style of an element: the style-sheet rules that match it, in specificity then
// source order, then its inline style; the text properties it leaves unset come from its parent.
// Results are cached on the element and recomputed only when its inline style, its parent's result,
// or (for the sheet rules) any class list, name, hierarchy or sheet has changed. Main thread only.
class StyleResolver {
public:
    static InlineStyle Compute(const Element& element);

    // The effective styles of a whole subtree, in one walk down from its root; the pointers stay
    // valid until the next change to the tree or its styles. For passes over every element (layout,
    // painting) that would otherwise walk up from each one.
    using StyleTable = std::unordered_map<const Element*, const InlineStyle*>;
    static void ComputeTree(const Element& root, StyleTable& table);

    // Every cached match is stale: a class list, a name, the hierarchy or a sheet changed.
    static void InvalidateMatches();

private:
    // Brings the element's cache up to date, its parent's being up to date already.
    static const InlineStyle& Refresh(const Element& element, const Element* parent);
};

} // namespace Platform::UI
