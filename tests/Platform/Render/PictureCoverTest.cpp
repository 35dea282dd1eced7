// The camera picture scaled to cover the view: cropped and centred, filtered as a GPU's linear
// sampling with clamped edges would.
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/PictureCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <random>
#include <vector>

namespace {

using Platform::PictureCover;
using Platform::TextureFormat;

// A picture whose red is the column's value and whose green is the row's.
std::shared_ptr<Platform::Texture2D> Picture(int width, int height, TextureFormat format, const std::vector<int>& columns, const std::vector<int>& rows)
{
    auto picture = Platform::Texture2D::Create(width, height, format);
    const int channels = Platform::BytesPerPixel(format);
    const auto pixels = picture->Pixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows follow one another without padding, so pixel (x, y) starts at (y * width + x) *
            // channels: in an RGB picture 3 wide, (1, 1) starts at byte 12.
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * static_cast<std::size_t>(channels)];
            p[0] = static_cast<std::uint8_t>(columns[static_cast<std::size_t>(x)]);
            p[1] = static_cast<std::uint8_t>(rows[static_cast<std::size_t>(y)]);
            // Blue is the same all over, so mixing neighbours leaves it at 77 and one target pixel
            // is enough to check it.
            p[2] = 77;
            if (channels == 4) {
                // Far from opaque, so that an alpha carried over from the picture would show in
                // the target.
                p[3] = 10;
            }
        }
    }
    return picture;
}

// The red byte of each pixel in one target row, four bytes a pixel. The vector is as long as the
// target is wide, so comparing it whole checks the width too.
std::vector<int> Reds(const Platform::RenderTexture& target, int row)
{
    std::vector<int> reds;
    for (int x = 0; x < target.Width(); ++x) {
        reds.push_back(target.Pixels()[(static_cast<std::size_t>(row) * static_cast<std::size_t>(target.Width()) + static_cast<std::size_t>(x)) * 4]);
    }
    return reds;
}

// The same down one column; the + 1 steps from a pixel's red to its green.
std::vector<int> Greens(const Platform::RenderTexture& target, int column)
{
    std::vector<int> greens;
    for (int y = 0; y < target.Height(); ++y) {
        greens.push_back(target.Pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(target.Width()) + static_cast<std::size_t>(column)) * 4 + 1]);
    }
    return greens;
}

// Red varies only across the picture and green only down it, so one row of reds and one column of
// greens check the two axes apart.
TEST(PictureCover, ScalesCropsAndFiltersAsALinearlySampledCoveringQuad)
{
    // Columns and Rows need an entry for each picture column and row, since Picture indexes them
    // unchecked; Red and Green need one for each target column and row.
    struct Case {
        const char* What;
        int PictureWidth, PictureHeight, TargetWidth, TargetHeight;
        std::vector<int> Columns, Rows;
        std::vector<int> Red, Green;
    };
    // Doubling 0, 255: target pixel 0 has its centre at 0.5 * 2 / 4 = 0.25, before the first
    // texel's centre, and clamps to 0. Pixel 1 at 0.75 is a quarter of the way on, 63.75, rounded
    // to 64; pixel 2 at 1.25 gives 191. In the 4 by 1 case the heights already match, so the scale
    // is 1 and one column is cut from either side, leaving 100 and 200.
    const std::vector<Case> cases {
        { "the same size: each pixel as it is", 3, 2, 3, 2, { 10, 20, 30 }, { 40, 50 }, { 10, 20, 30 }, { 40, 50 } },
        // Texel centres at 0.5 and 1.5; the target's at 0.25, 0.75, 1.25, 1.75 of them.
        { "twice as large: between neighbours, the edges clamped", 2, 1, 4, 2, { 0, 255 }, { 90 }, { 0, 64, 191, 255 }, { 90, 90 } },
        { "half as large: the middle of each pair", 4, 2, 2, 1, { 0, 100, 200, 250 }, { 0, 200 }, { 50, 225 }, { 100 } },
        { "wider than the target: the middle columns, at the height's scale", 4, 1, 2, 1, { 0, 100, 200, 250 }, { 60 }, { 100, 200 }, { 60 } },
        { "taller than the target: the middle rows", 1, 4, 1, 2, { 60 }, { 0, 100, 200, 250 }, { 60 }, { 100, 200 } },
    };
    for (const Case& c : cases) {
        // Both formats must give the same target, so the expected values are written once.
        for (const TextureFormat format : { TextureFormat::RGB24, TextureFormat::RGBA32 }) {
            SCOPED_TRACE(testing::Message() << c.What << (format == TextureFormat::RGB24 ? ", RGB" : ", RGBA"));
            const auto picture = Picture(c.PictureWidth, c.PictureHeight, format, c.Columns, c.Rows);
            const auto target = Platform::RenderTexture::Create(c.TargetWidth, c.TargetHeight);
            PictureCover cover;
            ASSERT_TRUE(cover.Draw(*picture, *target));
            EXPECT_EQ(Reds(*target, 0), c.Red);
            EXPECT_EQ(Greens(*target, 0), c.Green);
            EXPECT_EQ(target->Pixels()[2], 77);
            EXPECT_EQ(target->Pixels()[3], 255) << "opaque whatever the picture's alpha";
        }
    }
}

