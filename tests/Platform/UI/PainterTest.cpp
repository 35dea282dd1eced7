/*
 * Draws through the painter interface and checks what arrives: finished pixels from CairoPainter,
 * recorded commands from RecordingPainter. PaintFrame issues one fixed path whose result depends
 * on the fill rule, and PixelAt picks single pixels out of the buffer that Rgba() returns. The
 * last test starts at an element instead, whose subscribed callback draws into the painter handed
 * to Paint.
 */
#include "Platform/UI/CairoPainter.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/RecordingPainter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace Platform::UI;

// A 100 x 100 square with a 40 x 40 hole, both sub-paths wound the same way.
void PaintFrame(IPainter& painter, FillRule rule)
{
    painter.SetFillColor({ 1, 0, 0, 1 });
    painter.BeginPath();
    painter.MoveTo({ 0, 0 });
    painter.LineTo({ 100, 0 });
    painter.LineTo({ 100, 100 });
    painter.LineTo({ 0, 100 });
    painter.ClosePath();
    painter.MoveTo({ 30, 30 });
    painter.LineTo({ 70, 30 });
    // Control points placed on the two end points make this curve a straight edge from (70, 30) to
    // (70, 70), so the hole stays square while the curve call is used too.
    painter.BezierCurveTo({ 70, 30 }, { 70, 70 }, { 70, 70 });
    painter.LineTo({ 30, 70 });
    painter.ClosePath();
    painter.Fill(rule);
}

std::array<std::uint8_t, 4> PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    // Rows follow each other without padding, four bytes a pixel: (50, 50) at width 120 starts at
    // (50 * 120 + 50) * 4 = 24200. Nothing checks the range here, so x and y must lie inside the
    // image.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return { rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3] };
}

TEST(CairoPainter, EvenOddLeavesTheHoleEmptyAndNonZeroFillsIt)
{
    constexpr std::array<std::uint8_t, 4> Red { 255, 0, 0, 255 };
    constexpr std::array<std::uint8_t, 4> Empty { 0, 0, 0, 0 };
    struct Case {
        FillRule Rule;
        std::array<std::uint8_t, 4> Centre;
    };
    // The centre lies inside both sub-paths. A ray from it crosses two edges, an even count, so
    // EvenOdd leaves it empty; the windings add up to 2, so NonZero fills it.
    for (const Case& c : { Case { FillRule::EvenOdd, Empty }, Case { FillRule::NonZero, Red } }) {
        CairoPainter painter(120, 120);
        PaintFrame(painter, c.Rule);
        const auto rgba = painter.Rgba();
        ASSERT_EQ(rgba.size(), 120u * 120u * 4u);
        EXPECT_EQ(PixelAt(rgba, 120, 50, 50), c.Centre);
        EXPECT_EQ(PixelAt(rgba, 120, 10, 10), Red);
        EXPECT_EQ(PixelAt(rgba, 120, 90, 50), Red);
        EXPECT_EQ(PixelAt(rgba, 120, 110, 110), Empty);
    }
}

TEST(CairoPainter, KeepsStraightColourAndRefusesAnEmptySize)
{
    CairoPainter painter(4, 4);
    painter.SetFillColor({ 0, 0, 1, 0.5f });
    painter.MoveTo({ 0, 0 });
    painter.LineTo({ 4, 0 });
    painter.LineTo({ 4, 4 });
    painter.LineTo({ 0, 4 });
    painter.ClosePath();
    painter.Fill(FillRule::NonZero);
    const auto pixel = PixelAt(painter.Rgba(), 4, 1, 1);
    // Straight colour keeps blue at 255; premultiplied by the alpha of 0.5 it would be about 128.
    EXPECT_EQ(pixel[2], 255);
    EXPECT_NEAR(pixel[3], 128, 1);

    EXPECT_THROW(CairoPainter(0, 10), std::invalid_argument);
}

TEST(ElementPaint, RunsTheVisualContentCallbacksAndClearsTheRepaintRequest)
{
    auto element = Element::Create();
    element->OnGenerateVisualContent.Subscribe([](PaintContext& context) {
        const Rect box = context.Target().ContentRect();
        context.Painter().BeginPath();
        context.Painter().MoveTo({ box.Width, box.Height });
    });
    element->SetLayoutRect({ 5, 5, 30, 20 });
    EXPECT_TRUE(element->IsRepaintPending());

    RecordingPainter painter;
    element->Paint(painter);
    EXPECT_FALSE(element->IsRepaintPending());
    ASSERT_EQ(painter.Commands().size(), 2u);
    EXPECT_EQ(painter.Commands()[1].Type, PainterCommandType::MoveTo);
    // The point is the box size, 30 x 20. The position 5, 5 does not show because the callback
    // reads only Width and Height.
    EXPECT_EQ(painter.Commands()[1].Points, (std::vector<Vector2> { { 30, 20 } }));

    element->MarkDirtyRepaint();
    EXPECT_TRUE(element->IsRepaintPending());
}

} // namespace
