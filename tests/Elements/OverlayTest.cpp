/*
 * Checks an element that fills its box with a colour and leaves a rounded rectangular hole in it.
 * The hole's lengths, aspect ratio and bottom distance are resolved against the element's size,
 * and painting turns them into path commands. Most tests record those commands and read the
 * geometry from them; others paint with Cairo and look at single pixels. The last ones build the
 * overlay from a layout, to check its attributes and that touches pass through it.
 */
#include "Elements/Overlay.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/CairoPainter.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/RecordingPainter.h"
#include "Platform/UI/UIDocument.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

class OverlayTest : public testing::Test {
protected:
    // Sets the rectangle directly, so these tests need no document and no layout pass.
    void SetSize(float width, float height) { overlay->SetLayoutRect({ 0, 0, width, height }); }

    std::vector<PainterCommand> Paint()
    {
        RecordingPainter painter;
        overlay->Paint(painter);
        return painter.Commands();
    }

    // The hole (x, y, width, height) from the straight edges of its sub-path.
    Rect DrawnHole()
    {
        // Commands 0 to 6 set the colour and draw the outer box, 7 to 16 draw the hole, and 17
        // fills. The straight edges lie at 8 (top), 10 (right), 12 (bottom) and 14 (left). Adding
        // or reordering a paint command means changing these indexes.
        const auto commands = Paint();
        EXPECT_EQ(commands.size(), 18u);
        // A failed EXPECT does not stop the function, so this return keeps the indexing below
        // within the list.
        if (commands.size() != 18u) {
            return {};
        }
        const float top = commands[8].Points[0].Y;
        const float right = commands[10].Points[0].X;
        const float bottom = commands[12].Points[0].Y;
        const float left = commands[14].Points[0].X;
        return { left, top, right - left, bottom - top };
    }

    std::shared_ptr<Overlay> overlay { Element::Create<Overlay>() };
};

TEST_F(OverlayTest, HoleFollowsTheElementsSizeThroughLengthsAspectRatioAndBottom)
{
    struct Case {
        const char* Name;
        std::function<void(Overlay&)> Configure;
        Rect Expected;
    };
    const Case cases[] {
        { "nothing set: a zero-size hole at the bottom-left corner", [](Overlay&) { }, { 0, 2000, 0, 0 } },
        { "80% wide, square: sits on the bottom edge",
            [](Overlay& o) {
                // 80% of the width 1000 is 800, and ratio 1 makes the height 800 too. The bottom
                // distance starts at 0, so the top is 2000 - 800 = 1200.
                o.SetHoleRectWidth(Length::Percent(80));
                o.SetHoleRectAspectRatio(1);
            },
            { 0, 1200, 800, 800 } },
        { "80% wide, square, 10% above the bottom",
            [](Overlay& o) {
                o.SetHoleRectWidth(Length::Percent(80));
                o.SetHoleRectAspectRatio(1);
                // A percentage here is a share of the overlay's height: 10% of 2000 is 200, so the
                // top is 2000 - 200 - 800 = 1000.
                o.SetHoleRectBottom(Length::Percent(10));
            },
            { 0, 1000, 800, 800 } },
        { "auto width with an aspect ratio of 2",
            [](Overlay& o) {
                // With a ratio set, the automatic width comes out as 800 of the overlay's 1000,
                // and the height is 800 / 2 = 400.
                o.SetHoleRectWidth(Length::Auto());
                o.SetHoleRectAspectRatio(2);
            },
            { 0, 1600, 800, 400 } },
        { "300 px wide, auto height: square",
            [](Overlay& o) {
                o.SetHoleRectWidth(Length::Px(300));
                o.SetHoleRectHeight(Length::Auto());
            },
            { 0, 1700, 300, 300 } },
        { "auto width and height: drawn as computed",
            [](Overlay& o) {
                o.SetHoleRectWidth(Length::Auto());
                o.SetHoleRectHeight(Length::Auto());
            },
            { 0, 400, -1, 1600 } },
        { "the aspect ratio wins over the height",
            [](Overlay& o) {
                o.SetHoleRectWidth(Length::Px(400));
                o.SetHoleRectHeight(Length::Px(50));
                // The height becomes 400 / 2 = 200, and the 50 px set above has no effect.
                o.SetHoleRectAspectRatio(2);
            },
            { 0, 1800, 400, 200 } },
        { "placed by x and y once the bottom is auto",
            [](Overlay& o) {
                // Horizontal percentages refer to the width and vertical ones to the height: x is
                // 10% of 1000 = 100, y is 25% of 2000 = 500.
                o.SetHoleRectX(Length::Percent(10));
                o.SetHoleRectY(Length::Percent(25));
                o.SetHoleRectWidth(Length::Percent(50));
                o.SetHoleRectHeight(Length::Percent(10));
                // A bottom distance of zero or more decides the vertical place, and it starts at
                // 0, so y counts only after this call.
                o.SetHoleRectBottom(Length::Auto());
            },
            { 100, 500, 500, 200 } },
        { "a negative bottom also leaves y in charge",
            [](Overlay& o) {
                o.SetHoleRectY(Length::Px(30));
                o.SetHoleRectHeight(Length::Px(40));
                o.SetHoleRectBottom(Length::Px(-5));
            },
            { 0, 30, 0, 40 } },
    };
    for (const Case& c : cases) {
        // Setters leave their values behind, so a new overlay keeps one case from affecting the
        // next. It also needs its size set again.
        overlay = Element::Create<Overlay>();
        SetSize(1000, 2000);
        c.Configure(*overlay);
        EXPECT_EQ(DrawnHole(), c.Expected) << c.Name;
    }
}

