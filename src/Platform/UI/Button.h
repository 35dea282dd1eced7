#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/Label.h"

namespace Platform::UI {

// A label that raises OnClicked for every click on it or on one of its children. Layout tag
// "Button".
class Button : public Label {
public:
    Platform::Event<> OnClicked;

protected:
    friend class Element;
    Button();
    explicit Button(std::string text);
};

} // namespace Platform::UI
