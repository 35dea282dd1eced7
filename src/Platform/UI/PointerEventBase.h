#pragma once

#include "Platform/UI/EventBase.h"
#include "Platform/UI/Vector2.h"

namespace Platform::UI {

// A pointer event at a position in panel pixels (y downward).
class PointerEventBase : public EventBase {
public:
    int PointerId() const { return _pointerId; }
    Vector2 Position() const { return _position; }

protected:
    PointerEventBase(int pointerId, Vector2 position) : EventBase(true, true), _pointerId(pointerId), _position(position) { }

private:
    int _pointerId { 0 };
    Vector2 _position;
};

} // namespace Platform::UI
