/*
 * Makes grey plaque images from text, a PNG or raw bytes, and samples them at a chosen level of
 * detail. Each of the three factories ends in the private constructor, which takes a full-size
 * level and builds the chain of halved copies below it. A renderer first asks LevelFor which copy
 * suits the distance, then calls Sample with that level and face coordinates. Nothing changes the
 * levels after construction, so sampling needs no lock.
 */
#include "Platform/Simulator/PlaqueFace.h"

#include "Platform/Media/PngCodec.h"
#include "Platform/Services/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <cairo.h>

namespace Platform {

namespace {

// Fractions of full brightness for cairo: ground and text come out near 41 and 230 of 255.
constexpr double GroundLevel = 0.16;
constexpr double TextLevel = 0.90;
// Halving stops before the shorter side would fall below this: 600 x 400 goes down through 300 x
// 200, 150 x 100, 75 x 50 and 37 x 25 to 18 x 12, six levels in all.
constexpr int SmallestLevel = 8;

// Sets the font size so that `text` is at most `maxWidth` wide, starting from `size`; returns its extents.
cairo_text_extents_t FitText(cairo_t* cairo, const std::string& text, double size, double maxWidth)
{
    // The font size stays set on the context after the return, and FromText relies on that when it
    // reads the font extents and draws. The face must be selected before the call, since the
    // measured width depends on it.
    cairo_set_font_size(cairo, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);
    if (extents.x_advance > maxWidth && extents.x_advance > 0.0) {
        cairo_set_font_size(cairo, size * maxWidth / extents.x_advance);
        // Measured again because the caller centres the line by the advance at the final size.
        cairo_text_extents(cairo, text.c_str(), &extents);
    }
    return extents;
}

// A line waiting to be laid out; Size is the wanted font size in pixels, before any shrinking to
// the width.
struct Line {
    std::string Text;
    bool Bold { false };
    double Size { 0.0 };
};

} // namespace

// Does no checks of its own: the pixel count must already match the width and height, or the
// halving loop reads past the end.
PlaqueFace::PlaqueFace(Level base)
{
    _levels.push_back(std::move(base));
    // Box-filtered halves down to a few texels.
    while (std::min(_levels.back().Width, _levels.back().Height) >= 2 * SmallestLevel) {
        // This reference points into _levels, and the push_back below may move the elements, so
        // the next level is finished before it is added.
        const Level& above = _levels.back();
        // An odd size loses its last column or row: 75 texels become 37, and column 74 is not
        // read.
        Level next { above.Width / 2, above.Height / 2, {} };
        next.Pixels.resize(static_cast<std::size_t>(next.Width) * static_cast<std::size_t>(next.Height));
        for (int y = 0; y < next.Height; ++y) {
            const std::uint8_t* row0 = above.Pixels.data() + static_cast<std::size_t>(2 * y) * static_cast<std::size_t>(above.Width);
            const std::uint8_t* row1 = row0 + above.Width;
            for (int x = 0; x < next.Width; ++x) {
                const int sum = row0[2 * x] + row0[2 * x + 1] + row1[2 * x] + row1[2 * x + 1];
                // Adding 2 rounds to nearest instead of down: texels 0, 0, 1, 1 give (2 + 2) / 4 =
                // 1.
                next.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(next.Width) + static_cast<std::size_t>(x)]
                    = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
        _levels.push_back(std::move(next));
    }
}

std::shared_ptr<const PlaqueFace> PlaqueFace::FromGray(int width, int height, std::vector<std::uint8_t> pixels)
{
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("PlaqueFace: the pixels are not width x height bytes");
    }
    return std::shared_ptr<const PlaqueFace>(new PlaqueFace(Level { width, height, std::move(pixels) }));
}

// Works in two passes over the lines, first measuring the height of the block, then drawing. Both
// must select the same font and call FitText with the same arguments, or the drawn lines drift
// from the measured ones.
std::shared_ptr<const PlaqueFace> PlaqueFace::FromText(
    std::string_view title, const std::vector<std::string>& inscription, int width, int height)
{
    if (width < 16 || height < 16) {
        throw std::invalid_argument("PlaqueFace: a text face needs at least 16 x 16 pixels");
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, GroundLevel, GroundLevel, GroundLevel);
    cairo_paint(cairo);

    std::vector<Line> lines;
    if (!title.empty()) {
        lines.push_back({ std::string(title), true, height * 0.16 });
    }
    for (const std::string& text : inscription) {
        lines.push_back({ text, false, height * 0.09 });
    }
    // Each line's height is its font size with some leading; the block is centred on the face.
    const double maxWidth = width * 0.9;
    std::vector<double> sizes;
    double blockHeight = 0.0;
    for (const Line& line : lines) {
        cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, line.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        FitText(cairo, line.Text, line.Size, maxWidth);
        cairo_font_extents_t font;
        cairo_font_extents(cairo, &font);
        // Taken after FitText, so a line that was shrunk to the width also takes less height.
        sizes.push_back(font.height * (line.Bold ? 1.3 : 1.15));
        blockHeight += sizes.back();
    }
    // Fitting covers the width alone. A block taller than the face makes this negative, and the
    // text is cropped equally at top and bottom.
    double top = (height - blockHeight) / 2.0;
    cairo_set_source_rgb(cairo, TextLevel, TextLevel, TextLevel);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        cairo_select_font_face(cairo, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, line.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        const cairo_text_extents_t extents = FitText(cairo, line.Text, line.Size, maxWidth);
        cairo_font_extents_t font;
        cairo_font_extents(cairo, &font);
        // Half of the leading goes above the line and half below; cairo places text by its
        // baseline, hence the ascent.
        const double baseline = top + (sizes[i] - font.height) / 2.0 + font.ascent;
        cairo_move_to(cairo, (width - extents.x_advance) / 2.0, baseline);
        cairo_show_text(cairo, line.Text.c_str());
        top += sizes[i];
    }
    cairo_destroy(cairo);
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);

