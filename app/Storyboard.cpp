/*
 * Turns captured screens, given as tight RGBA buffers, into one captioned overview picture.
 * Thumbnail shrinks a single screen to the fixed width, and Compose lays the shrunken pictures out
 * in a grid under a title. Both go through cairo: the bytes are copied into a surface, drawn
 * scaled onto a second one and read back as RGBA. Nothing is thrown here for bad input: a picture
 * whose size does not match its buffer comes out without pixels or is skipped. Each cairo object
 * is created and destroyed within one call, so no state stays between calls.
 */
#include "app/Storyboard.h"

#include "Platform/Screen/TextPainter.h"
#include "Platform/UI/InlineStyle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Kelvarra {

namespace {

// Pixels on the finished board. The gap stands between columns, at both sides and below each row,
// while a caption band belongs to its row.
constexpr int Gap = 32;
constexpr int CaptionHeight = 76;
constexpr int TitleHeight = 112;

// The app's palette: mist behind, so the screens' dark bars stand out, and ink for the text.
constexpr Platform::UI::Color Ink { 0x10 / 255.0f, 0x20 / 255.0f, 0x2c / 255.0f, 1.0f };
constexpr Platform::UI::Color Mist { 0xdd / 255.0f, 0xe3 / 255.0f, 0xe6 / 255.0f, 1.0f };

// The gate before raw pointer reads: SurfaceOf trusts width and height, so the buffer must hold
// exactly four bytes a pixel. A 2 by 2 picture needs 16 bytes; 15 or 17 are refused. The factors
// are widened first so that the product is not computed in int.
bool Fits(std::span<const std::uint8_t> rgba, int width, int height)
{
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Copies the pixels, so the result does not depend on the buffer afterwards. The caller checks
// Fits first and destroys the returned surface; null means that cairo could not make one.
cairo_surface_t* SurfaceOf(std::span<const std::uint8_t> rgba, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by cairo's stride, which may be longer than width * 4, while the input
        // rows are packed without padding.
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            // An RGB24 pixel is one native-endian 32-bit word with red in bits 16 to 23, so R
            // 0x10, G 0x20, B 0x2c becomes 0x0010202c. Alpha is dropped.
            out[x] = (static_cast<std::uint32_t>(in[x * 4]) << 16) | (static_cast<std::uint32_t>(in[x * 4 + 1]) << 8) | in[x * 4 + 2];
        }
    }
    // Cairo must be told that the pixels were written behind its back, or it may draw from stale
    // contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

std::vector<std::uint8_t> RgbaOf(cairo_surface_t* surface)
{
    // Drawing may still be pending; flushing completes it before the memory is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::size_t at = 0;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            rgba[at++] = static_cast<std::uint8_t>(in[x] >> 16);
            rgba[at++] = static_cast<std::uint8_t>(in[x] >> 8);
            rgba[at++] = static_cast<std::uint8_t>(in[x]);
            // RGB24 carries no alpha, so each pixel is written as opaque.
            rgba[at++] = 255;
        }
    }
    return rgba;
}

// Draws the picture scaled into the rectangle.
void DrawScaled(cairo_t* cairo, std::span<const std::uint8_t> rgba, int width, int height, double x, double y, double targetWidth, double targetHeight)
{
    cairo_surface_t* surface = SurfaceOf(rgba, width, height);
    if (!surface) {
        return;
    }
    cairo_save(cairo);
    cairo_rectangle(cairo, x, y, targetWidth, targetHeight);
    // Keeps the picture inside its rectangle, since its height follows from its own proportions
    // and not from targetHeight.
    cairo_clip(cairo);
    cairo_translate(cairo, x, y);
    // Both axes use the width's factor, so the picture is never stretched. One that is flatter
    // than its rectangle leaves the background showing below it.
    cairo_scale(cairo, targetWidth / width, targetWidth / width);
    cairo_set_source_surface(cairo, surface, 0, 0);
    // The filter belongs to the current source pattern, so it can only be set after the source.
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(surface);
}

Platform::UI::InlineStyle TextStyle(float size, Platform::UI::FontWeightStyle weight)
{
    Platform::UI::InlineStyle style;
    style.TextColor = Ink;
    style.FontSize = size;
    style.FontWeight = weight;
    style.TextAlign = Platform::UI::TextAlignStyle::UpperCenter;
    return style;
}

} // namespace

