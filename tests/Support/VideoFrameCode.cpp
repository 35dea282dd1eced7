/*
 * Paints test frames that carry their own identity and reads it back from the pixels. Draw and
 * Read rely on the same cell edges, strip height and sync mark, so the layout can only change for
 * both at once. Read gives the background colour and the index as seen, and FrameOf accepts them
 * only if the colour fits the clip's name. Clip has WriteFile encode the drawn frames once and
 * wraps the file in a VideoClip.
 */
#include "Support/VideoFrameCode.h"

#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoFileWriter.h"
#include "Platform/Services/TemporaryFolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

namespace Testing {

namespace {

constexpr int SyncCells = 4;
// Indexes from 0 to 65535 can be told apart; Draw leaves higher bits out, so 65536 would read back
// as 0.
constexpr int FrameBits = 16;
// Twenty cells, the same as MinCodedWidth: at that width each cell is one pixel wide, and below it
// some would be empty.
constexpr int CodeCells = SyncCells + FrameBits;
// The mark alternates, so a plain white or plain black top edge is not taken for a code.
constexpr std::array<bool, SyncCells> SyncMark { true, false, true, false };
// Cells fill the top eighth of the picture and are read across its middle, so that the blur of
// a scaled picture's strip edge stays away from where it is read.
constexpr int StripParts = 8;
// A channel may stray this far from what was drawn.
constexpr int Tolerance = 24;

struct Rgb {
    std::uint8_t R { 0 };
    std::uint8_t G { 0 };
    std::uint8_t B { 0 };
};

constexpr Rgb White { 255, 255, 255 };
constexpr Rgb Black { 0, 0, 0 };
constexpr Rgb BarColour { 240, 240, 240 };

bool HasCode(int width, int height) { return width >= VideoFrameCode::MinCodedWidth && height >= VideoFrameCode::MinCodedHeight; }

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

// The channels are promoted to int before the subtraction, so a negative difference does not wrap
// round.
bool Near(Rgb a, Rgb b)
{
    return std::abs(a.R - b.R) <= Tolerance && std::abs(a.G - b.G) <= Tolerance && std::abs(a.B - b.B) <= Tolerance;
}

bool FitsPixels(std::size_t size, int width, int height)
{
    // The signs are tested before the casts, which would turn a negative size into a huge one.
    return width > 0 && height > 0 && size == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Cell i spans [CellEdge(i), CellEdge(i + 1)) across.
int CellEdge(int i, int width) { return static_cast<int>(static_cast<long long>(i) * width / CodeCells); }

} // namespace

std::uint32_t VideoFrameCode::ClipColour(std::string_view clipName)
{
    // FNV-1a, folded into mid-range channels so that the colour is never taken for a code cell.
    std::uint32_t hash = 2166136261u;
    for (const char c : clipName) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    // Maps a byte to 40..215. With the tolerance of 24, white starts at 231 and black ends at 24,
    // so the background is neither.
    const auto channel = [&](int shift) { return 40u + ((hash >> shift) & 0xFFu) * 175u / 255u; };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void VideoFrameCode::Draw(std::span<std::uint8_t> rgba, int width, int height, std::string_view clipName, int frameCount, int frame)
{
    if (!FitsPixels(rgba.size(), width, height)) {
        return;
    }
    const std::uint32_t colour = ClipColour(clipName);
    FillRect(rgba, width, 0, 0, width, height,
        { static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour) });

    const int barWidth = std::max(1, width / 16);
    const int travel = width - barWidth;
    const int last = frameCount - 1;
    // With width 160 the bar is 10 wide and travels 150, so frame 5 of 11 puts it at 5 * 150 / 10
    // = 75. A clip of one frame keeps it at 0, which also avoids dividing by zero. The clamp holds
    // the bar inside the picture; the code below uses the frame as given.
    const int barX = last > 0 ? static_cast<int>(static_cast<long long>(std::clamp(frame, 0, last)) * travel / last) : 0;
    FillRect(rgba, width, barX, height * 5 / 8, barX + barWidth, height * 7 / 8, BarColour);

    if (!HasCode(width, height)) {
        return;
    }
    const int stripHeight = std::max(1, height / StripParts);
    for (int i = 0; i < CodeCells; ++i) {
        // The highest bit comes first: cell 4 holds bit 15 and cell 19 holds bit 0. Frame 5
        // therefore lights cells 17 and 19 after the mark.
        const bool on = i < SyncCells ? SyncMark[static_cast<std::size_t>(i)] : ((frame >> (CodeCells - 1 - i)) & 1) != 0;
        FillRect(rgba, width, CellEdge(i, width), 0, CellEdge(i + 1, width), stripHeight, on ? White : Black);
    }
}

std::optional<VideoFrameCode::Reading> VideoFrameCode::Read(std::span<const std::uint8_t> rgba, int width, int height)
{
    if (!FitsPixels(rgba.size(), width, height) || !HasCode(width, height)) {
        return std::nullopt;
    }
    // The middle row of the strip: at height 160 the strip covers rows 0 to 19 and row 10 is read.
    const int y = height / (2 * StripParts);
    int frame = 0;
    for (int i = 0; i < CodeCells; ++i) {
        const Rgb pixel = PixelAt(rgba, width, (CellEdge(i, width) + CellEdge(i + 1, width)) / 2, y);
        const bool on = Near(pixel, White);
        // A cell that is neither near white nor near black rejects the whole picture, rather than
        // giving a wrong index.
        if (!on && !Near(pixel, Black)) {
            return std::nullopt;
        }
        if (i < SyncCells) {
            if (on != SyncMark[static_cast<std::size_t>(i)]) {
                return std::nullopt;
            }
            continue;
        }
        // Shifts the bits in from the left cell to the right one, the order in which Draw laid
        // them out.
        frame = (frame << 1) | (on ? 1 : 0);
    }
    // A quarter of the way down lies below the strip, which ends at an eighth, and above the bar,
    // which starts at five eighths, so the plain clip colour is found there.
    const Rgb background = PixelAt(rgba, width, width / 2, height / 4);
    return Reading { (std::uint32_t(background.R) << 16) | (std::uint32_t(background.G) << 8) | background.B, frame };
}

std::optional<int> VideoFrameCode::FrameOf(std::span<const std::uint8_t> rgba, int width, int height, std::string_view clipName)
{
    const auto reading = Read(rgba, width, height);
    if (!reading) {
        return std::nullopt;
    }
    const std::uint32_t expected = ClipColour(clipName);
    const auto channel = [](std::uint32_t colour, int shift) { return static_cast<std::uint8_t>(colour >> shift); };
    const Rgb seen { channel(reading->ClipColour, 16), channel(reading->ClipColour, 8), channel(reading->ClipColour, 0) };
    // Compared with tolerance because scaling and conversion may shift the colour. Two names whose
    // colours lie this close in all three channels cannot be told apart.
    if (!Near(seen, { channel(expected, 16), channel(expected, 8), channel(expected, 0) })) {
        return std::nullopt;
    }
    return reading->Frame;
}

std::optional<int> VideoFrameCode::FrameOf(const Platform::RenderTexture& picture, std::string_view clipName)
{
    return FrameOf(picture.Pixels(), picture.Width(), picture.Height(), clipName);
}

std::optional<int> VideoFrameCode::FrameOf(const Platform::Texture2D& picture, std::string_view clipName)
{
    // The reader takes four bytes for each pixel, so other formats are turned away before their
    // bytes are looked at.
    if (picture.Format() != Platform::TextureFormat::RGBA32) {
        return std::nullopt;
    }
    return FrameOf(picture.Pixels(), picture.Width(), picture.Height(), clipName);
}

void VideoFrameCode::WriteFile(const std::filesystem::path& file, std::string_view clipName, int width, int height, int frameCount, int frameRate)
{
    Platform::VideoFileWriter writer(file, { width, height, frameRate, Platform::VideoFileWriter::Codec::Ffv1 });
    // One buffer serves all frames, since Draw repaints the full picture each time.
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int frame = 0; frame < frameCount; ++frame) {
        Draw(picture, width, height, clipName, frameCount, frame);
        writer.Write(picture);
    }
    writer.Finish();
}

std::shared_ptr<const Platform::VideoClip> VideoFrameCode::Clip(const std::string& name, int width, int height, int frameCount, double frameRate)
{
    // One folder for the program's clips, gone when it ends.
    static const Testing::TemporaryFolder folder;
    // The writer takes whole rates: 29.97 becomes 30, and anything that rounds to 0 becomes 1. The
    // VideoClip still gets the rate as passed in.
    const int rate = std::max(1, static_cast<int>(std::lround(frameRate)));
    const auto file = folder.Path() / fmt::format("{}-{}x{}-{}-{}.mkv", name, width, height, frameCount, rate);
    if (!std::filesystem::exists(file)) {
        WriteFile(file, name, width, height, frameCount, rate);
    }
    return Platform::VideoClip::Create(name, width, height, frameCount, frameRate, file);
}

} // namespace Testing
