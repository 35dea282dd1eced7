// The drop-down as a finger uses it: a tap opens its list over the page, where the screen draws
// it; a tap on a choice takes it, a tap beside the list closes it unchanged.
#include "Platform/Screen/ScreenFixture.h"
#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Affine.h"
#include "Platform/UI/DropDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Platform::UI::Color;
using Platform::UI::IsEmpty;
using Platform::UI::DropDown;
using Platform::UI::Element;
using Platform::UI::Length;
using Platform::UI::PositionStyle;
using Platform::UI::Rect;
using Platform::UI::Vector2;
using Testing::Rgb;

constexpr Rgb Paper { 0xf5, 0xf1, 0xe8 };
constexpr Rgb White { 255, 255, 255 };

std::shared_ptr<Element> Placed(std::shared_ptr<Element> element, float left, float top, float width, float height)
{
    auto& style = element->Style();
    style.Position = PositionStyle::Absolute;
    style.Left = Length::Px(left);
    style.Top = Length::Px(top);
    style.Width = Length::Px(width);
    style.Height = Length::Px(height);
    return element;
}

// A white page with a drop-down of three choices and, lower down, a button that counts its clicks.
class DropDownOnScreen : public Testing::ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        auto page = Placed(Element::Create(), 0, 0, Width, Height);
        page->Style().BackgroundColor = Color { 1, 1, 1, 1 };
        Document->Root()->Add(page);
        Choice = DropDown::Create<DropDown>();
        Choice->SetChoices({ "Dark", "Light", "Sepia" });
        Choice->SetValueWithoutNotify("Dark");
        Choice->Style().FontSize = 40.0f;
        page->Add(Placed(Choice, 100, 120, 200, 64));
        Choice->RegisterCallback<Platform::UI::ChangeEvent<std::string>>(
            [this](Platform::UI::ChangeEvent<std::string>& change) { Changes.emplace_back(change.PreviousValue(), change.NewValue()); });
        Beneath = Placed(Element::Create(), 0, 520, Width, 100);
        page->Add(Beneath);
        Beneath->RegisterCallback<Platform::UI::ClickEvent>([this](Platform::UI::ClickEvent&) { ++BeneathClicks; });
        Frame();
    }

    void Frame()
    {
        Document->UpdateLayout();
        Compose();
    }
    std::shared_ptr<Element> Tap(Vector2 at)
    {
        const auto hit = Document->Pick(at);
        Document->SendPointerDown(0, at);
        Document->SendPointerUp(0, at);
        Frame();
        return hit;
    }
    void TapChoice()
    {
        const Rect box = Choice->WorldBound();
        const auto hit = Tap({ box.X + box.Width / 2, box.Y + box.Height / 2 });
        ASSERT_EQ(hit, Choice) << "the drop-down takes a tap where it is drawn";
    }
    // The box of the screen's paper-coloured pixels: the open list's face.
    Rect PaperBox() const
    {
        int x0 = Width, y0 = Height, x1 = -1, y1 = -1;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (At(x, y).Near(Paper, 1)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        return x1 < 0 ? Rect {} : Rect { static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1) };
    }
    // The runs of lines of the box that hold text, top to bottom, as their middle lines.
    std::vector<float> TextLines(const Rect& box) const
    {
        std::vector<std::pair<int, int>> runs;
        // Clear of the rounded corners' border.
        const int inset = 32;
        for (int y = static_cast<int>(box.Y) + 4; y < static_cast<int>(box.Y + box.Height) - 4; ++y) {
            bool ink = false;
            for (int x = static_cast<int>(box.X) + inset; x < static_cast<int>(box.X + box.Width) - inset && !ink; ++x) {
                ink = !At(x, y).Near(Paper, 60);
            }
            if (ink && !runs.empty() && runs.back().second == y - 1) {
                runs.back().second = y;
            } else if (ink) {
                runs.emplace_back(y, y);
            }
        }
        std::vector<float> middles;
        for (const auto& [first, last] : runs) {
            middles.push_back((first + last) / 2.0f);
        }
        return middles;
    }

    std::shared_ptr<DropDown> Choice;
    std::shared_ptr<Element> Beneath;
    std::vector<std::pair<std::string, std::string>> Changes;
    int BeneathClicks { 0 };
};

