// The composed screen: the camera's picture under the UI, and the UI's paint as a visitor sees it.
#include "Elements/Overlay.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"
#include "Platform/Screen/ScreenFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using Platform::UI::Color;
using Platform::UI::Length;
using Platform::UI::Rect;
using Testing::Rgb;

constexpr Color Black { 0, 0, 0, 1 };
constexpr Color White { 1, 1, 1, 1 };
// Written as bytes over 255 so that the painted pixel can be compared with 0x2c5a78.
constexpr Color Slate { 0x2c / 255.0f, 0x5a / 255.0f, 0x78 / 255.0f, 1 };

using PhoneScreen = Testing::ScreenFixture;

TEST_F(PhoneScreen, TheCameraShowsWhereTheUiPaintsNothingAndBlackWithoutOne)
{
    Compose();
    EXPECT_EQ(At(10, 10), CameraColour());
    EXPECT_EQ(At(Width - 1, Height - 1), CameraColour());
    // One Compose asks the camera for exactly one picture.
    EXPECT_EQ(Renderer->Renders, 1);

    // Calls the screen directly, since the fixture's Compose passes its own camera each time.
    Screen.Compose(nullptr, Document.get());
    EXPECT_EQ(At(10, 10), (Rgb { 0, 0, 0 }));
    EXPECT_THROW(Platform::PhoneScreen(0, 100), std::invalid_argument);
}

// The AR view draws straight into the screen's frame: its colours arrive there as they are, and the
// UI is laid over them as over any camera.
TEST_F(PhoneScreen, TheArViewDrawsItsPictureIntoTheFrameUnderTheUi)
{
    // 9 x 16 has the same shape as the 360 x 640 screen, so the picture can fill it to the last
    // corner without bars or cropping.
    const auto picture = Platform::Texture2D::Create(9, 16, Platform::TextureFormat::RGB24);
    for (std::size_t k = 0; k < picture->Pixels().size(); k += 3) {
        picture->Pixels()[k] = 220, picture->Pixels()[k + 1] = 120, picture->Pixels()[k + 2] = 10;
    }
    const auto view = std::make_shared<Platform::ARViewRenderer>();
    view->ImageProvider = [picture] { return picture; };
    // Replaces the fixture's flat renderer for this test. CameraColour still reports the flat one,
    // so the expectations below name their colours themselves.
    Camera->Renderer = view;
    AddBox({ 0, 0, 100, 100 }, White);
    Compose();
    EXPECT_EQ(At(200, 300), (Rgb { 220, 120, 10 }));
    EXPECT_EQ(At(Width - 1, Height - 1), (Rgb { 220, 120, 10 }));
    EXPECT_EQ(At(50, 50), (Rgb { 255, 255, 255 }));
    // Without a provider there is no picture, and the view paints its own fill colour instead of
    // keeping the last frame.
    view->ImageProvider = nullptr;
    Compose();
    EXPECT_EQ(At(200, 300), (Rgb { view->FillRed, view->FillGreen, view->FillBlue })) << "the plain fill";
}

TEST_F(PhoneScreen, ACoverWeakensTheCameraByItsOpacityWhichTheAppWritesAs100ForOpaque)
{
    const auto cover = AddBox({ 0, 0, Width, Height }, Black);
    struct Case {
        float Opacity;
        float CameraShare;
    };
    // Both 100 and 1 must hide the camera completely, so anything above 1 counts as opaque. At
    // 0.25 the black cover leaves three quarters of the camera: 200, 40, 30 becomes 150, 30, 23.
    for (const Case c : { Case { 100, 0 }, Case { 1, 0 }, Case { 0.5f, 0.5f }, Case { 0.25f, 0.75f }, Case { 0, 1 } }) {
        SCOPED_TRACE(c.Opacity);
        cover->Style().Opacity = c.Opacity;
        Compose();
        const Rgb expected { static_cast<int>(std::lround(CameraColour().R * c.CameraShare)), static_cast<int>(std::lround(CameraColour().G * c.CameraShare)),
            static_cast<int>(std::lround(CameraColour().B * c.CameraShare)) };
        EXPECT_TRUE(At(Width / 2, Height / 2).Near(expected)) << At(Width / 2, Height / 2) << " instead of " << expected;
    }
}

