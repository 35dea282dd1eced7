/*
 * Turns each painter call into one PainterCommand appended to a single list, so the list keeps
 * call order. Fields that a call has no value for stay at the struct's defaults, which lets whole
 * commands be compared with ==.
 */
#include "Platform/UI/RecordingPainter.h"

namespace Platform::UI {

void RecordingPainter::SetFillColor(const Color& color)
{
    _commands.push_back({ .Type = PainterCommandType::SetFillColor, .FillColor = color });
}

void RecordingPainter::BeginPath() { _commands.push_back({ .Type = PainterCommandType::BeginPath }); }

void RecordingPainter::MoveTo(Vector2 point) { _commands.push_back({ .Type = PainterCommandType::MoveTo, .Points = { point } }); }

void RecordingPainter::LineTo(Vector2 point) { _commands.push_back({ .Type = PainterCommandType::LineTo, .Points = { point } }); }

// Points holds the two controls first and the end point last.
void RecordingPainter::BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end)
{
    _commands.push_back({ .Type = PainterCommandType::BezierCurveTo, .Points = { control1, control2, end } });
}

void RecordingPainter::ClosePath() { _commands.push_back({ .Type = PainterCommandType::ClosePath }); }

void RecordingPainter::Fill(FillRule rule) { _commands.push_back({ .Type = PainterCommandType::Fill, .Rule = rule }); }

} // namespace Platform::UI
