// A tap finds what the screen shows under the finger: every element is painted in a colour of
// its own, and at every sampled pixel the document picks the element whose colour is drawn there.
#include "Platform/Screen/ScreenFixture.h"
#include "Platform/UI/Vector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Platform::UI::Color;
using Platform::UI::Element;
using Platform::UI::Length;
using Platform::UI::Rect;
using Platform::UI::Vector3;
using Testing::Rgb;

constexpr Color Red { 1, 0, 0, 1 };
constexpr Color Green { 0, 1, 0, 1 };
constexpr Color Blue { 0, 0, 1, 1 };
constexpr Color Yellow { 1, 1, 0, 1 };
constexpr Color White { 1, 1, 1, 1 };

// The conversion truncates, so it is exact only for parts of 0 or 1, as in the colours above. A
// part of 0.5 would give 127 and might not match the drawn pixel.
Rgb RgbOf(const Color& color) { return { static_cast<int>(color.R * 255), static_cast<int>(color.G * 255), static_cast<int>(color.B * 255) }; }

// Needed because the two types refer to each other: Scene's builder takes the fixture, and the
// fixture is parameterised by Scene.
class DrawingAndPicking;

struct Scene {
    std::string Name;
    // Builds the scene; returns the elements that must show somewhere, each in its own colour.
    std::function<std::vector<std::shared_ptr<Element>>(DrawingAndPicking&)> Build;
};

// GoogleTest finds this by argument lookup and prints the scene's name, where it would otherwise
// dump the object's bytes.
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.Name; }

class DrawingAndPicking : public Testing::ScreenFixture, public ::testing::WithParamInterface<Scene> {
public:
    // Opens the fixture's protected AddBox to the scene builders, which are lambdas outside the
    // class.
    std::shared_ptr<Element> Box(const Rect& rect, Color color, const std::shared_ptr<Element>& parent = nullptr) { return AddBox(rect, color, parent); }
};

void Scaled(const std::shared_ptr<Element>& element, float scale) { element->Style().Scale = Vector3 { scale, scale, 1 }; }

void Rounded(const std::shared_ptr<Element>& element, float radius)
{
    auto& style = element->Style();
    style.BorderTopLeftRadius = style.BorderTopRightRadius = style.BorderBottomLeftRadius = style.BorderBottomRightRadius = radius;
}

const Scene Scenes[] = {
    { "ScaledTwice",
        [](DrawingAndPicking& s) {
            // Scaling by 2 about the centre (140, 230) makes it cover x 60 to 220 and y 170 to
            // 290, so a pick that used only the laid-out box would miss most of it.
            const auto box = s.Box({ 100, 200, 80, 60 }, Red);
            Scaled(box, 2);
            return std::vector { box };
        } },
    { "ScaledByHalfWithAChild",
        [](DrawingAndPicking& s) {
            const auto box = s.Box({ 60, 100, 240, 200 }, Red);
            Scaled(box, 0.5f);
            // The parent shrinks about (180, 200), exactly where the child's top left corner lies.
            // The child therefore keeps that corner and covers 50 x 40 pixels.
            const auto child = s.Box({ 120, 100, 100, 80 }, Green, box);
            return std::vector { box, child };
        } },
    { "NestedScalesAndTranslation",
        [](DrawingAndPicking& s) {
            const auto outer = s.Box({ 40, 80, 200, 200 }, Red);
            Scaled(outer, 0.5f);
            outer->Style().Translate = Platform::UI::Translation { Length::Px(60), Length::Px(30), 0 };
            // Half of twice is one, so the inner box shows at its own 60 x 40 size, but only if
            // both scales are applied.
            const auto inner = s.Box({ 20, 20, 60, 40 }, Green, outer);
            Scaled(inner, 2);
            return std::vector { outer, inner };
        } },
    // The card's rounded corners clip its child, and neither takes the pointer in the corner
    // they leave: what lies beneath does.
    { "RoundedClip",
        [](DrawingAndPicking& s) {
            const auto beneath = s.Box({ 20, 40, 320, 400 }, Blue);
            const auto card = s.Box({ 60, 100, 240, 240 }, Red);
            Rounded(card, 80);
            card->Style().Overflow = Platform::UI::OverflowStyle::Hidden;
            const auto child = s.Box({ -20, -20, 300, 300 }, Green, card);
            // The card is left out of the list because the child covers it completely: the child
            // reaches from (40, 80) to (340, 380), the card from (60, 100) to (300, 340).
            return std::vector { beneath, child };
        } },
    { "RoundedClipInsideABorderScaledTwice",
        [](DrawingAndPicking& s) {
            const auto beneath = s.Box({ 0, 0, 360, 520 }, Blue);
            // Doubled about (180, 270), the card covers x 40 to 320 and y 170 to 370, with its
            // radius grown to 80 and its border to 24. The child hides the red, so the card is
            // recognised by its yellow border.
            const auto card = s.Box({ 110, 220, 140, 100 }, Red);
            Rounded(card, 40);
            Scaled(card, 2);
            auto& style = card->Style();
            style.Overflow = Platform::UI::OverflowStyle::Hidden;
            style.BorderLeftWidth = style.BorderTopWidth = style.BorderRightWidth = style.BorderBottomWidth = 12.0f;
            style.BorderLeftColor = style.BorderTopColor = style.BorderRightColor = style.BorderBottomColor = Yellow;
            const auto child = s.Box({ 0, 0, 140, 100 }, Green, card);
            return std::vector { beneath, card, child };
        } },
};

