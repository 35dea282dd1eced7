/*
 * Draws a camera's view on the CPU with Cairo and copies the result into the target's pixels.
 * Render paints in layers: the fill colour, then the provided picture scaled to cover the target,
 * then a shaded ball for each provided shape. Only the balls depend on the camera's pose and
 * projection. Either provider may be unset, which leaves its layer out.
 */
#include "Platform/Media/CameraViewRenderer.h"

#include "Platform/Media/Camera.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <algorithm>
#include <cstddef>

#include <cairo.h>

namespace Platform {

namespace {

// Cairo's ARGB32 is a native-endian 0xAARRGGBB word per pixel, premultiplied; every pixel drawn
// here is opaque, so no unpremultiplying is needed.
std::uint32_t Packed(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Copies the picture into a new Cairo surface that the caller must destroy. Returns null for an
// empty picture, one with fewer than three bytes per pixel, or a failed surface.
cairo_surface_t* SurfaceOf(const Texture2D& picture)
{
    const int channels = BytesPerPixel(picture.Format());
    if (channels < 3 || picture.Width() <= 0 || picture.Height() <= 0) {
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface rather than null, and that is released
        // like any other.
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto pixels = picture.Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
        // Rows are stepped by Cairo's stride in bytes, which may exceed width * 4.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < picture.Width(); ++x) {
            // The picture's rows are read as tightly packed: at width 4 with 3 channels, pixel (2,
            // 1) starts at (1 * 4 + 2) * 3 = 18.
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(x))
                * static_cast<std::size_t>(channels);
            row[x] = Packed(pixels[at], pixels[at + 1], pixels[at + 2]);
        }
    }
    // Tells Cairo that the pixels were written directly, so it does not use stale cached content.
    cairo_surface_mark_dirty(surface);
    return surface;
}

void DrawPicture(cairo_t* cairo, const Texture2D& picture, int width, int height)
{
    cairo_surface_t* surface = SurfaceOf(picture);
    if (!surface) {
        return;
    }
    // The larger ratio makes the picture cover the target, cropping the excess evenly. A 400x300
    // picture in a 300x600 target has ratios 0.75 and 2, so it is drawn at 800x600 and shifted by
    // -250 in x.
    const double scale = std::max(static_cast<double>(width) / picture.Width(), static_cast<double>(height) / picture.Height());
    cairo_save(cairo);
    cairo_translate(cairo, (width - picture.Width() * scale) / 2.0, (height - picture.Height() * scale) / 2.0);
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, surface, 0, 0);
    // Filter and extend belong to the current source pattern, so they must be set after the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
    // Repeats the edge pixels, so that smoothing at the border does not blend in transparency and
    // let the fill colour through.
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_paint(cairo);
    // Undoes the shift and scale, as the shapes are placed in target pixels.
    cairo_restore(cairo);
    cairo_surface_destroy(surface);
}

// A ball lit from the upper left, at the shape's projected centre and size.
void DrawShape(cairo_t* cairo, const Camera& camera, const CameraViewRenderer::PlacedShape& shape, int width, int height)
{
    const Vec3 local = camera.WorldPose.WorldToLocal().MultiplyPoint3x4(shape.WorldPose.Position);
    const Vec4 clip = camera.ProjectionMatrix * Vec4 { local.x, local.y, local.z, 1.0f };
    // A point at or behind the camera has no usable projection: the divisions below would mirror
    // it or divide by zero.
    if (local.z <= 0.0f || clip.w <= 0.0f) {
        return;
    }
    // Maps -1..1 to 0..width; y is flipped below because clip space points up and image rows run
    // down.
    const double cx = (clip.x / clip.w + 1.0) / 2.0 * width;
    const double cy = (1.0 - clip.y / clip.w) / 2.0 * height;
    // Size is a diameter. With Size 0.2, m11 1.732, depth 2 and height 1000 the radius is 0.1 *
    // 1.732 / 2 * 500 = 43.3 pixels. Only the height is used, so the ball stays round at any
    // aspect ratio.
    const double radius = shape.Size / 2.0 * camera.ProjectionMatrix.m11 / local.z * height / 2.0;
    // Skips balls of about a pixel or less across, and a NaN radius too.
    if (!(radius > 0.5)) {
        return;
    }
    // The inner circle is offset up and to the left, which places the highlight there.
    cairo_pattern_t* light = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.35, radius * 0.1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(light, 0.0, 1.0, 0.86, 0.62);
    cairo_pattern_add_color_stop_rgb(light, 0.7, 0.78, 0.45, 0.2);
    cairo_pattern_add_color_stop_rgb(light, 1.0, 0.35, 0.18, 0.08);
    cairo_set_source(cairo, light);
    cairo_arc(cairo, cx, cy, radius, 0, 6.283185307179586);
    cairo_fill(cairo);
    cairo_pattern_destroy(light);
}

} // namespace

void CameraViewRenderer::Render(const Camera& camera, RenderTexture& target)
{
    const int width = target.Width();
    const int height = target.Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, FillRed / 255.0, FillGreen / 255.0, FillBlue / 255.0);
    cairo_paint(cairo);
    if (ImageProvider) {
        if (const auto picture = ImageProvider()) {
            DrawPicture(cairo, *picture, width, height);
        }
    }
    if (ShapeProvider) {
        // There is no depth test: shapes are painted in the provider's order, later ones over
        // earlier ones.
        for (const PlacedShape& shape : ShapeProvider()) {
            DrawShape(cairo, camera, shape, width, height);
        }
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    // Cairo keeps errors in its objects and ignores later drawing, so one check here covers a
    // failed creation; the target then keeps its old pixels.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto out = target.Pixels();
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
                // Reverses Packed: 0xFF336699 gives the bytes 0x33, 0x66 and 0x99, the casts
                // cutting off the higher bits.
                out[at] = static_cast<std::uint8_t>(row[x] >> 16);
                out[at + 1] = static_cast<std::uint8_t>(row[x] >> 8);
                out[at + 2] = static_cast<std::uint8_t>(row[x]);
                // RGB24 leaves its top byte undefined, so alpha is written as a constant.
                out[at + 3] = 255;
            }
        }
    }
    cairo_surface_destroy(surface);
}

} // namespace Platform
