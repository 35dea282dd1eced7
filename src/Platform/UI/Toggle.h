#pragma once

#include "Platform/UI/Element.h"

namespace Platform::UI {

// A checkbox. A click on it inverts its value; every change of the value sends a
// ChangeEvent<bool> with the previous and the new value. Layout tag "Toggle"; attribute "value".
class Toggle : public Element {
public:
    bool Value() const { return _value; }
    void SetValue(bool value);
    void SetValueWithoutNotify(bool value) { _value = value; }

protected:
    friend class Element;
    explicit Toggle(bool value = false);

private:
    bool _value { false };
};

} // namespace Platform::UI
