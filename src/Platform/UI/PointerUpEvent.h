/*
 * A release, with the same data as a press but a distinct type.
 */
#pragma once

#include "Platform/UI/PointerEventBase.h"

namespace Platform::UI {

class PointerUpEvent : public PointerEventBase {
public:
    PointerUpEvent(int pointerId, Vector2 position) : PointerEventBase(pointerId, position) { }
};

} // namespace Platform::UI
