/*
 * Paints synthetic frames of a clip into RGBA buffers and recovers the clip colour and frame index
 * from such buffers. Drawing and reading share the same cell size, sync mark and bit order, so a
 * change to one side must be matched on the other. FrameOf builds on Read and accepts a picture
 * only if its background equals the colour hashed from the clip's name. The functions keep no
 * state, and a buffer whose size does not fit the dimensions is left alone or yields none.
 */
#include "Platform/Media/VideoFrameCode.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"

#include <algorithm>
#include <array>

namespace Platform {

namespace {

constexpr int SyncCells = 4;
constexpr int FrameBits = 16;
constexpr int CodeCells = SyncCells + FrameBits;
// The alternating mark makes a strip that is all white or all black fail to read.
constexpr std::array<bool, SyncCells> SyncMark { true, false, true, false };

struct Rgb {
    std::uint8_t R { 0 };
    std::uint8_t G { 0 };
    std::uint8_t B { 0 };
};

constexpr Rgb White { 255, 255, 255 };
constexpr Rgb Black { 0, 0, 0 };
constexpr Rgb BarColour { 240, 240, 240 };

// With one-pixel cells the 20 cells need 20 columns. Four rows put the background sample on row 1,
// just below the strip.
bool HasCode(int width, int height) { return width >= CodeCells && height >= 4; }

// The side of one code cell: small against the picture, at least one pixel.
int CellSize(int width, int height) { return std::max(1, std::min(width, height) / 40); }

// Where the background is read: below the code strip, above the bar.
int SampleX(int width) { return width / 2; }
// A quarter down lies under the strip, which is at most a fortieth of the height or one pixel, and
// above the bar, which starts at five eighths.
int SampleY(int height) { return height / 4; }

// x1 and y1 are exclusive. Nothing is clipped, so callers must pass a rectangle inside the
// picture.
void FillRect(std::span<std::uint8_t> rgba, int width, int x0, int y0, int x1, int y1, Rgb colour)
{
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* pixel = row + static_cast<std::size_t>(x) * 4;
            pixel[0] = colour.R;
            pixel[1] = colour.G;
            pixel[2] = colour.B;
            pixel[3] = 255;
        }
    }
}

Rgb PixelAt(std::span<const std::uint8_t> rgba, int width, int x, int y)
{
    const std::uint8_t* pixel = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return { pixel[0], pixel[1], pixel[2] };
}

bool Same(Rgb a, Rgb b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

bool FitsPixels(std::size_t size, int width, int height)
{
    return width > 0 && height > 0 && size == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

} // namespace

std::uint32_t VideoFrameCode::ClipColour(std::string_view clipName)
{
    // FNV-1a, folded into mid-range channels so that the colour is never taken for a code cell.
    std::uint32_t hash = 2166136261u;
    for (const char c : clipName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Scales a byte to 40..215, for example 255 to 40 + 175 = 215, which keeps clear of black,
    // white and the bar's 240.
    const auto channel = [&](int shift) { return 40u + ((hash >> shift) & 0xFFu) * 175u / 255u; };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void VideoFrameCode::Draw(std::span<std::uint8_t> rgba, int width, int height, const VideoClip& clip, int frame)
{
    if (!FitsPixels(rgba.size(), width, height)) {
        return;
    }
    const std::uint32_t colour = ClipColour(clip.Name());
    FillRect(rgba, width, 0, 0, width, height,
        { static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour) });

    const int barWidth = std::max(1, width / 16);
    const int travel = width - barWidth;
    const int last = clip.FrameCount() - 1;
    // Spreads the travel over the frames: at width 160 the bar is 10 wide and travels 150, so
    // frame 15 of 31 puts it at 75. The wide product cannot overflow an int, and a clip of one
    // frame avoids dividing by zero.
    const int barX = last > 0 ? static_cast<int>(static_cast<long long>(std::clamp(frame, 0, last)) * travel / last) : 0;
    FillRect(rgba, width, barX, height * 5 / 8, barX + barWidth, height * 7 / 8, BarColour);

    if (!HasCode(width, height)) {
        return;
    }
    const int cell = CellSize(width, height);
    for (int i = 0; i < CodeCells; ++i) {
        // After the sync cells come the low 16 bits of the index, highest first: cell 4 holds bit
        // 15, cell 19 bit 0. Frame 5 thus ends in white, black, white. Unlike the bar, the strip
        // uses the index unclamped.
        const bool on = i < SyncCells ? SyncMark[static_cast<std::size_t>(i)] : ((frame >> (CodeCells - 1 - i)) & 1) != 0;
        FillRect(rgba, width, i * cell, 0, (i + 1) * cell, cell, on ? White : Black);
    }
}

std::optional<VideoFrameCode::Reading> VideoFrameCode::Read(std::span<const std::uint8_t> rgba, int width, int height)
{
    if (!FitsPixels(rgba.size(), width, height) || !HasCode(width, height)) {
        return std::nullopt;
    }
    const int cell = CellSize(width, height);
    int frame = 0;
    for (int i = 0; i < CodeCells; ++i) {
        // Reads the middle of the cell; at a cell size of 8 the first two are read at x 4 and 12.
        const Rgb pixel = PixelAt(rgba, width, i * cell + cell / 2, cell / 2);
        const bool on = Same(pixel, White);
        // Only exact black or white counts, so a picture altered by lossy coding or scaling gives
        // none rather than a wrong index.
        if (!on && !Same(pixel, Black)) {
            return std::nullopt;
        }
        if (i < SyncCells) {
            if (on != SyncMark[static_cast<std::size_t>(i)]) {
                return std::nullopt;
            }
            continue;
        }
        // Shifting in from the right mirrors Draw's order, highest bit first.
        frame = (frame << 1) | (on ? 1 : 0);
    }
    const Rgb background = PixelAt(rgba, width, SampleX(width), SampleY(height));
    return Reading { (std::uint32_t(background.R) << 16) | (std::uint32_t(background.G) << 8) | background.B, frame };
}

std::optional<int> VideoFrameCode::FrameOf(std::span<const std::uint8_t> rgba, int width, int height, std::string_view clipName)
{
    const auto reading = Read(rgba, width, height);
    if (!reading || reading->ClipColour != ClipColour(clipName)) {
        return std::nullopt;
    }
    return reading->Frame;
}

std::optional<int> VideoFrameCode::FrameOf(const RenderTexture& picture, std::string_view clipName)
{
    return FrameOf(picture.Pixels(), picture.Width(), picture.Height(), clipName);
}

std::optional<int> VideoFrameCode::FrameOf(const Texture2D& picture, std::string_view clipName)
{
    // Read takes four bytes per pixel in RGBA order, so other formats are turned away before their
    // bytes are looked at.
    if (picture.Format() != TextureFormat::RGBA32) {
        return std::nullopt;
    }
    return FrameOf(picture.Pixels(), picture.Width(), picture.Height(), clipName);
}

} // namespace Platform
