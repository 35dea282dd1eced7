#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/FillRule.h"
#include "Platform/UI/Vector2.h"

#include <vector>

namespace Platform::UI {

enum class PainterCommandType { SetFillColor, BeginPath, MoveTo, LineTo, BezierCurveTo, ClosePath, Fill };

// One recorded painter call: its points in call order, and the colour or rule where it has one.
struct PainterCommand {
    PainterCommandType Type { PainterCommandType::BeginPath };
    std::vector<Vector2> Points;
    Color FillColor;
    FillRule Rule { FillRule::NonZero };

    friend bool operator==(const PainterCommand&, const PainterCommand&) = default;
};

} // namespace Platform::UI
