#pragma once

#include "Platform/UI/Element.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::UI {

// A choice among texts. A click opens the list of choices over the whole document (the
// document's popup, laid out at the next layout pass): a click on a choice sets the value and
// closes the list, a click beside the list closes it unchanged. Every change of the value sends a
// ChangeEvent<std::string> with the previous and the new text. Layout tag "DropDown"; attributes
// "choices" (comma-separated) and "value".
class DropDown : public Element {
public:
    // The list's parts, by name: the overlay that takes the clicks beside the list, the list, and
    // one label per choice.
    static constexpr const char* OverlayName = "DropDownOverlay";
    static constexpr const char* ListName = "DropDownList";
    static constexpr const char* ChoiceName = "DropDownChoice";

    const std::string& Value() const { return _value; }
    void SetValue(std::string value);
    void SetValueWithoutNotify(std::string value) { _value = std::move(value); }

    const std::vector<std::string>& Choices() const { return _choices; }
    // Closes an open list, which shows the old choices.
    void SetChoices(std::vector<std::string> choices);

    // Opens the list below the drop-down (above it where the panel has no room below); nothing
    // happens without choices or outside a document.
    void Open();
    void Close();
    bool IsOpen() const;
    // The open list's overlay, or none.
    std::shared_ptr<Element> OpenList() const;

protected:
    friend class Element;
    DropDown();

private:
    void Choose(const std::string& choice);

    std::vector<std::string> _choices;
    std::string _value;
    std::weak_ptr<Element> _overlay;
};

} // namespace Platform::UI
