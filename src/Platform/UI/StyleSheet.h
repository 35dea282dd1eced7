#pragma once

#include "Platform/UI/StyleRule.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::UI {

class Element;

// A parsed style sheet: a CSS subset of rules "selectors { declarations }" with the properties of
// inline styles, /* comments */, and selectors as StyleSelector reads them, several to a rule
// separated by commas. A sheet added to an element styles it and its descendants. A malformed
// rule is skipped with a warning naming the sheet and the line; the rest of the sheet stands.
// Sheets are immutable and shared.
class StyleSheet {
public:
    // The sheet of that name in the resource store ("Styles/App.css"); the same name (under the same
    // store root) gives the same object. A refused name or a missing file logs an error and gives
    // none.
    static std::shared_ptr<const StyleSheet> Load(std::string_view name);
    static std::shared_ptr<const StyleSheet> Parse(std::string name, std::string_view text);

    const std::string& Name() const { return _name; }
    // One per selector, in source order.
    const std::vector<StyleRule>& Rules() const { return _rules; }

    // Appends the indices of the rules whose selector matches the element, in source order.
    void Match(const Element& element, std::vector<std::size_t>& indices) const;

private:
    explicit StyleSheet(std::string name) : _name(std::move(name)) { }

    std::string _name;
    std::vector<StyleRule> _rules;
    // The rules by their selector's key, so that an element tries only those that can match it.
    std::unordered_map<std::string, std::vector<std::size_t>> _byKey;
};

} // namespace Platform::UI
