#pragma once

#include "Platform/UI/Element.h"

#include <string>
#include <vector>

namespace Platform::UI {

// A choice among texts. Every change of the value sends a ChangeEvent<std::string> with the
// previous and the new text. Layout tag "DropDown"; attributes "choices" (comma-separated) and
// "value".
class DropDown : public Element {
public:
    const std::string& Value() const { return _value; }
    void SetValue(std::string value);
    void SetValueWithoutNotify(std::string value) { _value = std::move(value); }

    const std::vector<std::string>& Choices() const { return _choices; }
    void SetChoices(std::vector<std::string> choices) { _choices = std::move(choices); }

protected:
    friend class Element;
    DropDown() = default;

private:
    std::vector<std::string> _choices;
    std::string _value;
};

} // namespace Platform::UI