TEST_F(PhoneScreen, OpacityIsInheritedAndTranslationMovesThePaint)
{
    // The parent's own colour is fully transparent, so the only paint comes from the child, and a
    // half-white result can only be the parent's opacity reaching it.
    const auto parent = AddBox({ 0, 0, 200, 200 }, { 0, 0, 0, 0 });
    parent->Style().Opacity = 0.5f;
    const auto child = AddBox({ 20, 20, 40, 40 }, White, parent);
    // The percentage is of the child's own height, not the parent's: 50 % of 40 is 20, which takes
    // y from 20 to 40, while x goes from 20 to 120.
    child->Style().Translate = Platform::UI::Translation { Length::Px(100), Length::Percent(50) };
    Compose();
    // 40 x 40 at (120, 40): half white over the camera.
    const Rgb half { (255 + CameraColour().R + 1) / 2, (255 + CameraColour().G + 1) / 2, (255 + CameraColour().B + 1) / 2 };
    // White at half strength over 200, 40, 30 gives 228, 148, 143. The added 1 in the expected
    // value rounds halves up, and Near absorbs a blend that rounds the other way.
    EXPECT_TRUE(At(140, 60).Near(half)) << At(140, 60);
    EXPECT_EQ(At(40, 40), CameraColour()) << "nothing is left where the child was laid out";
}

TEST_F(PhoneScreen, ScaleGrowsAnElementAboutItsCentre)
{
    const auto ring = AddBox({ 100, 100, 40, 40 }, White);
    ring->Style().Scale = Platform::UI::Vector3 { 1.5f, 1.5f, 1 };
    Compose();
    // 60 x 60 around the same centre (120, 120): from 90 to 150.
    EXPECT_EQ(At(92, 120), (Rgb { 255, 255, 255 }));
    // 92 and 148 both lie outside the unscaled box, which spans 100 to 140, so they are white only
    // if the paint has grown on both sides.
    EXPECT_EQ(At(148, 148), (Rgb { 255, 255, 255 }));
    EXPECT_EQ(At(88, 120), CameraColour());
}

