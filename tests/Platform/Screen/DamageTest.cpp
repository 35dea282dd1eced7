// Repainting only what changed: what the screen paints again and that it adds up to a whole paint.
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/Screen/ScreenFixture.h"
#include "Platform/UI/Label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Platform::UI::Color;
using Platform::UI::Length;
using Platform::UI::Rect;

using ScreenDamage = Testing::ScreenFixture;

// Adds up the rectangles without looking for overlap, so a pixel lying in two of them counts
// twice; no damage gives 0.
float Area(const std::vector<Rect>& rects)
{
    float area = 0;
    for (const Rect& rect : rects) {
        area += rect.Width * rect.Height;
    }
    return area;
}

TEST_F(ScreenDamage, AnUnchangedUiIsNotPaintedAgainAndAChangeOnlyWhereItIs)
{
    const auto card = AddBox({ 20, 20, 100, 60 }, { 1, 1, 1, 1 });
    AddBox({ 20, 300, 300, 200 }, { 0, 0, 1, 1 });
    Compose();
    EXPECT_EQ(Area(Screen.LastDamage()), static_cast<float>(Width * Height)) << "the first frame is painted whole";

    Compose();
    EXPECT_TRUE(Screen.LastDamage().empty());
    // Two frames were composed and the second painted nothing, yet the camera was rendered both
    // times.
    EXPECT_EQ(Renderer->Renders, 2) << "the camera is rendered every frame all the same";

    // Setting the style is all that happens here: the screen has to find the change by itself.
    card->Style().BackgroundColor = Color { 0, 1, 0, 1 };
    Compose();
    ASSERT_EQ(Screen.LastDamage().size(), 1u);
    const Rect damage = Screen.LastDamage().front();
    EXPECT_LE(damage.X, 20.0f);
    EXPECT_GE(damage.X + damage.Width, 120.0f);
    // The card is 100 by 60, so the bound leaves room for two pixels on each side, 6656 in all;
    // repainting the 300 by 200 box as well would far exceed it.
    EXPECT_LE(Area(Screen.LastDamage()), 104.0f * 64.0f) << "a pixel's margin around the card, no more";

    // Nothing in the UI has changed, so the full damage comes from this call alone.
    Screen.Invalidate();
    Compose();
    EXPECT_EQ(Area(Screen.LastDamage()), static_cast<float>(Width * Height));
}

TEST_F(ScreenDamage, PaintingTheDamageAloneGivesTheSamePictureAsAWholePaint)
{
    const auto back = AddBox({ 0, 0, Width, Height / 2 }, { 0.1f, 0.2f, 0.3f, 1 });
    const auto card = AddBox({ 40, 40, 160, 120 }, { 1, 1, 1, 1 }, back);
    card->Style().BorderTopLeftRadius = card->Style().BorderBottomRightRadius = 24.0f;
    auto label = Platform::UI::Element::Create<Platform::UI::Label>("Old Mill");
    label->Style().TextColor = Color { 0, 0, 0, 1 };
    label->Style().FontSize = 32.0f;
    card->Add(label);
    label->SetLayoutRect({ 8, 8, 144, 104 });
    const auto toast = AddBox({ 60, 400, 240, 80 }, { 0.2f, 0.3f, 0.2f, 1 });

    // The changes build on one another and their order matters: the card must be hidden before it
    // can be shown again, and the toast is removed after the steps that restyle it.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        { "a move", [&] { card->SetLayoutRect({ 120, 60, 160, 120 }); } },
        { "a translation", [&] { toast->Style().Translate = Platform::UI::Translation { Length::Px(-30), Length::Px(50) }; } },
        { "a new text", [&] { label->SetText("The Old School House"); } },
        { "a fade", [&] { toast->Style().Opacity = 0.4f; } },
        { "a scale", [&] { toast->Style().Scale = Platform::UI::Vector3 { 1.3f, 1.3f, 1 }; } },
        { "a new colour", [&] { back->Style().BackgroundColor = Color { 0.5f, 0.2f, 0.1f, 1 }; } },
        { "to the front", [&] { back->BringToFront(); } },
        { "hidden", [&] { card->Style().Display = Platform::UI::DisplayStyle::None; } },
        { "shown again", [&] { card->Style().Display.reset(); } },
        { "removed", [&] { toast->RemoveFromHierarchy(); } },
    };
    // Gets the whole first paint out of the way, so that the frames in the loop can be partial
    // ones.
    Compose();
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        Compose();
        EXPECT_FALSE(Screen.LastDamage().empty());
        // A new screen has painted nothing yet and so paints everything. Screen still holds its
        // earlier pixels: when the card moves from x 40 to 120, a strip left unpainted at the old
        // place would differ here.
        Platform::PhoneScreen whole(Width, Height);
        whole.Compose(Camera.get(), Document.get());
        // Compared inside EXPECT_TRUE, so a failure does not print both pixel buffers.
        EXPECT_TRUE(Screen.Rgba() == whole.Rgba()) << "the repainted screen differs from a whole paint";
    }
}

} // namespace
