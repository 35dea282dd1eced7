#pragma once

#include "Platform/UI/EventBase.h"

#include <utility>

namespace Platform::UI {

// A field's value changed; raised only when the new value differs from the previous one.
template <typename T>
class ChangeEvent : public EventBase {
public:
    ChangeEvent(T previousValue, T newValue)
        : EventBase(true, true)
        , _previousValue(std::move(previousValue))
        , _newValue(std::move(newValue))
    {
    }

    const T& PreviousValue() const { return _previousValue; }
    const T& NewValue() const { return _newValue; }

private:
    T _previousValue;
    T _newValue;
};

} // namespace Platform::UI