TEST_P(DrawingAndPicking, ATapFindsTheElementDrawnUnderIt)
{
    const auto shown = GetParam().Build(*this);
    Compose();
    std::map<std::shared_ptr<Element>, int> seen;
    int mismatches = 0;
    std::string first;
    // Every third pixel each way gives 120 x 213 samples, enough to follow curved edges without
    // testing the whole screen.
    for (int y = 1; y < Height; y += 3) {
        for (int x = 1; x < Width; x += 3) {
            const Rgb pixel = At(x, y);
            std::shared_ptr<Element> drawn;
            // Where no element painted, the pick is expected to fall through to the document's
            // root.
            if (pixel == CameraColour()) {
                drawn = Document->Root();
            } else {
                for (const auto& element : Document->Root()->Children()) {
                    // A std::function so that the lambda can call itself for the children. A later
                    // match replaces an earlier one, so the answer is clear only while no two
                    // elements of a scene share a colour.
                    std::function<void(const std::shared_ptr<Element>&)> match = [&](const std::shared_ptr<Element>& e) {
                        if (e->Style().BackgroundColor && RgbOf(*e->Style().BackgroundColor) == pixel) {
                            drawn = e;
                        }
                        if (e->Style().BorderLeftColor && RgbOf(*e->Style().BorderLeftColor) == pixel) {
                            drawn = e;
                        }
                        for (const auto& child : e->Children()) {
                            match(child);
                        }
                    };
                    match(element);
                }
            }
            // Edge pixels blend two colours: whichever is picked there is fair.
            if (!drawn) {
                continue;
            }
            ++seen[drawn];
            // Picks at the middle of the pixel, the point its colour stands for: pixel 1 spans 1
            // to 2, so its middle is 1.5.
            const auto picked = Document->Pick({ static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f });
            // The counter goes up only when the pick differs, because && skips its right side
            // otherwise. The text is kept for the first mismatch alone.
            if (picked != drawn && ++mismatches == 1) {
                first = "at " + std::to_string(x) + ", " + std::to_string(y) + " the screen shows " + (drawn == Document->Root() ? "the camera" : "an element")
                    + " that picking misses";
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << first;
    for (const auto& element : shown) {
        // Guards against an empty success: an element that never showed would have no samples to
        // disagree with. For such an element the map yields 0.
        EXPECT_GT(seen[element], 20) << "every element shows";
    }
    EXPECT_GT(seen[Document->Root()], 20) << "the camera shows somewhere";
}

// The scene's name becomes part of the test's name, so it has to be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, DrawingAndPicking, ::testing::ValuesIn(Scenes), [](const auto& info) { return info.param.Name; });

// The box an element reports on the panel is where it is drawn.
TEST_F(DrawingAndPicking, AScaledElementsPanelBoxIsWhereItIsDrawn)
{
    // Runs without a parameter although the fixture has one, so GetParam must not be called in
    // this test.
    const auto outer = Box({ 40, 80, 200, 200 }, Red);
    Scaled(outer, 0.5f);
    const auto inner = Box({ 100, 100, 60, 40 }, White, outer);
    Scaled(inner, 2);
    Compose();
    const Rect bound = inner->WorldBound();
    // Half of twice: the inner box keeps its size, at x = 90 + (70 + 2 x') / 2, y = 130 + (80 + 2 y') / 2.
    EXPECT_EQ(bound, (Rect { 125, 170, 60, 40 }));
    EXPECT_EQ(At(static_cast<int>(bound.X) + 1, static_cast<int>(bound.Y) + 1), (Rgb { 255, 255, 255 }));
    EXPECT_EQ(At(static_cast<int>(bound.X + bound.Width) - 2, static_cast<int>(bound.Y + bound.Height) - 2), (Rgb { 255, 255, 255 }));
    // Two pixels left of the box, at (123, 174), the outer element's red shows, so the reported
    // edge is the drawn one.
    EXPECT_NE(At(static_cast<int>(bound.X) - 2, static_cast<int>(bound.Y) + 4), (Rgb { 255, 255, 255 }));
}

// The toolkit's rule stays: a transparent element is not drawn, yet it takes the pointer.
TEST_F(DrawingAndPicking, ATransparentElementStillTakesThePointer)
{
    const auto box = Box({ 100, 100, 100, 100 }, Red);
    box->Style().Opacity = 0.0f;
    Compose();
    EXPECT_EQ(At(150, 150), CameraColour());
    // For this reason a transparent element cannot be part of a scene above: its pixels show the
    // camera, and the pick would count as a mismatch.
    EXPECT_EQ(Document->Pick({ 150, 150 }), box);
}

} // namespace
