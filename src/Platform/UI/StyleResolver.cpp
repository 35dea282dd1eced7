#include "Platform/UI/StyleResolver.h"

#include "Platform/UI/Element.h"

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
    static std::uint64_t version = 0;
    return ++version;
}

InlineStyle MatchSheets(const Element&) { return {}; }

} // namespace

void StyleResolver::InvalidateMatches() { ++MatchGeneration(); }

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
    const std::uint64_t generation = MatchGeneration();
    const Element* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Element& current = **it;
        ComputedStyleCache& cache = current._computedStyle;
        const std::uint64_t parentVersion = parent ? parent->_computedStyle.Version : 0;
        const bool matchesStale = !cache.Valid || cache.Generation != generation;
        if (matchesStale || cache.Inline != current._style || cache.Parent != parent || cache.ParentVersion != parentVersion) {
            if (matchesStale) {
                cache.Matched = MatchSheets(current);
                cache.Generation = generation;
            }
            cache.Inline = current._style;
            cache.Parent = parent;
            cache.ParentVersion = parentVersion;
            cache.Result = cache.Matched;
            cache.Result.MergeFrom(current._style);
            if (parent) {
                cache.Result.InheritFrom(parent->_computedStyle.Result);
            }
            cache.Version = NextVersion();
            cache.Valid = true;
        }
        parent = &current;
    }
    return element._computedStyle.Result;
}

} // namespace Platform::UI
