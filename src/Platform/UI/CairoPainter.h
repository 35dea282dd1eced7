#pragma once

#include "Platform/UI/IPainter.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Platform::UI {

// Paints into its own pixel buffer, starting fully transparent.
class CairoPainter : public IPainter {
public:
    // Throws std::invalid_argument for a size that is not positive.
    CairoPainter(int width, int height);
    ~CairoPainter() override;
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void SetFillColor(const Color& color) override;
    void BeginPath() override;
    void MoveTo(Vector2 point) override;
    void LineTo(Vector2 point) override;
    void BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end) override;
    void ClosePath() override;
    void Fill(FillRule rule) override;

    int Width() const { return _width; }
    int Height() const { return _height; }
    // Rows top to bottom, 4 bytes a pixel in the order R, G, B, A, not premultiplied.
    std::vector<std::uint8_t> Rgba() const;

private:
    int _width { 0 };
    int _height { 0 };
    Color _fillColor;
    cairo_surface_t* _surface { nullptr };
    cairo_t* _cairo { nullptr };
};

} // namespace Platform::UI
