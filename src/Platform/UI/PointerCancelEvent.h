/*
 * Adds no state of its own; the type alone marks a cancel.
 */
#pragma once

#include "Platform/UI/PointerEventBase.h"

namespace Platform::UI {

class PointerCancelEvent : public PointerEventBase {
public:
    PointerCancelEvent(int pointerId, Vector2 position) : PointerEventBase(pointerId, position) { }
};

} // namespace Platform::UI