// Box and hole run in the same direction, so a non-zero winding rule would fill the hole as well.
// The even-odd rule is what leaves it open.
TEST_F(OverlayTest, PaintsTheBoxThenTheRoundedHoleClockwiseWithTheEvenOddRule)
{
    SetSize(500, 1000);
    overlay->SetColor({ 0, 0, 0, 0.5f });
    overlay->SetHoleRectX(Length::Px(50));
    overlay->SetHoleRectY(Length::Px(100));
    overlay->SetHoleRectWidth(Length::Px(400));
    overlay->SetHoleRectHeight(Length::Px(200));
    overlay->SetHoleRectBottom(Length::Auto());
    overlay->SetCornerRadius(0.25f);
    // Radius 50 (a quarter of the shorter side), k = 50 x 0.5522847.
    const float r = 50;
    // About 27.6. The first corner then runs from (400, 100) through the control points (427.6,
    // 100) and (450, 122.4) to (450, 150).
    const float k = r * 0.5522847f;
    const float x = 50, y = 100, right = 450, bottom = 300;
    using T = PainterCommandType;
    const auto move = [](Vector2 p) { return PainterCommand { T::MoveTo, { p } }; };
    const auto line = [](Vector2 p) { return PainterCommand { T::LineTo, { p } }; };
    const auto curve = [](Vector2 a, Vector2 b, Vector2 c) { return PainterCommand { T::BezierCurveTo, { a, b, c } }; };
    const std::vector<PainterCommand> expected {
        { T::SetFillColor, {}, { 0, 0, 0, 0.5f } },
        { T::BeginPath },
        move({ 0, 0 }),
        line({ 500, 0 }),
        line({ 500, 1000 }),
        line({ 0, 1000 }),
        { T::ClosePath },
        move({ x + r, y }),
        line({ right - r, y }),
        curve({ right - r + k, y }, { right, y + r - k }, { right, y + r }),
        line({ right, bottom - r }),
        curve({ right, bottom - r + k }, { right - r + k, bottom }, { right - r, bottom }),
        line({ x + r, bottom }),
        curve({ x + r - k, bottom }, { x, bottom - r + k }, { x, bottom - r }),
        line({ x, y + r }),
        curve({ x, y + r - k }, { x + r - k, y }, { x + r, y }),
        { T::ClosePath },
        { T::Fill, {}, {}, FillRule::EvenOdd },
    };
    // Compares the complete list, so the order of the commands counts as much as their points.
    EXPECT_EQ(Paint(), expected);
}

TEST_F(OverlayTest, CornerRadiusIsAShareOfTheShorterSideAtMostHalfOfIt)
{
    SetSize(1000, 1000);
    overlay->SetHoleRectWidth(Length::Px(400));
    overlay->SetHoleRectHeight(Length::Px(200));
    const auto radius = [&] { return Paint()[7].Points[0].X; }; // the hole starts at (x + r, y), x = 0
    EXPECT_FLOAT_EQ(radius(), 10.0f) << "0.05 at the start";
    overlay->SetCornerRadius(0.5f);
    EXPECT_FLOAT_EQ(radius(), 100.0f);
    overlay->SetCornerRadius(0.8f);
    EXPECT_FLOAT_EQ(radius(), 100.0f);
    overlay->SetCornerRadius(-1.0f);
    EXPECT_TRUE(overlay->IsRepaintPending()) << "the repaint is still asked for";
    // The getter still returns 0.8: the limit of one half applies when drawing, not when storing,
    // and the negative value was not stored.
    EXPECT_FLOAT_EQ(overlay->CornerRadius(), 0.8f);
    EXPECT_FLOAT_EQ(radius(), 100.0f);
}

// Reads four bytes per pixel, row after row from the top. Pixel (100, 310) in an image 200 wide
// starts at byte (310 * 200 + 100) * 4 = 248400. The coordinates must lie inside the image, as
// nothing here checks them.
std::array<std::uint8_t, 4> PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    const auto at = static_cast<std::size_t>((y * width + x) * 4);
    return { rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3] };
}

