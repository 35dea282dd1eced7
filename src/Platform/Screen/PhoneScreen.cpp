/*
 * Builds the phone's picture in two Cairo surfaces. _ui keeps the UI layer from frame to frame and
 * is repainted only where the damage tracker reports a change, while _frame receives the camera's
 * picture with that layer on top. Compose updates the UI first, because the tracker then tells
 * whether the page hides the camera. Rgba, Pixels and PixelAt read _frame as the last Compose left
 * it.
 */
#include "Platform/Screen/PhoneScreen.h"

#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"

#include <cairo.h>
#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <stdexcept>

namespace Platform {

namespace {

// Throws where the image cache would return null, since the screen cannot work without its
// surfaces. The failed surface is released first.
cairo_surface_t* NewSurface(int width, int height, cairo_format_t format)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(fmt::format("The screen could not make a {}x{} surface", width, height));
    }
    return surface;
}

// Needs count * 4 readable bytes and count writable words that do not overlap, as __restrict
// promises the compiler. Alpha is replaced by 255.
void ToXrgb(const std::uint8_t* __restrict rgba, std::uint32_t* __restrict xrgb, std::size_t count)
{
    const auto word = [](const std::uint8_t* pixel) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint32_t value = 0;
            // Copied with memcpy because the bytes need not be aligned for a word. Bytes 11 22 33
            // 44 (hex) read as 0x44332211 and come out as 0xFF112233.
            std::memcpy(&value, pixel, sizeof value);
            return 0xFF000000u | ((value & 0xFFu) << 16) | (value & 0xFF00u) | ((value >> 16) & 0xFFu);
        } else {
            return 0xFF000000u | (std::uint32_t { pixel[0] } << 16) | (std::uint32_t { pixel[1] } << 8) | pixel[2];
        }
    };
    // In runs of a fixed length, which the compiler turns into vector code.
    std::size_t i = 0;
    // For 40 pixels this makes two runs of 16, and the loop after it does the remaining 8.
    for (; i + 16 <= count; i += 16) {
        for (std::size_t k = i; k < i + 16; ++k) {
            xrgb[k] = word(rgba + k * 4);
        }
    }
    for (; i < count; ++i) {
        xrgb[i] = word(rgba + i * 4);
    }
}

} // namespace

PhoneScreen::PhoneScreen(int width, int height) : _width(width), _height(height)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument(fmt::format("The screen's size must be positive, got {}x{}", width, height));
    }
    _ui = NewSurface(width, height, CAIRO_FORMAT_ARGB32);
    // The destructor does not run for an object whose constructor throws, so _ui has to be
    // released here by hand.
    try {
        // Also 32 bits a pixel, but with the top byte unused: the finished frame needs no alpha,
        // unlike the UI layer.
        _frame = NewSurface(width, height, CAIRO_FORMAT_RGB24);
        // Rows of whole words, with no padding between them.
        if (cairo_image_surface_get_stride(_frame) != width * 4) {
            cairo_surface_destroy(_frame);
            throw std::runtime_error("The screen's frame has padded rows");
        }
    } catch (...) {
        cairo_surface_destroy(_ui);
        throw;
    }
}

PhoneScreen::~PhoneScreen()
{
    cairo_surface_destroy(_frame);
    cairo_surface_destroy(_ui);
}

// Paints nothing itself; the next Compose takes its document for a new one and starts the damage
// tracking afresh.
void PhoneScreen::Invalidate()
{
    _damage.Reset();
    _shownDocument.reset();
}