Storyboard::Picture Storyboard::Thumbnail(std::string caption, std::span<const std::uint8_t> rgba, int width, int height)
{
    Picture picture { std::move(caption) };
    if (!Fits(rgba, width, height)) {
        return picture;
    }
    // A 1080 by 2340 screen gives 2340 * 216 / 1080 = 468 rows. A very wide, flat picture could
    // round to 0, hence the minimum of 1.
    const int thumbnailHeight = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * ThumbnailWidth / width)));
    cairo_surface_t* thumbnail = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ThumbnailWidth, thumbnailHeight);
    if (cairo_surface_status(thumbnail) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cairo = cairo_create(thumbnail);
        DrawScaled(cairo, rgba, width, height, 0, 0, ThumbnailWidth, thumbnailHeight);
        cairo_destroy(cairo);
        picture.Width = ThumbnailWidth;
        picture.Height = thumbnailHeight;
        picture.Rgba = RgbaOf(thumbnail);
    }
    cairo_surface_destroy(thumbnail);
    return picture;
}

Storyboard::Image Storyboard::Compose(const std::vector<Picture>& pictures, const std::string& title)
{
    // Pointers into the caller's vector, which stays untouched during this call, so no pixels are
    // copied.
    std::vector<const Picture*> usable;
    for (const Picture& picture : pictures) {
        if (Fits(picture.Rgba, picture.Width, picture.Height)) {
            usable.push_back(&picture);
        }
    }
    if (usable.empty()) {
        return {};
    }
    // Every picture gets the height of the tallest, scaled like the first.
    int thumbnailHeight = 0;
    for (const Picture* picture : usable) {
        thumbnailHeight = std::max(thumbnailHeight, static_cast<int>(std::lround(static_cast<double>(picture->Height) * ThumbnailWidth / picture->Width)));
    }
    // Fewer pictures than a full row narrow the board. Four give 4 columns and 1 row; fourteen
    // give 6 columns and (14 + 5) / 6 = 3 rows.
    const int columns = std::min<int>(Columns, static_cast<int>(usable.size()));
    const int rows = (static_cast<int>(usable.size()) + columns - 1) / columns;
    Image image;
    image.Width = Gap + columns * (ThumbnailWidth + Gap);
    // With 468-pixel pictures a row takes 468 + 76 + 32 = 576, so three rows give 112 + 1728 =
    // 1840.
    image.Height = TitleHeight + rows * (thumbnailHeight + CaptionHeight + Gap);
    cairo_surface_t* board = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.Width, image.Height);
    if (cairo_surface_status(board) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(board);
        return {};
    }
    cairo_t* cairo = cairo_create(board);
    cairo_set_source_rgb(cairo, Mist.R, Mist.G, Mist.B);
    cairo_paint(cairo);
    Platform::TextPainter::Draw(cairo, title, TextStyle(44, Platform::UI::FontWeightStyle::Bold),
        { 0, 32, static_cast<float>(image.Width), static_cast<float>(TitleHeight - 32) }, 1.0f);
    for (std::size_t i = 0; i < usable.size(); ++i) {
        const Picture& picture = *usable[i];
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        const double x = Gap + column * (ThumbnailWidth + Gap);
        const double y = TitleHeight + row * (thumbnailHeight + CaptionHeight + Gap);
        DrawScaled(cairo, picture.Rgba, picture.Width, picture.Height, x, y, ThumbnailWidth, thumbnailHeight);
        // The caption box reaches half a gap beyond the picture on each side, so neighbouring
        // boxes meet without overlapping.
        Platform::TextPainter::Draw(cairo, picture.Caption, TextStyle(22, Platform::UI::FontWeightStyle::Regular),
            { static_cast<float>(x - Gap / 2.0), static_cast<float>(y + thumbnailHeight + 10), static_cast<float>(ThumbnailWidth + Gap),
                static_cast<float>(CaptionHeight - 10) },
            1.0f);
        // Cell positions are in board pixels, so the next cell must start without a transform.
        cairo_identity_matrix(cairo);
    }
    cairo_destroy(cairo);
    image.Rgba = RgbaOf(board);
    cairo_surface_destroy(board);
    return image;
}

} // namespace Kelvarra
