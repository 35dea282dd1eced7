/*
 * A move carries the new position only, with no delta from the last.
 */
#pragma once

#include "Platform/UI/PointerEventBase.h"

namespace Platform::UI {

class PointerMoveEvent : public PointerEventBase {
public:
    PointerMoveEvent(int pointerId, Vector2 position) : PointerEventBase(pointerId, position) { }
};

} // namespace Platform::UI
