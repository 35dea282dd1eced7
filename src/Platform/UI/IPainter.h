#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/FillRule.h"
#include "Platform/UI/Vector2.h"

namespace Platform::UI {

// A vector painter in the painted element's own pixels (origin top-left, y downward). Fill keeps
// the path; BeginPath starts a new one.
class IPainter {
public:
    virtual ~IPainter() = default;

    virtual void SetFillColor(const Color& color) = 0;
    virtual void BeginPath() = 0;
    virtual void MoveTo(Vector2 point) = 0;
    virtual void LineTo(Vector2 point) = 0;
    virtual void BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end) = 0;
    virtual void ClosePath() = 0;
    virtual void Fill(FillRule rule) = 0;
};

} // namespace Platform::UI