TEST(PictureCover, TheFitSaysHowFarThePictureOverflows)
{
    // The height decides the scale here, 100 / 300, which makes the picture 133.3 wide in a view
    // of 100: X is 4/3, and Y is 1 because that axis fits exactly.
    const PictureCover::Fit wide = PictureCover::FitOf(400, 300, 100, 100);
    EXPECT_FLOAT_EQ(wide.X, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(wide.Y, 1.0f);
    // Now the view is the tall one. Covering 2340 takes a scale of 2340 / 1280, so the width
    // becomes 1755, which is 1.625 times 1080.
    const PictureCover::Fit tall = PictureCover::FitOf(960, 1280, 1080, 2340);
    EXPECT_FLOAT_EQ(tall.Y, 1.0f);
    EXPECT_NEAR(tall.X, 960.0f * 2340.0f / 1280.0f / 1080.0f, 1e-5f);
}

TEST(PictureCover, AGreyPictureLeavesTheTargetAsItWas)
{
    const auto grey = Platform::Texture2D::Create(4, 4, TextureFormat::R8);
    const auto target = Platform::RenderTexture::Create(2, 2);
    // A mark set before the call, so that a target cleared or partly drawn before the refusal
    // would be noticed.
    target->Pixels()[0] = 33;
    PictureCover cover;
    EXPECT_FALSE(cover.Draw(*grey, *target));
    EXPECT_EQ(target->Pixels()[0], 33);
}

// A random RGBA picture shown as it lies, and the same view read from frames that hold it turned a
// quarter either way or mirrored: every way of reading draws the same pixels.
TEST(PictureCover, APictureReadWhereItLiesDrawsAsTheSamePictureUpright)
{
    struct Case {
        int Width, Height, TargetWidth, TargetHeight;
    };
    // Odd heights leave a turned picture's last row without its pair; the last one shrinks.
    for (const Case& c : { Case { 7, 9, 10, 23 }, Case { 12, 5, 31, 8 }, Case { 40, 30, 9, 7 } }) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " to " << c.TargetWidth << "x" << c.TargetHeight);
        // Seeded from the size, so a case draws the same picture on each run and a failure can be
        // repeated.
        std::mt19937 random(static_cast<unsigned>(c.Width * 31 + c.Height));
        const auto upright = Platform::Texture2D::Create(c.Width, c.Height, TextureFormat::RGBA32);
        for (auto& byte : upright->Pixels()) {
            byte = static_cast<std::uint8_t>(random());
        }
        const auto shown = Platform::RenderTexture::Create(c.TargetWidth, c.TargetHeight);
        PictureCover plain;
        // This target is the reference for all that follows: the three readings in both word
        // orders and the RGB copy.
        ASSERT_TRUE(plain.Draw(*upright, *shown));
        const std::size_t pixels = static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height);
        // Offsets counted in pixels, not bytes: view pixel (i, j) lies at columns[i] + rows[j].
        // Both tables are filled anew for each reading.
        std::vector<std::int32_t> columns(static_cast<std::size_t>(c.Width)), rows(static_cast<std::size_t>(c.Height));
        // A frame c.Height wide: the view's column i is its row, the view's row j its column j
        // (or the mirrored one); or the frame as it is with each row mirrored.
        struct Reading {
            const char* What;
            std::function<std::int32_t(int)> Column, Row;
        };
        // For the 7 by 9 picture, view pixel (2, 3) lies at 2 * 9 + 3 = 21 when turned, at 2 * 9 +
        // 5 = 23 when turned the other way, and at 4 + 3 * 7 = 25 when mirrored.
        const std::vector<Reading> readings {
            { "turned", [&](int i) { return i * c.Height; }, [](int j) { return j; } },
            { "turned the other way", [&](int i) { return i * c.Height; }, [&](int j) { return c.Height - 1 - j; } },
            { "mirrored", [&](int i) { return c.Width - 1 - i; }, [&](int j) { return j * c.Width; } },
        };
        for (const Reading& reading : readings) {
            SCOPED_TRACE(reading.What);
            // As many pixels as upright has; each reading maps them one to one, so the loops below
            // fill the whole frame.
            std::vector<std::uint8_t> frame(pixels * 4);
            for (int i = 0; i < c.Width; ++i) {
                columns[static_cast<std::size_t>(i)] = reading.Column(i);
            }
            for (int j = 0; j < c.Height; ++j) {
                rows[static_cast<std::size_t>(j)] = reading.Row(j);
                for (int i = 0; i < c.Width; ++i) {
                    // The sum is a pixel index, hence the factor of 4 after adding.
                    const std::size_t at = static_cast<std::size_t>(columns[static_cast<std::size_t>(i)] + rows[static_cast<std::size_t>(j)]) * 4;
                    std::memcpy(&frame[at], &upright->Pixels()[(static_cast<std::size_t>(j) * static_cast<std::size_t>(c.Width) + static_cast<std::size_t>(i)) * 4], 4);
                }
            }
            // No size is passed: the lengths of the two tables are the view's width and height.
            const PictureCover::View view { frame, 4, columns, rows };
            std::vector<std::uint32_t> words(static_cast<std::size_t>(c.TargetWidth) * static_cast<std::size_t>(c.TargetHeight));
            PictureCover cover;
            ASSERT_TRUE(cover.Draw(view, words.data(), c.TargetWidth, c.TargetHeight, PictureCover::Order::Rgba));
            // In this order the words hold the same bytes in memory as the render texture, so they
            // compare without unpacking.
            EXPECT_EQ(std::memcmp(words.data(), shown->Pixels().data(), words.size() * 4), 0);
            // The screen's words: red in the third byte, blue in the first.
            ASSERT_TRUE(cover.Draw(view, words.data(), c.TargetWidth, c.TargetHeight, PictureCover::Order::ScreenWords));
            for (std::size_t k = 0; k < words.size(); ++k) {
                const std::uint8_t* p = &shown->Pixels()[k * 4];
                // Red 10, green 20 and blue 30 make 0xFF0A141E. The top byte is always 0xFF,
                // although the picture's alpha is random.
                ASSERT_EQ(words[k], 0xFF000000u | (std::uint32_t { p[0] } << 16) | (std::uint32_t { p[1] } << 8) | p[2]) << "pixel " << k;
            }
        }
        // The same picture in RGB: the same pixels.
        const auto rgb = Platform::Texture2D::Create(c.Width, c.Height, TextureFormat::RGB24);
        for (std::size_t k = 0; k < pixels; ++k) {
            // Copies the colour and drops the alpha. The targets can still be equal, as a drawn
            // pixel is opaque and its colour does not depend on the picture's alpha.
            std::memcpy(&rgb->Pixels()[k * 3], &upright->Pixels()[k * 4], 3);
        }
        const auto fromRgb = Platform::RenderTexture::Create(c.TargetWidth, c.TargetHeight);
        // The cover that drew the RGBA picture is used again, so a change of format between draws
        // is covered as well.
        ASSERT_TRUE(plain.Draw(*rgb, *fromRgb));
        EXPECT_TRUE(std::equal(fromRgb->Pixels().begin(), fromRgb->Pixels().end(), shown->Pixels().begin()));
    }
}

