/*
 * A press, told apart by its type; id and position sit in the base.
 */
#pragma once

#include "Platform/UI/PointerEventBase.h"

namespace Platform::UI {

class PointerDownEvent : public PointerEventBase {
public:
    PointerDownEvent(int pointerId, Vector2 position) : PointerEventBase(pointerId, position) { }
};

} // namespace Platform::UI
