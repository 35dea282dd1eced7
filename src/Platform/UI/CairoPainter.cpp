/*
 * Fills vector paths with cairo into an image surface and hands the pixels out as bytes. The
 * current path lives in the cairo context, while the fill colour is kept here and applied only by
 * Fill. The usual order is BeginPath, the path calls, then Fill; Rgba can be read at any point.
 */
#include "Platform/UI/CairoPainter.h"

#include <cairo.h>
#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace Platform::UI {

CairoPainter::CairoPainter(int width, int height) : _width(width), _height(height)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(fmt::format("CairoPainter size must be positive, got {}x{}", width, height));
    }
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        const char* reason = cairo_status_to_string(cairo_surface_status(_surface));
        // The destructor does not run when a constructor throws, so the surface is released here.
        cairo_surface_destroy(_surface);
        throw std::runtime_error(fmt::format("CairoPainter could not create a {}x{} surface: {}", width, height, reason));
    }
    _cairo = cairo_create(_surface);
}

CairoPainter::~CairoPainter()
{
    cairo_destroy(_cairo);
    cairo_surface_destroy(_surface);
}

void CairoPainter::SetFillColor(const Color& color) { _fillColor = color; }

void CairoPainter::BeginPath() { cairo_new_path(_cairo); }

void CairoPainter::MoveTo(Vector2 point) { cairo_move_to(_cairo, point.X, point.Y); }

void CairoPainter::LineTo(Vector2 point) { cairo_line_to(_cairo, point.X, point.Y); }

void CairoPainter::BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end)
{
    cairo_curve_to(_cairo, control1.X, control1.Y, control2.X, control2.Y, end.X, end.Y);
}

void CairoPainter::ClosePath() { cairo_close_path(_cairo); }

void CairoPainter::Fill(FillRule rule)
{
    cairo_set_fill_rule(_cairo, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_source_rgba(_cairo, _fillColor.R, _fillColor.G, _fillColor.B, _fillColor.A);
    // Preserving keeps the path, so a further Fill paints the same shape again until BeginPath
    // clears it.
    cairo_fill_preserve(_cairo);
}

std::vector<std::uint8_t> CairoPainter::Rgba() const
{
    // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    // Widened before multiplying, so that a large image cannot overflow int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    std::size_t out = 0;
    for (int y = 0; y < _height; ++y) {
        // Rows are stepped by cairo's stride, which may be more than width times 4.
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < _width; ++x) {
            // Cairo keeps native-endian premultiplied ARGB in one 32-bit word.
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            const std::uint32_t a = pixel >> 24;
            // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. Premultiplied channels do not exceed alpha, so the result stays
            // within 255; alpha 0 has no colour to recover and gives 0.
            auto unpremultiply = [a](std::uint32_t c) -> std::uint8_t {
                return a == 0 ? 0 : static_cast<std::uint8_t>((c * 255 + a / 2) / a);
            };
            rgba[out++] = unpremultiply((pixel >> 16) & 0xFF);
            rgba[out++] = unpremultiply((pixel >> 8) & 0xFF);
            rgba[out++] = unpremultiply(pixel & 0xFF);
            rgba[out++] = static_cast<std::uint8_t>(a);
        }
    }
    return rgba;
}

} // namespace Platform::UI
