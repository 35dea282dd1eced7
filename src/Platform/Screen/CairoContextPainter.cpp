/*
 * Passes path calls straight to Cairo on the borrowed context, where the path builds up until Fill
 * paints it in the last colour set.
 */
#include "Platform/Screen/CairoContextPainter.h"

#include <cairo.h>

namespace Platform {

void CairoContextPainter::BeginPath() { cairo_new_path(_cairo); }

void CairoContextPainter::MoveTo(UI::Vector2 point) { cairo_move_to(_cairo, point.X, point.Y); }

void CairoContextPainter::LineTo(UI::Vector2 point) { cairo_line_to(_cairo, point.X, point.Y); }

void CairoContextPainter::BezierCurveTo(UI::Vector2 control1, UI::Vector2 control2, UI::Vector2 end)
{
    cairo_curve_to(_cairo, control1.X, control1.Y, control2.X, control2.Y, end.X, end.Y);
}

void CairoContextPainter::ClosePath() { cairo_close_path(_cairo); }

void CairoContextPainter::Fill(UI::FillRule rule)
{
    cairo_set_fill_rule(_cairo, rule == UI::FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Alpha 0.5 under opacity 0.5 gives 0.25.
    cairo_set_source_rgba(_cairo, _fillColor.R, _fillColor.G, _fillColor.B, _fillColor.A * _opacity);
    // Keeps the path, so another Fill paints it again until BeginPath drops it.
    cairo_fill_preserve(_cairo);
    // The screen's painting goes on with the default rule.
    cairo_set_fill_rule(_cairo, CAIRO_FILL_RULE_WINDING);
}

} // namespace Platform
