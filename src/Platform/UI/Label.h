#pragma once

#include "Platform/UI/Element.h"

#include <string>

namespace Platform::UI {

// An element showing a text. Layout tag "Label"; attribute "text".
class Label : public Element {
public:
    const std::string& Text() const { return _text; }
    // Announces "text" as a property change when the text differs.
    void SetText(std::string text);

protected:
    friend class Element;
    Label() = default;
    explicit Label(std::string text) : _text(std::move(text)) { }

private:
    std::string _text;
};

} // namespace Platform::UI
