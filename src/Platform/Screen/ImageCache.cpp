/*
 * Turns packaged PNG and SVG images and live textures into Cairo surfaces, and keeps them so the
 * work is not repeated for each paint. Packaged goes through Load, which stores one source per
 * name, then returns the bitmap itself or a variant stored by name, size and tint. Texture keeps
 * one copy per texture address and refreshes it when the pixels may have changed. Callers borrow
 * the surfaces: a later call can destroy one, when the variants are dropped or a texture has gone
 * or changed size, so a surface is for use at once.
 */
#include "Platform/Screen/ImageCache.h"

#include "Platform/Core/Log.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/ResourceStore.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace Platform {

namespace {

// Drawn sizes beyond this many are dropped all at once; a screen shows far fewer.
constexpr std::size_t MaxVariants = 256;

// The added 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. At alpha
// 255 the channel comes back unchanged.
std::uint8_t Premultiply(std::uint8_t c, std::uint8_t a) { return static_cast<std::uint8_t>((c * a + 127) / 255); }

// Cairo reports failure through the surface's status, not a null pointer, and even a failed
// surface is released. Turning it into null gives callers one simple test. A new image surface
// starts fully transparent.
cairo_surface_t* NewSurface(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Rows of 1, 3 or 4 channels into Cairo's native-endian premultiplied ARGB words.
void CopyPixels(std::span<const std::uint8_t> pixels, int width, int height, int channels, cairo_surface_t* surface)
{
    // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards;
    // without them it may work from stale content.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Input rows are packed without gaps, while Cairo chooses its own stride, so the two row
    // offsets are worked out separately.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, in += channels) {
            std::uint32_t r = in[0];
            // With fewer than three channels the first one is grey and serves for all three
            // colours.
            std::uint32_t g = channels >= 3 ? in[1] : in[0];
            std::uint32_t b = channels >= 3 ? in[2] : in[0];
            const std::uint8_t a = channels == 4 ? in[3] : 255;
            if (a != 255) {
                r = Premultiply(static_cast<std::uint8_t>(r), a);
                g = Premultiply(static_cast<std::uint8_t>(g), a);
                b = Premultiply(static_cast<std::uint8_t>(b), a);
            }
            // Pure red at alpha 128 becomes the word 0x80800000: alpha 128 on top, then red
            // already weakened to 128.
            out[x] = (static_cast<std::uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Multiplies every premultiplied channel by the tint, which keeps the result premultiplied.
void ApplyTint(cairo_surface_t* surface, const UI::Color& tint)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Factors run from 0 to 256, not 255, so the shift by 8 below is an exact division: a tint of
    // 1 leaves 200 at 200, and 0.5 makes it 100.
    auto factor = [](float f) { return static_cast<std::uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 256.0f)); };
    const std::uint32_t a = factor(tint.A);
    // The colour factors include the tint's alpha because the stored colours are premultiplied:
    // when alpha halves, they must halve too.
    const std::uint32_t r = factor(tint.R * tint.A);
    const std::uint32_t g = factor(tint.G * tint.A);
    const std::uint32_t b = factor(tint.B * tint.A);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            row[x] = ((((p >> 24) & 0xFF) * a >> 8) << 24) | ((((p >> 16) & 0xFF) * r >> 8) << 16) | ((((p >> 8) & 0xFF) * g >> 8) << 8)
                | ((p & 0xFF) * b >> 8);
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Gives ApplyTint a surface it may change, as the stored bitmap is shared by all uses of that
// image. The SOURCE operator copies alpha as it is instead of blending.
cairo_surface_t* Copy(cairo_surface_t* source)
{
    cairo_surface_t* copy = NewSurface(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
    if (copy) {
        cairo_t* cairo = cairo_create(copy);
        cairo_set_source_surface(cairo, source, 0, 0);
        cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cairo);
        cairo_destroy(cairo);
    }
    return copy;
}

// A drawing is as large as the box it fills; a box past the bound a decoded image has is drawn at
// the largest size within it, and the painter scales that up.
std::pair<int, int> DrawnSize(int width, int height)
{
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (width <= static_cast<int>(PngCodec::MaxSide) && height <= static_cast<int>(PngCodec::MaxSide)
        && pixels <= static_cast<double>(PngCodec::MaxPixels)) {
        return { width, height };
    }
    // The smallest of the three ratios satisfies every bound and keeps the shape. The pixel ratio
    // needs a square root because the scale acts on both sides: four times too many pixels means
    // 0.5 for each.
    const double scale = std::min({ static_cast<double>(PngCodec::MaxSide) / width, static_cast<double>(PngCodec::MaxSide) / height,
        std::sqrt(static_cast<double>(PngCodec::MaxPixels) / pixels) });
    // The epsilon keeps an exact fit (20000 * 0.2048) from rounding down a pixel.
    const auto side = [scale](int length) { return std::clamp(static_cast<int>(length * scale + 1e-6), 1, static_cast<int>(PngCodec::MaxSide)); };
    int drawnWidth = side(width);
    int drawnHeight = side(height);
    // Raising a side to 1 or the epsilon can leave the product slightly too large, so the longer
    // side gives up one pixel at a time, the height on a tie.
    while (static_cast<std::uint64_t>(drawnWidth) * static_cast<std::uint64_t>(drawnHeight) > PngCodec::MaxPixels) {
        (drawnWidth > drawnHeight ? drawnWidth : drawnHeight) -= 1;
    }
    return { drawnWidth, drawnHeight };
}

// Returns null only when no surface could be made. A drawing that fails to render is logged and
// its surface still returned with whatever was drawn.
cairo_surface_t* DrawSvg(RsvgHandle* handle, std::pair<int, int> size)
{
    const auto [width, height] = size;
    cairo_surface_t* surface = NewSurface(width, height);
    if (!surface) {
        return nullptr;
    }
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport { 0, 0, static_cast<double>(width), static_cast<double>(height) };
    GError* error = nullptr;
    if (!rsvg_handle_render_document(handle, cairo, &viewport, &error)) {
        Log::Warning(std::string("[Screen] An SVG image could not be drawn: ") + (error ? error->message : "unknown error"));
        if (error) {
            g_error_free(error);
        }
    }
    cairo_destroy(cairo);
    return surface;
}

} // namespace

ImageCache::ImageCache() = default;

ImageCache::~ImageCache() { Clear(); }

// The maps hold raw pointers, so each is released by hand before its map is emptied. An untinted
// bitmap that was handed out belongs to _sources alone, so nothing is released twice. Later
// requests read the resources again.
void ImageCache::Clear()
{
    for (auto& [name, source] : _sources) {
        if (source.Bitmap) {
            cairo_surface_destroy(source.Bitmap);
        }
        if (source.Drawing) {
            g_object_unref(source.Drawing);
        }
    }
    _sources.clear();
    for (auto& [key, surface] : _variants) {
        cairo_surface_destroy(surface);
    }
    _variants.clear();
    for (auto& [key, copy] : _textures) {
        cairo_surface_destroy(copy.Surface);
    }
    _textures.clear();
}

// A failed load is stored as well, with neither member set, so a missing image is read and
// reported once and not at each paint. The returned reference stays good while other names are
// added, because map nodes do not move.
const ImageCache::Source& ImageCache::Load(std::string_view name)
{
    if (const auto found = _sources.find(name); found != _sources.end()) {
        return found->second;
    }
    Source source;
    const auto bytes = ResourceStore::ReadBytes(name);
    if (!bytes) {
        Log::Warning("[Screen] The image '" + std::string(name) + "' is not in the resources");
    } else if (name.ends_with(".svg")) {
        // Chosen by the name's ending, which is case-sensitive; other names go to the PNG decoder.
        GError* error = nullptr;
        source.Drawing = rsvg_handle_new_from_data(bytes->data(), bytes->size(), &error);
        if (!source.Drawing) {
            Log::Warning("[Screen] The image '" + std::string(name) + "' is not an SVG drawing: " + (error ? error->message : "unknown error"));
            if (error) {
                g_error_free(error);
            }
        }
    } else {
        std::string error;
        if (const auto image = PngCodec::Decode(*bytes, &error)) {
            source.Bitmap = NewSurface(image->Width, image->Height);
            if (source.Bitmap) {
                CopyPixels(image->Pixels, image->Width, image->Height, image->Channels == 2 ? 1 : image->Channels, source.Bitmap);
            }
        } else {
            Log::Warning("[Screen] The image '" + std::string(name) + "' cannot be shown: " + error);
        }
    }
    return _sources.emplace(std::string(name), source).first->second;
}

cairo_surface_t* ImageCache::Packaged(std::string_view name, int width, int height, const std::optional<UI::Color>& tint)
{
    const Source& source = Load(name);
    if (!source.Bitmap && !source.Drawing) {
        return nullptr;
    }
    // A drawing has no pixels until it gets a size. A bitmap ignores the box, so a size of 0 does
    // not matter to it.
    if (source.Drawing && (width <= 0 || height <= 0)) {
        return nullptr;
    }
    if (source.Bitmap && !tint) {
        return source.Bitmap;
    }
    std::optional<std::tuple<float, float, float, float>> tintKey;
    if (tint) {
        tintKey = std::make_tuple(tint->R, tint->G, tint->B, tint->A);
    }
    // A bitmap is tinted at its own size.
    VariantKey key { std::string(name), source.Drawing ? width : 0, source.Drawing ? height : 0, tintKey };
    // The size in the key is 0x0 for a bitmap, so one tinted copy serves boxes of 20x20 and 40x40
    // alike. For a drawing it is the size asked for, before DrawnSize limits it.
    if (const auto found = _variants.find(key); found != _variants.end()) {
        return found->second;
    }
    // Each new size of a drawing adds an entry: a box growing from 100 to 140 pixels by single
    // pixels leaves 41. Emptying the map here bounds that, and ends the life of variants handed
    // out earlier.
    if (_variants.size() >= MaxVariants) {
        for (auto& [oldKey, surface] : _variants) {
            cairo_surface_destroy(surface);
        }
        _variants.clear();
    }
    cairo_surface_t* surface = source.Drawing ? DrawSvg(source.Drawing, DrawnSize(width, height)) : Copy(source.Bitmap);
    // A failure is not stored, so the next request tries again.
    if (!surface) {
        return nullptr;
    }
    if (tint) {
        ApplyTint(surface, *tint);
    }
    _variants.emplace(std::move(key), surface);
    return surface;
}

cairo_surface_t* ImageCache::Texture(const std::shared_ptr<ITexture>& texture)
{
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return nullptr;
    }
    std::span<const std::uint8_t> pixels;
    int channels = 4;
    std::optional<std::uint64_t> revision;
    if (const auto* target = dynamic_cast<const RenderTexture*>(texture.get())) {
        pixels = target->Pixels();
    } else if (const auto* picture = dynamic_cast<const Texture2D*>(texture.get())) {
        pixels = picture->Pixels();
        channels = BytesPerPixel(picture->Format());
        revision = picture->Revision();
    } else {
        return nullptr;
    }
    const int width = texture->Width();
    const int height = texture->Height();
    // CopyPixels checks no range itself; a shorter buffer would be read past its end.
    if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
        return nullptr;
    }
    // Copies of textures that are gone are dropped first, so a reused address starts afresh.
    std::erase_if(_textures, [](auto& entry) {
        if (entry.second.Texture.expired()) {
            cairo_surface_destroy(entry.second.Surface);
            return true;
        }
        return false;
    });
    // Adds an empty entry for a texture not seen before; it is filled in below, or erased again if
    // no surface can be made.
    TextureCopy& copy = _textures[texture.get()];
    if (copy.Surface
        && (cairo_image_surface_get_width(copy.Surface) != width || cairo_image_surface_get_height(copy.Surface) != height)) {
        cairo_surface_destroy(copy.Surface);
        copy.Surface = nullptr;
    }
    if (!copy.Surface) {
        copy.Surface = NewSurface(width, height);
        // Held weakly, so the cache does not keep a texture alive and can tell when it is gone.
        copy.Texture = texture;
        copy.Revision.reset();
        if (!copy.Surface) {
            _textures.erase(texture.get());
            return nullptr;
        }
    } else if (revision && copy.Revision == revision) {
        // The test for a revision comes first because two empty optionals compare equal; without
        // it a render target would be copied once and then stay frozen.
        return copy.Surface;
    }
    CopyPixels(pixels, width, height, channels, copy.Surface);
    copy.Revision = revision;
    return copy.Surface;
}

} // namespace Platform
