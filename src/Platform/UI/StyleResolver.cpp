/*
 * Merges the sheet rules that match an element, its inline style and its parent's result into one
 * style cached on the element. Compute walks from the root down to one element and ComputeTree
 * carries on through a subtree; both rely on Refresh, which needs the parent refreshed first.
 * Staleness rests on two counters: the match generation outdates the sheet matches of all elements
 * at once, and the version stamped on a recomputed result tells children that their parent
 * changed.
 */
#include "Platform/UI/StyleResolver.h"

#include "Platform/UI/Element.h"
#include "Platform/UI/StyleSheet.h"

#include <algorithm>

#include <memory>
#include <vector>

namespace Platform::UI {

namespace {

std::uint64_t& MatchGeneration()
{
    static std::uint64_t generation = 1;
    return generation;
}

std::uint64_t NextVersion()
{
    // The first number handed out is 1, which leaves 0 to mean "no parent" in Refresh. All
    // elements draw from this one counter, so a different parent at a reused address still shows a
    // different version.
    static std::uint64_t version = 0;
    return ++version;
}

// The rules of the sheets on the element and its ancestors that match it, merged in specificity
// order, then sheet order (the root's first), then source order.
InlineStyle MatchSheets(const Element& element)
{
    std::vector<const StyleSheet*> sheets;
    for (const Element* current = &element; current;) {
        const auto& own = current->StyleSheets();
        // Each level goes in front of the deeper ones and keeps its own order. A root with sheet A
        // above an element with B and A gives A, B, A, which the loop below cuts to A, B.
        sheets.insert(sheets.begin(), own.size(), nullptr);
        std::transform(own.begin(), own.end(), sheets.begin(), [](const auto& sheet) { return sheet.get(); });
        const auto parent = current->Parent();
        current = parent.get();
    }
    // A sheet that an ancestor holds already (every layout names the theme) takes its place there.
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        sheets.erase(std::remove(sheets.begin() + static_cast<std::ptrdiff_t>(i) + 1, sheets.end(), sheets[i]), sheets.end());
    }
    InlineStyle matched;
    if (sheets.empty()) {
        return matched;
    }
    struct Hit {
        int Specificity;
        std::size_t Sheet;
        std::size_t Rule;
    };
    std::vector<Hit> hits;
    std::vector<std::size_t> indices;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        indices.clear();
        sheets[s]->Match(element, indices);
        for (const std::size_t index : indices) {
            hits.push_back({ sheets[s]->Rules()[index].Selector.Specificity(), s, index });
        }
    }
    // Hits arrive in sheet order, then rule order; a stable sort keeps that order among equal
    // specificities, so the later rule is merged last.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.Specificity < b.Specificity; });
    for (const Hit& hit : hits) {
        matched.MergeFrom(sheets[hit.Sheet]->Rules()[hit.Rule].Style);
    }
    return matched;
}

} // namespace

void StyleResolver::InvalidateMatches() { ++MatchGeneration(); }

const InlineStyle& StyleResolver::Refresh(const Element& current, const Element* parent)
{
    ComputedStyleCache& cache = current._computedStyle;
    const std::uint64_t generation = MatchGeneration();
    const std::uint64_t parentVersion = parent ? parent->_computedStyle.Version : 0;
    const bool matchesStale = !cache.Valid || cache.Generation != generation;
    if (matchesStale || cache.Inline != current._style || cache.Parent != parent || cache.ParentVersion != parentVersion) {
        // When only the inline style or the parent changed, the matched rules are reused.
        if (matchesStale) {
            cache.Matched = MatchSheets(current);
            cache.Generation = generation;
        }
        cache.Inline = current._style;
        cache.Parent = parent;
        cache.ParentVersion = parentVersion;
        // Starts again from the matches so that no inline or inherited value of the previous run
        // lingers. Inheriting comes last because it may fill only what is still unset.
        cache.Result = cache.Matched;
        cache.Result.MergeFrom(current._style);
        if (parent) {
            cache.Result.InheritFrom(parent->_computedStyle.Result);
        }
        cache.Version = NextVersion();
        cache.Valid = true;
    }
    return cache.Result;
}

InlineStyle StyleResolver::Compute(const Element& element)
{
    // From the root down, without recursion, so that deep trees cannot overflow; the shared
    // pointers keep the ancestors alive while we walk them.
    std::vector<std::shared_ptr<Element>> holders;
    std::vector<const Element*> chain { &element };
    for (auto parent = element.Parent(); parent;) {
        chain.push_back(parent.get());
        auto next = parent->Parent();
        holders.push_back(std::move(parent));
        parent = std::move(next);
    }
    const Element* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Refresh(**it, parent);
        parent = *it;
    }
    return element._computedStyle.Result;
}

void StyleResolver::ComputeTree(const Element& root, StyleTable& table)
{
    // Brings the ancestors up to date too, as the walk below starts from the root's finished
    // result.
    Compute(root);
    table[&root] = &root._computedStyle.Result;
    std::vector<const Element*> stack { &root };
    while (!stack.empty()) {
        const Element* element = stack.back();
        stack.pop_back();
        for (const auto& child : element->Children()) {
            // Refreshed before it is pushed, so a popped element is already current when its
            // children inherit from it.
            table[child.get()] = &Refresh(*child, element);
            stack.push_back(child.get());
        }
    }
}

} // namespace Platform::UI