TEST_F(OverlayTest, TheHoleStaysEmptyOnPixelsAndItsCornersAreRounded)
{
    constexpr std::array<std::uint8_t, 4> Red { 255, 0, 0, 255 };
    constexpr std::array<std::uint8_t, 4> Empty { 0, 0, 0, 0 };
    // 200 x 400; hole 100 x 100 at x = 50, 40 px above the bottom: (50, 260) to (150, 360), radius 20.
    SetSize(200, 400);
    overlay->SetColor({ 1, 0, 0, 1 });
    overlay->SetHoleRectX(Length::Percent(25));
    overlay->SetHoleRectWidth(Length::Percent(50));
    overlay->SetHoleRectAspectRatio(1);
    overlay->SetHoleRectBottom(Length::Percent(10));
    overlay->SetCornerRadius(0.2f);
    CairoPainter painter(200, 400);
    overlay->Paint(painter);
    const auto rgba = painter.Rgba();

    EXPECT_EQ(PixelAt(rgba, 200, 100, 310), Empty) << "centre of the hole";
    EXPECT_EQ(PixelAt(rgba, 200, 52, 310), Empty) << "inside its left edge";
    EXPECT_EQ(PixelAt(rgba, 200, 100, 262), Empty) << "inside its top edge";
    // The corner's arc is centred on (70, 280). This pixel is about 26 away from that point,
    // beyond the radius of 20, so it keeps the fill colour although it lies inside the hole's
    // rectangle.
    EXPECT_EQ(PixelAt(rgba, 200, 51, 261), Red) << "cut off by the rounded corner";
    EXPECT_EQ(PixelAt(rgba, 200, 148, 358), Red) << "the opposite corner";
    EXPECT_EQ(PixelAt(rgba, 200, 45, 310), Red) << "left of the hole";
    EXPECT_EQ(PixelAt(rgba, 200, 100, 365), Red) << "below the hole";
    EXPECT_EQ(PixelAt(rgba, 200, 5, 5), Red);
    EXPECT_EQ(PixelAt(rgba, 200, 195, 395), Red);
}

// The box is still painted, but the starting colour has zero alpha, so no pixel changes.
TEST_F(OverlayTest, WithNothingSetNothingVisibleIsDrawn)
{
    SetSize(40, 80);
    CairoPainter painter(40, 80);
    overlay->Paint(painter);
    const auto rgba = painter.Rgba();
    EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST_F(OverlayTest, LayoutAttributesApplyWithTheSetterRules)
{
    Overlay::Register();
    const auto tree = LayoutDocument::Parse("Test",
        R"(<Layout><Overlay name="Cover" hole-rect-x="5" hole-rect-y="10%" hole-rect-width="80%" hole-rect-height="auto")"
        R"( hole-rect-bottom="auto" hole-rect-aspect-ratio="1.5" color="#ff000080" corner-radius="-1"/>)"
        R"(<Overlay name="Plain" corner-radius="0.3"/></Layout>)")
                          ->CloneTree();
    const auto cover = tree->Q<Overlay>("Cover");
    ASSERT_NE(cover, nullptr);
    // A number without a unit is read as pixels.
    EXPECT_EQ(cover->HoleRectX(), Length::Px(5));
    EXPECT_EQ(cover->HoleRectY(), Length::Percent(10));
    EXPECT_EQ(cover->HoleRectWidth(), Length::Percent(80));
    EXPECT_EQ(cover->HoleRectHeight(), Length::Auto());
    EXPECT_EQ(cover->HoleRectBottom(), Length::Auto());
    EXPECT_FLOAT_EQ(cover->HoleRectAspectRatio(), 1.5f);
    EXPECT_FLOAT_EQ(cover->Color().R, 1.0f);
    // The alpha digits 80 are 128 of 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(cover->Color().A, 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(cover->CornerRadius(), 0.05f) << "a negative radius is ignored";
    // No attribute in the layout sets this, so it comes from the overlay itself.
    EXPECT_EQ(cover->Style().FlexGrow, 1.0f);

    const auto plain = tree->Q<Overlay>("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->HoleRectBottom(), Length::Px(0)) << "unset attributes keep their start values";
    EXPECT_EQ(plain->Color(), (Color { 0, 0, 0, 0 }));
    EXPECT_FLOAT_EQ(plain->CornerRadius(), 0.3f);
}

TEST_F(OverlayTest, ATouchOnTheOverlayReachesTheElementBehindIt)
{
    Overlay::Register();
    const auto document = UIDocument::Create({ 300, 600 });
    document->Root()->Add(LayoutDocument::Parse("Test",
        R"(<Layout style="width: 100%; height: 100%"><Button name="Behind" style="position: absolute; width: 100%; height: 100%"/>)"
        R"(<Overlay name="Cover" style="position: absolute; width: 100%; height: 100%" color="black"/></Layout>)")
                              ->CloneTree());
    // The elements need their rectangles before a touch can be matched to them.
    document->UpdateLayout();
    const auto behind = document->Root()->Q("Behind");
    ASSERT_NE(behind, nullptr);
    // Makes sure the overlay really covers the touched point; with an empty rectangle the click
    // would reach the button anyway. The hole is not set, so the touch does not go through it
    // either.
    EXPECT_EQ(document->Root()->Q("Cover")->LayoutRect().Width, 300.0f);
    int clicks = 0;
    behind->RegisterCallback<ClickEvent>([&](ClickEvent&) { ++clicks; });
    // Down and up use the same pointer and the same point, which together make one click.
    document->SendPointerDown(0, { 150, 300 });
    document->SendPointerUp(0, { 150, 300 });
    EXPECT_EQ(clicks, 1);
}

} // namespace