void PhoneScreen::Compose(Camera* camera, UI::UIDocument* document)
{
    ComposeUi(document);
    // The camera is not rendered while an opaque page hides it.
    const bool hidden = document && _damage.Opaque();
    _cameraRendered = !hidden && camera && camera->Renderer;
    if (hidden) {
        cairo_t* cairo = cairo_create(_frame);
        // The page covers everything, so SOURCE replaces the frame's old content outright instead
        // of blending with it.
        cairo_set_source_surface(cairo, _ui, 0, 0);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        cairo_surface_flush(_frame);
        return;
    }
    ComposeCamera(camera);
    if (!document) {
        return;
    }
    // The UI layer is laid over the camera only where it has paint.
    cairo_t* cairo = cairo_create(_frame);
    // Without painted rectangles the path is empty, the clip shuts everything out, and the
    // camera's picture stays as it is.
    for (const UI::Rect& rect : _damage.Painted()) {
        cairo_rectangle(cairo, rect.X, rect.Y, rect.Width, rect.Height);
    }
    cairo_clip(cairo);
    cairo_set_source_surface(cairo, _ui, 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(_frame);
}

// Fills the whole frame in one of three ways: black without a camera or renderer, drawn straight
// into the frame when RenderScreen accepts, or else through a render target whose pixels are
// converted.
void PhoneScreen::ComposeCamera(Camera* camera)
{
    cairo_surface_flush(_frame);
    unsigned char* data = cairo_image_surface_get_data(_frame);
    const int stride = cairo_image_surface_get_stride(_frame);
    if (!camera || !camera->Renderer) {
        std::memset(data, 0, static_cast<std::size_t>(stride) * static_cast<std::size_t>(_height));
        cairo_surface_mark_dirty(_frame);
        return;
    }
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    // The frame's rows have no padding (see the constructor).
    if (camera->Renderer->RenderScreen(*camera, { reinterpret_cast<std::uint32_t*>(data), count }, _width, _height)) {
        cairo_surface_mark_dirty(_frame);
        return;
    }
    // Made the first time a renderer declines to draw into the frame, then reused for later
    // frames.
    if (!_cameraTarget) {
        _cameraTarget = RenderTexture::Create(_width, _height);
    }
    camera->Renderer->Render(*camera, *_cameraTarget);
    // The render target's R, G, B, A bytes into Cairo's native-endian xRGB words: the same word
    // with red and blue swapped.
    ToXrgb(_cameraTarget->Pixels().data(), reinterpret_cast<std::uint32_t*>(data), count);
    cairo_surface_mark_dirty(_frame);
}

void PhoneScreen::ComposeUi(UI::UIDocument* document)
{
    const UI::Rect screen { 0, 0, static_cast<float>(_width), static_cast<float>(_height) };
    // Elements are known by address, which a new document may reuse.
    const auto shown = _shownDocument.lock();
    // A document that is gone locks to null, so a new one at the same address still counts as new
    // and does not inherit the old damage state.
    if (!document || document != shown.get()) {
        _damage.Reset();
        _shownDocument = document ? document->weak_from_this() : std::weak_ptr<UI::UIDocument> {};
    }
    cairo_t* cairo = cairo_create(_ui);
    if (!document) {
        cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cairo);
        cairo_destroy(cairo);
        // With no page the whole layer is wiped and the full screen is reported as changed.
        _lastDamage = { screen };
        return;
    }
    _lastDamage = _damage.Update(*document->Root(), screen);
    // No damage means the layer is still right. Painting must be skipped then, because the painter
    // takes an empty list for the whole tree.
    if (!_lastDamage.empty()) {
        for (const UI::Rect& rect : _lastDamage) {
            cairo_rectangle(cairo, rect.X, rect.Y, rect.Width, rect.Height);
        }
        cairo_clip(cairo);
        // Old paint is removed first, or translucent parts would build up: a half-transparent
        // panel painted twice would cover 75%. The clip stays on while the painter runs, so an
        // element that is partly damaged does not paint outside the damage.
        cairo_set_operator(cairo, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cairo);
        cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
        _painter.Paint(cairo, *document->Root(), screen, _lastDamage);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(_ui);
}

// Copies the frame as R, G, B, A bytes, row by row from the top: 0xFF112233 becomes 11 22 33 FF.
// Alpha is written as 255 because the frame's top byte carries no meaning.
std::vector<std::uint8_t> PhoneScreen::Rgba() const
{
    const unsigned char* data = cairo_image_surface_get_data(_frame);
    const int stride = cairo_image_surface_get_stride(_frame);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4);
    std::size_t at = 0;
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < _width; ++x) {
            rgba[at++] = static_cast<std::uint8_t>(row[x] >> 16);
            rgba[at++] = static_cast<std::uint8_t>(row[x] >> 8);
            rgba[at++] = static_cast<std::uint8_t>(row[x]);
            rgba[at++] = 255;
        }
    }
    return rgba;
}

// A view, not a copy: the next Compose changes what it shows, and it ends with the screen. One
// span can cover all rows because the constructor refuses padded ones.
std::span<const std::uint32_t> PhoneScreen::Pixels() const
{
    const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(_frame));
    return { data, static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) };
}

// Returns 0xRRGGBB with the unused top byte masked off. A point outside gives 0, which looks the
// same as a black pixel inside.
std::uint32_t PhoneScreen::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    const unsigned char* data = cairo_image_surface_get_data(_frame);
    const int stride = cairo_image_surface_get_stride(_frame);
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    return row[x] & 0xFFFFFFu;
}

} // namespace Platform
