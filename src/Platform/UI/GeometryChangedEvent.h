#pragma once

#include "Platform/UI/EventBase.h"
#include "Platform/UI/Rect.h"

namespace Platform::UI {

// Sent to one element only (it neither trickles down nor bubbles) when its laid-out rectangle,
// relative to its parent, changed.
class GeometryChangedEvent : public EventBase {
public:
    GeometryChangedEvent(Rect oldRect, Rect newRect) : EventBase(false, false), _oldRect(oldRect), _newRect(newRect) { }

    const Rect& OldRect() const { return _oldRect; }
    const Rect& NewRect() const { return _newRect; }

private:
    Rect _oldRect;
    Rect _newRect;
};

} // namespace Platform::UI
