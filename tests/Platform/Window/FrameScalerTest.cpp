// The screen's frame scaled to the size the window shows it at.
#include "Platform/Window/FrameScaler.h"

#include <gtest/gtest.h>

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

TEST(FrameScaler, AFrameSmallerThanItsSizeIsNotRead)
{
    const std::vector<std::uint32_t> frame(3, 0xFFFFFFu);
    std::vector<std::uint32_t> out(4, 7u);
    Platform::FrameScaler scaler;
    scaler.Scale(frame, 2, 2, out.data(), 8, 2, 2);
    EXPECT_EQ(out, (std::vector<std::uint32_t> { 7u, 7u, 7u, 7u }));
}

} // namespace