    Level base { width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) };
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // An RGB24 pixel is a 32-bit word with red, green and blue in its low three bytes. The
            // drawing uses greys, so the green byte serves as the level.
            base.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                = static_cast<std::uint8_t>((row[x] >> 8) & 0xFF);
        }
    }
    cairo_surface_destroy(surface);
    return std::shared_ptr<const PlaqueFace>(new PlaqueFace(std::move(base)));
}

// Read and decode failures both become a runtime_error that names the path, so callers handle one
// type.
std::shared_ptr<const PlaqueFace> PlaqueFace::FromPng(const std::filesystem::path& path)
{
    std::vector<std::uint8_t> bytes;
    try {
        bytes = FileSystem::ReadAllBytes(path);
    } catch (const std::exception& error) {
        throw std::runtime_error("The plaque image " + path.string() + " cannot be read: " + error.what());
    }
    std::string error;
    const auto image = PngCodec::Decode(bytes, &error);
    if (!image || image->Width < 1 || image->Height < 1) {
        throw std::runtime_error("The plaque image " + path.string() + " cannot be decoded: " + error);
    }
    const std::size_t count = static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height);
    std::vector<std::uint8_t> gray(count);
    const int channels = image->Channels;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = image->Pixels.data() + i * static_cast<std::size_t>(channels);
        // One or two channels mean grey, with the second as alpha; three or four mean colour, with
        // the fourth as alpha.
        double level = channels >= 3 ? 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] : p[0];
        if (channels == 4 || channels == 2) {
            // White at alpha 128 becomes 255 x 128 / 255 = 128.
            level *= p[channels - 1] / 255.0;
        }
        gray[i] = static_cast<std::uint8_t>(std::clamp(level + 0.5, 0.0, 255.0));
    }
    return FromGray(image->Width, image->Height, std::move(gray));
}

// At 5 texels per pixel the thresholds 2 and 4 are passed and 8 is not, giving level 2, where a
// pixel covers 1.25 texels. Below 2, or for NaN, it stays at the full image.
int PlaqueFace::LevelFor(float texelsPerPixel) const
{
    int level = 0;
    float scale = 2.0f;
    while (level + 1 < LevelCount() && texelsPerPixel >= scale) {
        ++level;
        scale *= 2.0f;
    }
    return level;
}

float PlaqueFace::Sample(float u, float v, int level) const
{
    const Level& l = _levels[static_cast<std::size_t>(std::clamp(level, 0, LevelCount() - 1))];
    // Outside the face the border repeats; NaN counts as the first texel.
    u = u > 0.0f ? (u < 1.0f ? u : 1.0f) : 0.0f;
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    // Texel centres lie at half steps, hence the 0.5. With 4 texels, u = 0.5 gives x = 1.5, an
    // equal mix of texels 1 and 2.
    const float x = u * static_cast<float>(l.Width) - 0.5f;
    const float y = v * static_cast<float>(l.Height) - 0.5f;
    // floor() without a library call: x and y lie within -0.5..size.
    const int ix = static_cast<int>(x + 1.0f) - 1;
    const int iy = static_cast<int>(y + 1.0f) - 1;
    const float ax = x - static_cast<float>(ix);
    const float ay = y - static_cast<float>(iy);
    // At u = 0, x is -0.5 and ix is -1; both neighbours clamp to texel 0, so the edge keeps its
    // own level.
    const int x0 = std::clamp(ix, 0, l.Width - 1);
    const int x1 = std::clamp(ix + 1, 0, l.Width - 1);
    const int y0 = std::clamp(iy, 0, l.Height - 1);
    const int y1 = std::clamp(iy + 1, 0, l.Height - 1);
    const std::uint8_t* row0 = l.Pixels.data() + static_cast<std::size_t>(y0) * static_cast<std::size_t>(l.Width);
    const std::uint8_t* row1 = l.Pixels.data() + static_cast<std::size_t>(y1) * static_cast<std::size_t>(l.Width);
    const float top = static_cast<float>(row0[x0]) + ax * static_cast<float>(row0[x1] - row0[x0]);
    const float bottom = static_cast<float>(row1[x0]) + ax * static_cast<float>(row1[x1] - row1[x0]);
    return top + ay * (bottom - top);
}

} // namespace Platform
