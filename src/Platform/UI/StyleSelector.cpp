/*
 * Parses selector text into a list of compounds and tests elements against it. Parse reads left to
 * right, adds up the specificity and notes for each compound whether it must be a direct child of
 * the one before. Matching runs the other way: Matches starts at the last compound, which
 * describes the element itself, and MatchesFrom climbs the ancestors for the rest. Key names one
 * part of that last compound, so an element lacking that part cannot match.
 */
#include "Platform/UI/StyleSelector.h"

#include "Platform/Core/ClassName.h"
#include "Platform/UI/Element.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Platform::UI {

namespace {

bool IsIdentifierChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

// Worked out once per class.
const std::string& StyleSelector::TypeName(const Element& element)
{
    // References into an unordered_map survive a rehash, so a returned name stays valid when
    // further classes are added.
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index type = typeid(element);
    auto it = names.find(type);
    if (it == names.end()) {
        it = names.emplace(type, ShortClassName(typeid(element))).first;
    }
    return it->second;
}

namespace {

// Callers may pass no error string; the message is then dropped.
bool Fail(std::string* error, std::string message)
{
    if (error) {
        *error = std::move(message);
    }
    return false;
}

} // namespace

// Each pass of the main loop reads one compound and the combinator after it. "Panel >
// .card.selected" gives a compound of type Panel, then one with two classes and ChildOfPrevious
// set; the specificity is 1 + 200 = 201.
std::optional<StyleSelector> StyleSelector::Parse(std::string_view text, std::string* error)
{
    StyleSelector selector;
    std::size_t i = 0;
    bool childNext = false;
    const auto skipSpaces = [&] {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
    };
    const auto readIdentifier = [&](std::string& into) {
        const std::size_t start = i;
        while (i < text.size() && IsIdentifierChar(text[i])) {
            ++i;
        }
        into.assign(text.substr(start, i - start));
        return !into.empty();
    };
    skipSpaces();
    if (i < text.size() && text[i] == '>') {
        Fail(error, fmt::format("selector '{}' starts with '>'", text));
        return std::nullopt;
    }
    while (i < text.size()) {
        Compound compound;
        compound.ChildOfPrevious = childNext;
        bool any = false;
        // "*" leaves Type empty, which matches any type and adds nothing to the specificity; `any`
        // records that something was read.
        if (text[i] == '*') {
            ++i;
            any = true;
        } else if (IsIdentifierChar(text[i])) {
            readIdentifier(compound.Type);
            any = true;
        }
        while (i < text.size() && (text[i] == '.' || text[i] == '#')) {
            const char kind = text[i++];
            std::string identifier;
            if (!readIdentifier(identifier)) {
                Fail(error, fmt::format("'{}' is not followed by a name in selector '{}'", kind, text));
                return std::nullopt;
            }
            if (kind == '#') {
                // Repeating the same name, as in "#a#a", is accepted and counts once.
                if (!compound.Name.empty() && compound.Name != identifier) {
                    Fail(error, fmt::format("selector '{}' names one element twice", text));
                    return std::nullopt;
                }
                compound.Name = std::move(identifier);
            } else {
                compound.Classes.push_back(std::move(identifier));
            }
            any = true;
        }
        // A compound must be followed by a space, '>' or the end, so "Button:hover" is refused at
        // the ':'. The test for `any` catches a second '>' in "A > > B".
        if (!any || (i < text.size() && !IsSpace(text[i]) && text[i] != '>')) {
            Fail(error, i < text.size() ? fmt::format("unexpected '{}' in selector '{}'", text[i], text)
                                        : fmt::format("selector '{}' is incomplete", text));
            return std::nullopt;
        }
        selector._specificity += (compound.Name.empty() ? 0 : 10000) + static_cast<int>(compound.Classes.size()) * 100
            + (compound.Type.empty() ? 0 : 1);
        selector._compounds.push_back(std::move(compound));
        skipSpaces();
        // Plain spaces between compounds mean descendant; only a '>' found here makes the next one
        // a child.
        childNext = false;
        if (i < text.size() && text[i] == '>') {
            ++i;
            childNext = true;
            skipSpaces();
            if (i == text.size()) {
                Fail(error, fmt::format("selector '{}' ends with '>'", text));
                return std::nullopt;
            }
        }
    }
    if (selector._compounds.empty()) {
        Fail(error, "the selector is empty");
        return std::nullopt;
    }
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && IsSpace(text[start])) {
        ++start;
    }
    while (end > start && IsSpace(text[end - 1])) {
        --end;
    }
    selector._text.assign(text.substr(start, end - start));
    return selector;
}

// A rule for "Panel Button.card.big" is filed under ".card": a name comes before classes, the
// first class before the type. The prefixes keep names, classes and types apart in one map.
std::string StyleSelector::Key() const
{
    const Compound& last = _compounds.back();
    if (!last.Name.empty()) {
        return "#" + last.Name;
    }
    if (!last.Classes.empty()) {
        return "." + last.Classes.front();
    }
    return last.Type.empty() ? "*" : last.Type;
}

bool StyleSelector::MatchesCompound(const Compound& compound, const Element& element)
{
    if (!compound.Name.empty() && compound.Name != element.Name()) {
        return false;
    }
    for (const std::string& className : compound.Classes) {
        if (!element.HasClass(className)) {
            return false;
        }
    }
    return compound.Type.empty() || compound.Type == TypeName(element);
}

// Parse refuses an empty selector, so there is a last compound and the subtraction does not wrap.
bool StyleSelector::Matches(const Element& element) const { return MatchesFrom(_compounds.size() - 1, element); }

// Matches the compounds from `index` back to 0, with `element` standing for the one at `index`.
// The recursion goes no deeper than the number of compounds.
bool StyleSelector::MatchesFrom(std::size_t index, const Element& element) const
{
    const Compound& compound = _compounds[index];
    if (!MatchesCompound(compound, element)) {
        return false;
    }
    if (index == 0) {
        return true;
    }
    auto ancestor = element.Parent();
    if (compound.ChildOfPrevious) {
        return ancestor && MatchesFrom(index - 1, *ancestor);
    }
    // The nearest fitting ancestor may fail further up, so the others are tried too. For ".a > .b
    // .c" in a tree a, b, b, c, the inner b has no a as its parent, but the outer one has.
    for (; ancestor; ancestor = ancestor->Parent()) {
        if (MatchesFrom(index - 1, *ancestor)) {
            return true;
        }
    }
    return false;
}

} // namespace Platform::UI
