#pragma once

#include "Platform/UI/IPainter.h"

typedef struct _cairo cairo_t;

namespace Platform {

// The vector painter that custom elements draw through, over a Cairo context that the screen has
// already moved into the element's own pixels. Every fill is weakened by the element's inherited
// opacity. It borrows the context; it neither saves nor restores its state.
class CairoContextPainter final : public UI::IPainter {
public:
    CairoContextPainter(cairo_t* cairo, float opacity) : _cairo(cairo), _opacity(opacity) { }

    void SetFillColor(const UI::Color& color) override { _fillColor = color; }
    void BeginPath() override;
    void MoveTo(UI::Vector2 point) override;
    void LineTo(UI::Vector2 point) override;
    void BezierCurveTo(UI::Vector2 control1, UI::Vector2 control2, UI::Vector2 end) override;
    void ClosePath() override;
    void Fill(UI::FillRule rule) override;

private:
    cairo_t* _cairo { nullptr };
    float _opacity { 1 };
    UI::Color _fillColor;
};

} // namespace Platform