TEST_F(PhoneScreen, HiddenElementsAndTheirChildrenPaintNothing)
{
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*Hide)(Platform::UI::InlineStyle&);
    };
    const Case cases[] = {
        { "display none", [](Platform::UI::InlineStyle& style) { style.Display = Platform::UI::DisplayStyle::None; } },
        { "visibility hidden", [](Platform::UI::InlineStyle& style) { style.Visibility = Platform::UI::VisibilityStyle::Hidden; } },
        { "opacity 0", [](Platform::UI::InlineStyle& style) { style.Opacity = 0.0f; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Document->Root()->Clear();
        const auto parent = AddBox({ 0, 0, 100, 100 }, White);
        // The child lies wholly outside its parent, from 150 to 200, so its sample point tells
        // whether the child itself was painted, not whether the parent covered it.
        AddBox({ 150, 150, 50, 50 }, White, parent);
        c.Hide(parent->Style());
        Compose();
        EXPECT_EQ(At(50, 50), CameraColour());
        EXPECT_EQ(At(175, 175), CameraColour()) << "the child goes with its parent";
    }
}

TEST_F(PhoneScreen, HiddenOverflowClipsChildrenToThePaddingBox)
{
    // The box spans 20 to 120. With a border of 10 the padding box is 30 to 110, so the sample at
    // 100 is inside it and the one at 115 is on the border.
    const auto parent = AddBox({ 20, 20, 100, 100 }, { 0, 0, 0, 0 });
    parent->Style().BorderLeftWidth = parent->Style().BorderTopWidth = parent->Style().BorderRightWidth = parent->Style().BorderBottomWidth = 10.0f;
    parent->Style().BorderLeftColor = parent->Style().BorderTopColor = parent->Style().BorderRightColor = parent->Style().BorderBottomColor = Black;
    // Large enough to reach past the parent's right and bottom edges, so it would cover the border
    // and the point at (200, 200) if it were not clipped.
    AddBox({ 50, 50, 200, 200 }, White, parent);
    Compose();
    EXPECT_EQ(At(200, 200), (Rgb { 255, 255, 255 })) << "visible overflow lets the child out";

    parent->Style().Overflow = Platform::UI::OverflowStyle::Hidden;
    Compose();
    EXPECT_EQ(At(200, 200), CameraColour());
    EXPECT_EQ(At(100, 100), (Rgb { 255, 255, 255 })) << "inside the padding box";
    EXPECT_EQ(At(115, 115), (Rgb { 0, 0, 0 })) << "the border is the parent's, above nothing of the child";
}

TEST_F(PhoneScreen, BordersLieInsideTheBoxAndCornersAreRounded)
{
    const auto card = AddBox({ 40, 40, 200, 100 }, Slate);
    auto& style = card->Style();
    style.BorderTopLeftRadius = style.BorderTopRightRadius = style.BorderBottomLeftRadius = style.BorderBottomRightRadius = 24.0f;
    style.BorderBottomWidth = 8.0f;
    style.BorderBottomColor = White;
    Compose();
    // The corner's arc has its centre at (64, 64) and a radius of 24. The middle of this pixel is
    // about 32 away from that centre, so it lies outside the curve although it is inside the
    // rectangle.
    EXPECT_EQ(At(41, 41), CameraColour()) << "the rounded corner";
    EXPECT_TRUE(At(140, 60).Near(Rgb::Of(0x2c5a78)));
    // The box ends at y 140, so a border of 8 drawn inside it covers rows 132 to 139.
    EXPECT_EQ(At(140, 136), (Rgb { 255, 255, 255 })) << "the bottom border, inside the box";
    EXPECT_EQ(At(140, 141), CameraColour());
}

TEST_F(PhoneScreen, TheOverlaysHoleShowsTheCameraThroughIt)
{
    // Ink at 80 % over the whole screen, with a square hole 80 % wide standing 10 % above the bottom.
    const auto overlay = Platform::UI::Element::Create<Overlay>();
    overlay->SetColor({ 0x10 / 255.0f, 0x20 / 255.0f, 0x2c / 255.0f, 0.8f });
    overlay->SetHoleRectWidth(Length::Percent(80));
    overlay->SetHoleRectAspectRatio(1);
    overlay->SetHoleRectBottom(Length::Percent(10));
    Document->Root()->Add(overlay);
    // The percentages set above are resolved against this rectangle: 80 % of 360 is 288 wide, and
    // 10 % of 640 is 64 from the bottom.
    overlay->SetLayoutRect({ 0, 0, Width, Height });
    Compose();
    // The hole: x 0..288 (its left edge at 0 px), y 640 - 64 - 288 = 288..576.
    EXPECT_EQ(At(144, 432), CameraColour());
    EXPECT_EQ(At(12, 300), CameraColour()) << "inside the hole near its rounded corner";
    // A fifth of the camera plus four fifths of the ink: 200, 40, 30 under 0x10, 0x20, 0x2c comes
    // to 53, 34, 41.
    const Rgb dimmed { static_cast<int>(std::lround(0.2 * CameraColour().R + 0.8 * 0x10)), static_cast<int>(std::lround(0.2 * CameraColour().G + 0.8 * 0x20)),
        static_cast<int>(std::lround(0.2 * CameraColour().B + 0.8 * 0x2c)) };
    EXPECT_TRUE(At(180, 100).Near(dimmed)) << At(180, 100);
    EXPECT_TRUE(At(180, 620).Near(dimmed)) << "below the hole";
    EXPECT_TRUE(At(300, 432).Near(dimmed)) << "beside the hole";
    // This pixel is inside the hole's square by one pixel each way, yet it shows the ink because
    // the corner is cut off by the curve.
    EXPECT_TRUE(At(1, 289).Near(dimmed)) << At(1, 289) << " the hole's corner is rounded";
}

// The rows and columns where a text's colour shows, within a rectangle.
Rect InkBounds(const Testing::ScreenFixture& fixture, const Rgb& background, const Rect& within, const std::function<Rgb(int, int)>& at)
{
    // The minima start above and the maxima below any pixel position, so the first differing pixel
    // sets all four, and x1 stays at -1 when there is none.
    int x0 = 1 << 30;
    int y0 = 1 << 30;
    int x1 = -1;
    int y1 = -1;
    for (int y = static_cast<int>(within.Y); y < static_cast<int>(within.Y + within.Height); ++y) {
        for (int x = static_cast<int>(within.X); x < static_cast<int>(within.X + within.Width); ++x) {
            // The wide tolerance leaves out faint antialiased edge pixels, which would otherwise
            // widen the bounds.
            if (!at(x, y).Near(background, 40)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    (void)fixture;
    if (x1 < 0) {
        return {};
    }
    // The maxima are the last pixels inside, hence the 1: ink from column 10 to column 12 is 3
    // wide.
    return { static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1) };
}

TEST_F(PhoneScreen, ALabelsTextLiesInsideItsBoxAtItsFontSize)
{
    for (const float size : { 32.0f, 48.0f, 64.0f }) {
        SCOPED_TRACE(size);
        Document->Root()->Clear();
        // Capital H has a flat top and foot and nothing below the baseline, so the height of the
        // ink is the height of a capital.
        auto label = Platform::UI::Element::Create<Platform::UI::Label>("HHH");
        label->Style().FontSize = size;
        label->Style().TextColor = White;
        label->Style().BackgroundColor = Black;
        label->Style().TextAlign = Platform::UI::TextAlignStyle::MiddleCenter;
        Document->Root()->Add(label);
        const Rect box { 40, 100, 280, 160 };
        label->SetLayoutRect(box);
        Compose();
        const Rect ink = InkBounds(*this, { 0, 0, 0 }, { 0, 0, Width, Height }, [this](int x, int y) {
            const Rgb c = At(x, y);
            // The camera around the box counts as background too.
            return c == CameraColour() ? Rgb { 0, 0, 0 } : c;
        });
        // Stops here when nothing was drawn, since the empty rectangle would only produce
        // misleading failures below.
        ASSERT_GT(ink.Width, 0.0f) << "the text is drawn";
        EXPECT_GE(ink.X, box.X);
        EXPECT_GE(ink.Y, box.Y);
        EXPECT_LE(ink.X + ink.Width, box.X + box.Width);
        EXPECT_LE(ink.Y + ink.Height, box.Y + box.Height);
        // A capital stands about 0.71 of the font size in the app's sans.
        EXPECT_NEAR(ink.Height / size, 0.714f, 0.08f);
        // Centred in its box, to a pixel or two.
        EXPECT_NEAR(ink.X + ink.Width / 2, box.X + box.Width / 2, 3.0f);
        EXPECT_NEAR(ink.Y + ink.Height / 2, box.Y + box.Height / 2, 3.0f);
    }
}

TEST_F(PhoneScreen, ACheckboxShowsItsValue)
{
    auto toggle = Platform::UI::Element::Create<Platform::UI::Toggle>(false);
    toggle->Style().TextColor = White;
    Document->Root()->Add(toggle);
    toggle->SetLayoutRect({ 100, 100, 80, 80 });
    Compose();
    EXPECT_EQ(At(140, 140), CameraColour()) << "an empty box when off";
    // Two pixels in from the left edge: the outline is drawn in the text colour even when the
    // toggle is off.
    EXPECT_EQ(At(102, 140), (Rgb { 255, 255, 255 }));
    toggle->SetValue(true);
    Compose();
    EXPECT_EQ(At(110, 110), (Rgb { 255, 255, 255 })) << "filled when on";
}

TEST_F(PhoneScreen, PackagedImagesAreDrawnAndAMissingOneIsWarnedOnce)
{
    // Must exist before the first Compose, which is when the warning about the missing image is
    // expected.
    Testing::LogCapture log;
    const auto icon = AddBox({ 100, 100, 96, 96 }, { 0, 0, 0, 0 });
    icon->Style().BackgroundImagePath = "Images/Icon_Tick.svg";
    const auto picture = AddBox({ 0, 300, 180, 120 }, { 0, 0, 0, 0 });
    picture->Style().BackgroundImagePath = "Images/industrial-plaque.png";
    const auto missing = AddBox({ 200, 300, 100, 100 }, { 0, 0, 0, 0 });
    missing->Style().BackgroundImagePath = "Images/NoSuchIcon.svg";
    Compose();
    // The tick's stroke crosses (100 + 48 * 40 / 96 ...) the middle of its box.
    const Rect tick = InkBounds(*this, CameraColour(), { 100, 100, 96, 96 }, [this](int x, int y) { return At(x, y); });
    EXPECT_GT(tick.Width, 40.0f) << "the tick is drawn across its box";
    EXPECT_GE(tick.X, 100.0f);
    EXPECT_TRUE(At(140, 170).Near(Rgb::Of(0xc8a36a), 30)) << At(140, 170);
    EXPECT_NE(At(90, 360), CameraColour()) << "the PNG fills its box";
    // The missing image's box has no colour of its own, so nothing stands in for the image and the
    // camera stays visible.
    EXPECT_EQ(At(250, 350), CameraColour());
    EXPECT_EQ(log.Count("[Screen] The image 'Images/NoSuchIcon.svg' is not in the resources"), 1);

    missing->Style().BackgroundColor = Color { 0, 0, 0, 0.5f };
    // The second frame adds a background behind the missing image but must not repeat the warning.
    // The count covers both frames and is still 1.
    Compose();
    EXPECT_EQ(log.Count("[Screen] The image 'Images/NoSuchIcon.svg' is not in the resources"), 1);
}

// A box far past the screen (a style may say 1e30px) gets its drawing within the image bound, scaled
// up, and the elements painted after it are still painted.
TEST_F(PhoneScreen, AnIconInAHugeBoxLeavesTheRestOfTheScreenPainted)
{
    for (const float size : { 20000.0f, 1e7f, 1e30f }) {
        SCOPED_TRACE(size);
        Document->Root()->Clear();
        // Centred on the middle of the screen, so the icon surrounds everything visible: at 20000
        // it starts at x -9820. At 1e30 the 180 is lost in float rounding and the edges are far
        // beyond the range of an int.
        const auto icon = AddBox({ 180 - size / 2, 320 - size / 2, size, size }, { 0, 0, 0, 0 });
        icon->Style().BackgroundImagePath = "Images/Icon_Scan.svg";
        icon->Style().BackgroundImageTint = White;
        // Added after the icon and therefore painted after it. A failure while drawing the icon
        // that stopped later painting would show as a wrong colour here.
        AddBox({ 20, 20, 40, 40 }, Slate);
        Screen.Invalidate();
        Compose();
        EXPECT_TRUE(At(40, 40).Near(Rgb { 0x2c, 0x5a, 0x78 })) << At(40, 40);
    }
}

} // namespace