TEST(PictureCover, AViewReachingOutsideItsPixelsIsNotDrawn)
{
    const std::vector<std::uint8_t> frame(4 * 6, 9);
    // The frame holds 24 bytes, six pixels numbered 0 to 5. Columns with rows reach 2 + 3 = 5, the
    // last one; with beyond they reach 6, one past the end, and with before they start at -1.
    const std::vector<std::int32_t> columns { 0, 1, 2 }, rows { 0, 3 }, beyond { 0, 4 }, before { -1, 3 };
    std::vector<std::uint32_t> words(4, 7u);
    PictureCover cover;
    EXPECT_TRUE(cover.Draw({ frame, 4, columns, rows }, words.data(), 2, 2, PictureCover::Order::Rgba));
    // The accepted draw wrote over the words, so the mark is set again; the last check then shows
    // that no refused draw wrote even part of its output.
    words.assign(4, 7u);
    EXPECT_FALSE(cover.Draw({ frame, 4, columns, beyond }, words.data(), 2, 2, PictureCover::Order::Rgba));
    EXPECT_FALSE(cover.Draw({ frame, 4, columns, before }, words.data(), 2, 2, PictureCover::Order::Rgba));
    // At two bytes a pixel the frame would hold 12 pixels and the offsets would fit, so it is the
    // pixel size that is refused.
    EXPECT_FALSE(cover.Draw({ frame, 2, columns, rows }, words.data(), 2, 2, PictureCover::Order::Rgba)) << "two-byte pixels";
    EXPECT_EQ(words, std::vector<std::uint32_t>(4, 7u));
}

} // namespace
