#pragma once

#include "Platform/UI/EventBase.h"
#include "Platform/UI/Vector2.h"

namespace Platform::UI {

// A press and release on the same element; its target is that element.
class ClickEvent : public EventBase {
public:
    explicit ClickEvent(Vector2 position = {}, int pointerId = 0)
        : EventBase(true, true)
        , _position(position)
        , _pointerId(pointerId)
    {
    }

    Vector2 Position() const { return _position; }
    int PointerId() const { return _pointerId; }

private:
    Vector2 _position;
    int _pointerId { 0 };
};

} // namespace Platform::UI
