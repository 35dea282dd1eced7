#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

class Element;

// A style-sheet selector: compounds of a type ("Button", or "*"), a name ("#Title") and classes
// (".card.selected"), joined by descendant (" ") or child (">") combinators.
class StyleSelector {
public:
    // None for anything outside that grammar; `error` then says why.
    static std::optional<StyleSelector> Parse(std::string_view text, std::string* error = nullptr);

    bool Matches(const Element& element) const;
    // Names, then classes, then types: a larger number wins.
    int Specificity() const { return _specificity; }
    // The most selective part of the last compound ("#name", ".class", the type, or "*"), by which
    // a sheet files its rules.
    std::string Key() const;
    const std::string& Text() const { return _text; }

    // The element's class name as type selectors write it ("Button").
    static const std::string& TypeName(const Element& element);

private:
    struct Compound {
        std::string Type;
        std::string Name;
        std::vector<std::string> Classes;
        // How this compound relates to the one before it.
        bool ChildOfPrevious { false };
    };

    StyleSelector() = default;
    bool MatchesFrom(std::size_t index, const Element& element) const;
    static bool MatchesCompound(const Compound& compound, const Element& element);

    std::string _text;
    std::vector<Compound> _compounds;
    int _specificity { 0 };
};

} // namespace Platform::UI