TEST_F(DropDownOnScreen, ATapOpensTheListOverThePageAndATapOnAChoiceTakesIt)
{
    ASSERT_TRUE(IsEmpty(PaperBox())) << "no list before the tap";
    TapChoice();
    ASSERT_TRUE(Choice->IsOpen());
    const Rect list = PaperBox();
    const Rect drawn = Choice->WorldBound();
    // Below the drop-down, at least as wide, and where the list element says it is (inside its border).
    EXPECT_GT(list.Y, drawn.Y + drawn.Height);
    EXPECT_GE(list.Width, drawn.Width - 8);
    const Rect element = Document->Root()->Q(DropDown::ListName)->WorldBound();
    EXPECT_NEAR(list.X, element.X, 4);
    EXPECT_NEAR(list.Y + list.Height, element.Y + element.Height, 4);
    // The page around it is veiled; the list's three choices are written on it, a row apart.
    EXPECT_FALSE(At(20, 600).Near(White, 20)) << At(20, 600);
    const std::vector<float> lines = TextLines(list);
    ASSERT_EQ(lines.size(), 3U) << "one line of text per choice";
    EXPECT_GE(lines[1] - lines[0], 88.0f) << "rows a finger can tell apart";

    EXPECT_EQ(Tap({ list.X + list.Width / 2, lines[1] })->Name(), DropDown::ChoiceName);
    EXPECT_EQ(Choice->Value(), "Light");
    EXPECT_EQ(Changes, (std::vector<std::pair<std::string, std::string>> { { "Dark", "Light" } }));
    EXPECT_FALSE(Choice->IsOpen());
    EXPECT_TRUE(IsEmpty(PaperBox())) << "the list is gone from the screen";
    EXPECT_EQ(At(20, 600), White) << "and the veil with it";

    // The current choice again: closed, and nothing changed to announce.
    TapChoice();
    Tap({ PaperBox().X + PaperBox().Width / 2, TextLines(PaperBox())[1] });
    EXPECT_FALSE(Choice->IsOpen());
    EXPECT_EQ(Changes.size(), 1U);
    EXPECT_EQ(BeneathClicks, 0);
}

TEST_F(DropDownOnScreen, ATapBesideTheListClosesItUnchanged)
{
    TapChoice();
    const Rect list = PaperBox();
    ASSERT_FALSE(IsEmpty(list));
    // The list's own margin above its first row keeps it open.
    Tap({ list.X + list.Width / 2, list.Y + 4 });
    EXPECT_TRUE(Choice->IsOpen());

    Tap({ 20, 600 });
    EXPECT_FALSE(Choice->IsOpen());
    EXPECT_EQ(Choice->Value(), "Dark");
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(BeneathClicks, 0) << "the tap that closes the list goes no further";
    EXPECT_TRUE(IsEmpty(PaperBox()));
    Tap({ 20, 600 });
    EXPECT_EQ(BeneathClicks, 1) << "the page takes taps again";

    // New choices close a list that shows the old ones.
    TapChoice();
    ASSERT_TRUE(Choice->IsOpen());
    Choice->SetChoices({ "Dark", "Light" });
    Frame();
    EXPECT_FALSE(Choice->IsOpen());
    EXPECT_TRUE(IsEmpty(PaperBox()));
}

TEST_F(DropDownOnScreen, OpensAboveWithoutRoomBelowAndClosesWhenTheDropDownLeaves)
{
    Choice->Style().Top = Length::Px(440);
    Frame();
    TapChoice();
    const Rect list = PaperBox();
    ASSERT_FALSE(IsEmpty(list));
    EXPECT_LT(list.Y + list.Height, Choice->WorldBound().Y) << "above the drop-down";
    EXPECT_GE(list.Y, 0.0f);

    // Something added later to the root stays under the list.
    auto late = Placed(Element::Create(), 0, 0, Width, Height);
    Document->Root()->Add(late);
    Frame();
    EXPECT_EQ(Document->Root()->ChildAt(Document->Root()->ChildCount() - 1), Choice->OpenList());

    Choice->RemoveFromHierarchy();
    Frame();
    EXPECT_FALSE(Document->Popup());
    EXPECT_FALSE(Document->Root()->Q(DropDown::OverlayName));
    EXPECT_TRUE(IsEmpty(PaperBox()));
}

} // namespace
