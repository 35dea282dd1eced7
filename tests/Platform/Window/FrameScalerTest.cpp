// The screen's frame scaled to the size the window shows it at.
#include "Platform/Window/FrameScaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(FrameScaler, ScalesEachChannelLinearlyIntoTheWindowsRows)
{
    struct Case {
        const char* What;
        int Width, Height;
        std::vector<std::uint32_t> Frame;
        int OutWidth, OutHeight;
        std::vector<std::uint32_t> Shown;
    };
    const std::vector<Case> cases {
        { "the same size", 2, 1, { 0x123456u, 0xABCDEFu }, 2, 1, { 0x123456u, 0xABCDEFu } },
        // Each channel apart: no carry from one into the next, and the top byte dropped.
        { "half: the mean of each pair", 2, 2, { 0xFF000000u, 0x00FF00FFu, 0x00FFFF00u, 0x000000FFu }, 1, 1, { 0x804080u } },
        { "twice: between neighbours", 2, 1, { 0x000000u, 0xFFFFFFu }, 4, 1, { 0x000000u, 0x404040u, 0xBFBFBFu, 0xFFFFFFu } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Rows a word longer than the picture: the pitch is honoured and the spare word untouched.
        const int pitchWords = c.OutWidth + 1;
        std::vector<std::uint32_t> out(static_cast<std::size_t>(pitchWords) * static_cast<std::size_t>(c.OutHeight), 0xDEADu);
        Platform::FrameScaler scaler;
        scaler.Scale(c.Frame, c.Width, c.Height, out.data(), pitchWords * 4, c.OutWidth, c.OutHeight);
        std::vector<std::uint32_t> shown;
        for (int y = 0; y < c.OutHeight; ++y) {
            for (int x = 0; x < c.OutWidth; ++x) {
                shown.push_back(out[static_cast<std::size_t>(y * pitchWords + x)]);
            }
            EXPECT_EQ(out[static_cast<std::size_t>(y * pitchWords + c.OutWidth)], 0xDEADu);
        }
        EXPECT_EQ(shown, c.Shown);
    }
}

// The scale as plainly written: each window pixel between its four frame pixels, a row of columns
// at a time, every channel apart.
std::vector<std::uint32_t> Reference(const std::vector<std::uint32_t>& frame, int width, int height, int outWidth, int outHeight)
{
    std::vector<Platform::LinearTaps::Tap> columns, rows;
    Platform::LinearTaps::Make(columns, outWidth, width);
    Platform::LinearTaps::Make(rows, outHeight, height);
    std::vector<std::uint32_t> out;
    for (const auto& row : rows) {
        for (const auto& column : columns) {
            const auto at = [&](int y, int x) { return frame[static_cast<std::size_t>(y * width + x)]; };
            const std::uint32_t upper = Platform::LinearTaps::Mix(at(row.First, column.First), at(row.First, column.Second), column.Weight);
            const std::uint32_t lower = Platform::LinearTaps::Mix(at(row.Second, column.First), at(row.Second, column.Second), column.Weight);
            out.push_back(Platform::LinearTaps::Mix(upper, lower, row.Weight));
        }
    }
    return out;
}

TEST(FrameScaler, AnySizeScalesAsThePlainArithmetic)
{
    struct Case {
        int Width, Height, OutWidth, OutHeight;
    };
    // The window's usual 2.5 times smaller, larger, a single column, and widths the vector code
    // leaves a tail of.
    for (const Case c : { Case { 1080, 234, 432, 94 }, Case { 13, 9, 37, 20 }, Case { 1, 5, 3, 2 }, Case { 50, 3, 1, 1 }, Case { 29, 31, 17, 11 } }) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " to " << c.OutWidth << "x" << c.OutHeight);
        std::mt19937 random(static_cast<unsigned>(c.Width + c.OutWidth));
        std::vector<std::uint32_t> frame(static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height));
        for (std::uint32_t& word : frame) {
            word = static_cast<std::uint32_t>(random());
        }
        std::vector<std::uint32_t> out(static_cast<std::size_t>(c.OutWidth) * static_cast<std::size_t>(c.OutHeight));
        Platform::FrameScaler scaler;
        scaler.Scale(frame, c.Width, c.Height, out.data(), c.OutWidth * 4, c.OutWidth, c.OutHeight);
        EXPECT_EQ(out, Reference(frame, c.Width, c.Height, c.OutWidth, c.OutHeight));
    }
}

TEST(FrameScaler, AFrameSmallerThanItsSizeIsNotRead)
{
    const std::vector<std::uint32_t> frame(3, 0xFFFFFFu);
    std::vector<std::uint32_t> out(4, 7u);
    Platform::FrameScaler scaler;
    scaler.Scale(frame, 2, 2, out.data(), 8, 2, 2);
    EXPECT_EQ(out, (std::vector<std::uint32_t> { 7u, 7u, 7u, 7u }));
}

} // namespace
