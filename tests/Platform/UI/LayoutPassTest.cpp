/*
 * Checks the rectangles that UIDocument::UpdateLayout gives to a tree of styled elements:
 * stacking, growing and shrinking, absolute placement, padding and borders, size limits,
 * alignment, text sizes and style sheet rules. Each test builds its elements under the root of a
 * 1000 by 2000 document, runs a pass and compares LayoutRect, whose position is relative to the
 * parent. Styles may change freely between passes, but the rectangles follow at the next
 * UpdateLayout. Text sizes are compared with TextLayout::Measure, so those expectations do not
 * depend on the font's actual widths.
 */
#include "Platform/Screen/TextLayout.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleParser.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

class LayoutPassTest : public ::testing::Test {
protected:
    // Makes a plain named element as the last child of the parent, so the order of the calls is
    // the stacking order.
    std::shared_ptr<Element> Add(const std::shared_ptr<Element>& parent, const std::string& name)
    {
        auto element = Element::Create();
        element->SetName(name);
        parent->Add(element);
        return element;
    }

    // Like Add, but for an element type that is created from a text. The style string replaces the
    // element's whole inline style, while SetStyle merges into what is already there.
    template <typename T>
    std::shared_ptr<T> AddText(const std::shared_ptr<Element>& parent, const std::string& name, const std::string& text, const std::string& style = "")
    {
        auto element = Element::Create<T>(text);
        element->SetName(name);
        const auto parsed = StyleParser::ParseInline(style);
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(parsed.Error.empty()) << parsed.Error;
        element->Style() = parsed.Style;
        parent->Add(element);
        return element;
    }

    static void SetStyle(Element& element, const std::string& style)
    {
        const auto parsed = StyleParser::ParseInline(style);
        // A failure here leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
        element.Style().MergeFrom(parsed.Style);
    }

    std::shared_ptr<UIDocument> document = UIDocument::Create({ 1000, 2000 });
    // Read from the document, so it must stay declared after it: members are initialised in the
    // order of their declaration.
    std::shared_ptr<Element> root = document->Root();
};

TEST_F(LayoutPassTest, ColumnStacksFixedAndPercentSizesAndGrowFillsTheRest)
{
    auto header = Add(root, "header");
    header->Style().Height = Length::Px(200);
    auto body = Add(root, "body");
    body->Style().FlexGrow = 1;
    auto footer = Add(root, "footer");
    footer->Style().Height = Length::Percent(10);
    footer->Style().Width = Length::Percent(50);
    footer->Style().MarginLeft = Length::Px(20);

    document->UpdateLayout();
    EXPECT_EQ(root->LayoutRect(), (Rect { 0, 0, 1000, 2000 }));
    EXPECT_EQ(header->LayoutRect(), (Rect { 0, 0, 1000, 200 }));
    // The header takes 200 px and the footer 10% of 2000, also 200, which leaves 1600 for the
    // growing body.
    EXPECT_EQ(body->LayoutRect(), (Rect { 0, 200, 1000, 1600 }));
    // The left margin moves the footer to x 20 but does not reduce its width, which stays at 50%
    // of 1000.
    EXPECT_EQ(footer->LayoutRect(), (Rect { 20, 1800, 500, 200 }));
}

TEST_F(LayoutPassTest, RowStacksAndAutoSizesFollowContent)
{
    auto bar = Add(root, "bar");
    bar->Style().FlexDirection = FlexDirectionStyle::Row;
    bar->Style().Height = Length::Px(100);
    auto a = Add(bar, "a");
    a->Style().Width = Length::Px(300);
    auto b = Add(bar, "b");
    // Auto width along a row: the content's width, here one child plus its margin; auto height
    // in a column: the content's height, none here.
    auto inner = Add(b, "inner");
    inner->Style().Width = Length::Px(120);
    inner->Style().MarginRight = Length::Px(30);
    auto c = Add(bar, "c");
    c->Style().FlexGrow = 1;
    c->Style().Height = Length::Px(40);

    document->UpdateLayout();
    EXPECT_EQ(a->LayoutRect(), (Rect { 0, 0, 300, 100 }));
    // The width is 120 for the inner child plus its margin of 30. The height is not set, so b
    // stretches to the bar's 100.
    EXPECT_EQ(b->LayoutRect(), (Rect { 300, 0, 150, 100 }));
    // The position is 0 although b itself starts at 300, because rectangles are relative to the
    // parent.
    EXPECT_EQ(inner->LayoutRect(), (Rect { 0, 0, 120, 0 }));
    // Growing fills 1000 - 300 - 150 = 550 along the row, and the fixed height of 40 wins over
    // stretching.
    EXPECT_EQ(c->LayoutRect(), (Rect { 450, 0, 550, 40 }));
}

TEST_F(LayoutPassTest, ShrinkSharesTheOverflowByBasis)
{
    auto bar = Add(root, "bar");
    bar->Style().FlexDirection = FlexDirectionStyle::Row;
    auto a = Add(bar, "a");
    a->Style().Width = Length::Px(900);
    auto b = Add(bar, "b");
    b->Style().Width = Length::Px(300);
    auto fixed = Add(bar, "fixed");
    fixed->Style().Width = Length::Px(100);
    // Without shrinking this one keeps its 100 px, so a and b must give up the whole overflow: 900
    // - 225 = 675 and 300 - 75 = 225.
    fixed->Style().FlexShrink = 0;

    document->UpdateLayout();
    // 300 too many, shared 3:1 between a and b.
    EXPECT_FLOAT_EQ(a->LayoutRect().Width, 675);
    EXPECT_FLOAT_EQ(b->LayoutRect().Width, 225);
    EXPECT_FLOAT_EQ(fixed->LayoutRect().Width, 100);
    EXPECT_FLOAT_EQ(fixed->LayoutRect().X, 900);
}

TEST_F(LayoutPassTest, AbsoluteChildrenArePlacedByTheirOffsetsAndTakeNoSpace)
{
    auto first = Add(root, "first");
    first->Style().Height = Length::Px(100);
    auto layer = Add(root, "layer");
    layer->Style().Position = PositionStyle::Absolute;
    layer->Style().Width = Length::Percent(100);
    layer->Style().Height = Length::Percent(100);
    auto corner = Add(root, "corner");
    corner->Style().Position = PositionStyle::Absolute;
    corner->Style().Right = Length::Px(10);
    corner->Style().Bottom = Length::Percent(5);
    corner->Style().Width = Length::Px(50);
    corner->Style().Height = Length::Px(60);
    auto stretched = Add(root, "stretched");
    stretched->Style().Position = PositionStyle::Absolute;
    stretched->Style().Left = Length::Px(100);
    stretched->Style().Right = Length::Px(200);
    stretched->Style().Top = Length::Px(5);
    stretched->Style().Height = Length::Px(10);
    auto second = Add(root, "second");
    second->Style().Height = Length::Px(100);
    second->Style().Top = Length::Px(7);

    document->UpdateLayout();
    EXPECT_EQ(layer->LayoutRect(), (Rect { 0, 0, 1000, 2000 }));
    // Measured from the far edges: x is 1000 - 10 - 50 = 940, and y is 2000 - 100 - 60 = 1840,
    // with the bottom offset as 5% of 2000.
    EXPECT_EQ(corner->LayoutRect(), (Rect { 940, 1840, 50, 60 }));
    // Both side offsets are set and the width is not, so the width is what remains between them:
    // 1000 - 100 - 200 = 700.
    EXPECT_EQ(stretched->LayoutRect(), (Rect { 100, 5, 700, 10 }));
    // Relative offsets move an element from its stacked place.
    EXPECT_EQ(second->LayoutRect(), (Rect { 0, 107, 1000, 100 }));
}

TEST_F(LayoutPassTest, DisplayNoneTakesNoSpaceAndEmptiesItsSubtree)
{
    auto hidden = Add(root, "hidden");
    hidden->Style().Height = Length::Px(300);
    // The child has a height of its own, so its empty rectangle further down must come from the
    // hidden parent.
    auto inside = Add(hidden, "inside");
    inside->Style().Height = Length::Px(50);
    auto next = Add(root, "next");
    next->Style().Height = Length::Px(100);
    document->UpdateLayout();
    EXPECT_EQ(next->LayoutRect().Y, 300);

    hidden->Style().Display = DisplayStyle::None;
    document->UpdateLayout();
    EXPECT_EQ(hidden->LayoutRect(), Rect {});
    EXPECT_EQ(inside->LayoutRect(), Rect {});
    EXPECT_EQ(next->LayoutRect().Y, 0);
}

TEST_F(LayoutPassTest, GeometryChangedFiresOnceAfterTheWholePassOnlyForChangedElements)
{
    auto a = Add(root, "a");
    a->Style().Height = Length::Px(100);
    auto b = Add(root, "b");
    b->Style().Height = Length::Px(100);
    std::vector<std::string> events;
    std::vector<Rect> rects;
    // The callbacks capture this by reference, so the second pass can expect another value without
    // registering them again.
    float expectedLastY = 100;
    for (const auto& element : { root, a, b }) {
        // Captures the address of the element's name and not a copy, because the root gets its
        // name after this loop. The element must outlive the callback's use of it, which holds
        // here as the fixture and the test own all three.
        element->RegisterCallback<GeometryChangedEvent>([&, name = &element->Name()](GeometryChangedEvent& e) {
            events.push_back(*name);
            rects.push_back(e.OldRect());
            rects.push_back(e.NewRect());
            // Every rectangle is in place when the first event arrives.
            EXPECT_EQ(b->LayoutRect().Y, expectedLastY);
        });
    }
    root->SetName("root");

    document->UpdateLayout();
    EXPECT_EQ(events, (std::vector<std::string> { "root", "a", "b" }));
    // Every event adds two rectangles, old then new, so indices 2 and 3 belong to the second
    // event, the one for a.
    EXPECT_EQ(rects[2], Rect {});
    EXPECT_EQ(rects[3], (Rect { 0, 0, 1000, 100 }));
    EXPECT_TRUE(a->IsRepaintPending());

    events.clear();
    // Nothing has changed since the last pass, so no rectangle differs and no event is raised.
    document->UpdateLayout();
    EXPECT_TRUE(events.empty());

    a->Style().Height = Length::Px(150);
    expectedLastY = 150;
    document->UpdateLayout();
    // The taller a pushes b down from 100 to 150, so both report a change. The root keeps its
    // rectangle and stays silent.
    EXPECT_EQ(events, (std::vector<std::string> { "a", "b" }));
}

TEST_F(LayoutPassTest, PaddingAndBordersInsetTheChildrenAndAbsolutesSitInThePaddingBox)
{
    auto box = Add(root, "box");
    // The four padding values go top, right, bottom, left, and the border adds 4 px on each side:
    // the content starts at x 4 + 40 = 44 and y 4 + 10 = 14.
    SetStyle(*box, "height: 600px; padding: 10px 20px 30px 40px; border-width: 4px");
    auto first = Add(box, "first");
    SetStyle(*first, "height: 100px; width: 50%");
    auto grow = Add(box, "grow");
    SetStyle(*grow, "flex-grow: 1");
    auto pinned = Add(box, "pinned");
    SetStyle(*pinned, "position: absolute; left: 0; bottom: 0; width: 10px; height: 10px");

    // Auto height: the content's, plus padding and border.
    auto wrapper = Add(root, "wrapper");
    SetStyle(*wrapper, "padding: 16px; border-bottom-width: 2px");
    auto inner = Add(wrapper, "inner");
    SetStyle(*inner, "height: 50px");

    document->UpdateLayout();
    // Content box: x 44..976 (932 wide), y 14..566 (552 high).
    EXPECT_EQ(first->LayoutRect(), (Rect { 44, 14, 466, 100 }));
    // The room left under the first child is 552 - 100 = 452, starting at y 14 + 100 = 114.
    EXPECT_EQ(grow->LayoutRect(), (Rect { 44, 114, 932, 452 }));
    // An absolute child ignores the padding but not the border: x is 4, and y is 600 - 4 - 10 =
    // 586.
    EXPECT_EQ(pinned->LayoutRect(), (Rect { 4, 586, 10, 10 }));
    // The height is 50 for the child, 16 + 16 of padding and 2 for the bottom border, 84 in all.
    EXPECT_EQ(wrapper->LayoutRect(), (Rect { 0, 600, 1000, 84 }));
    EXPECT_EQ(inner->LayoutRect(), (Rect { 16, 16, 968, 50 }));
}

TEST_F(LayoutPassTest, MinAndMaxSizesBoundFixedGrownAndContentSizes)
{
    struct Case {
        std::string Style;
        Rect Expected;
    };
    // In the second case min-width is 10% of the root's 1000 px, so 100 wins over the width of 50.
    // In the third the element would grow to 2000 but stops at 250.
    const std::vector<Case> cases {
        { "height: 100px; max-width: 300px", { 0, 0, 300, 100 } },
        { "height: 100px; width: 50px; min-width: 10%", { 0, 0, 100, 100 } },
        { "flex-grow: 1; max-height: 250px", { 0, 0, 1000, 250 } },
        { "min-height: 120px", { 0, 0, 1000, 120 } },
        // Min wins over max where they disagree.
        { "height: 100px; min-width: 400px; max-width: 200px", { 0, 0, 400, 100 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        // Empties the root for the next case; a leftover element would push the new one down.
        root->Clear();
        auto element = Add(root, "element");
        SetStyle(*element, c.Style);
        document->UpdateLayout();
        EXPECT_EQ(element->LayoutRect(), c.Expected);
    }
}

TEST_F(LayoutPassTest, JustifyContentSharesTheFreeRoomAndAlignPlacesAcross)
{
    struct Case {
        std::string Justify;
        float FirstX;
        float SecondX;
    };
    // The children take 300 of 1000 px, which leaves 700 free. Centring puts half of it, 350, in
    // front of them, and space-between puts all of it between them, so b starts at 100 + 700 =
    // 800.
    for (const Case& c : { Case { "flex-start", 0, 100 }, Case { "center", 350, 450 }, Case { "flex-end", 700, 800 },
             Case { "space-between", 0, 800 } }) {
        SCOPED_TRACE(c.Justify);
        root->Clear();
        auto bar = Add(root, "bar");
        SetStyle(*bar, "flex-direction: row; height: 300px; align-items: center; justify-content: " + c.Justify);
        auto a = Add(bar, "a");
        SetStyle(*a, "width: 100px; height: 100px");
        auto b = Add(bar, "b");
        SetStyle(*b, "width: 200px; height: 60px; align-self: flex-end");
        document->UpdateLayout();
        EXPECT_EQ(a->LayoutRect(), (Rect { c.FirstX, 100, 100, 100 }));
        // Across the bar, a is centred at (300 - 100) / 2 = 100, while b's own align-self places
        // it at the end, at 300 - 60 = 240.
        EXPECT_EQ(b->LayoutRect(), (Rect { c.SecondX, 240, 200, 60 }));
    }

    // Across a column, a child that does not stretch is as wide as its content.
    root->Clear();
    auto column = Add(root, "column");
    SetStyle(*column, "align-items: center");
    auto child = Add(column, "child");
    auto grandchild = Add(child, "grandchild");
    SetStyle(*grandchild, "width: 240px; height: 40px; margin: 0 8px");
    auto stretched = Add(column, "stretched");
    SetStyle(*stretched, "align-self: stretch; height: 10px");
    document->UpdateLayout();
    // The width is 240 plus two margins of 8, so 256, and centring puts it at (1000 - 256) / 2 =
    // 372.
    EXPECT_EQ(child->LayoutRect(), (Rect { 372, 0, 256, 40 }));
    // align-self wins over the column's align-items, so this child takes the full width below the
    // 40 px high one.
    EXPECT_EQ(stretched->LayoutRect(), (Rect { 0, 40, 1000, 10 }));
}

TEST_F(LayoutPassTest, AnElementSizedByItsContentGrowsToItsText)
{
    using Platform::Screen::TextLayout;
    const std::string story = "The mill ground corn for the village for two hundred years, until the river was turned aside in 1903.";
    // Repeats the paragraph's font size and line height, since Measure must work with the same
    // values as the layout pass to give a comparable height.
    InlineStyle body;
    body.FontSize = 40;
    body.LineHeight = 1.4f;

    // Across a column it stretches and wraps at the width it is given; its height follows.
    auto paragraph = AddText<Label>(root, "paragraph", story, "font-size: 40px; line-height: 1.4; padding: 24px");
    // Along a row it is as wide as its text, on one line when it fits.
    auto bar = Add(root, "bar");
    // The font size is set on the bar alone. The pill has none in its own style, so the widths
    // expected below also show that it takes over the 40 px from its parent.
    SetStyle(*bar, "flex-direction: row; align-items: flex-start; font-size: 40px");
    auto pill = AddText<Button>(bar, "pill", "Scan a plaque", "padding: 16px 48px; border-width: 2px");
    // An absolute text box without a width grows to its text, up to the room from its offset.
    auto toast = AddText<Label>(root, "toast", "Successfully saved screenshot", "position: absolute; left: 100px; top: 0; font-size: 40px");
    auto longToast = AddText<Label>(root, "longToast", story, "position: absolute; left: 100px; right: 100px; top: 0; font-size: 40px");
    // A fixed size wins over the text.
    auto fixed = AddText<Label>(root, "fixed", story, "height: 50px; font-size: 40px");
    document->UpdateLayout();

    // The padding of 24 px on both sides leaves 952 px for the text to wrap in, and the same 48 px
    // are added to the height afterwards.
    const Vector2 wrapped = TextLayout::Measure(story, body, 1000.0f - 48);
    EXPECT_EQ(paragraph->LayoutRect(), (Rect { 0, 0, 1000, wrapped.Y + 48 }));
    // A line is 40 * 1.4 = 56 px high, so this makes sure that the text really wrapped onto at
    // least two lines, with 1 px of tolerance.
    EXPECT_GT(wrapped.Y, 2 * 56 - 1);

    InlineStyle label;
    label.FontSize = 40;
    const Vector2 line = TextLayout::Measure("Scan a plaque", label, std::nullopt);
    // Padding and border add 2 * (48 + 2) = 100 to the width and 2 * (16 + 2) = 36 to the height
    // of the single line.
    EXPECT_EQ(pill->LayoutRect(), (Rect { 0, 0, line.X + 100, line.Y + 36 }));
    EXPECT_EQ(bar->LayoutRect().Height, line.Y + 36);

    const Vector2 message = TextLayout::Measure("Successfully saved screenshot", label, std::nullopt);
    EXPECT_EQ(toast->LayoutRect(), (Rect { 100, 0, message.X, message.Y }));
    // Offsets of 100 px on both sides leave 800 px, and the height is that of the story wrapped at
    // this width.
    EXPECT_EQ(longToast->LayoutRect().Width, 800);
    EXPECT_EQ(longToast->LayoutRect().Height, TextLayout::Measure(story, label, 800.0f).Y);
    EXPECT_EQ(fixed->LayoutRect().Height, 50);

    // A longer text is laid out again at the next pass.
    pill->SetText("Scan another plaque");
    document->UpdateLayout();
    // Padding and border are unchanged, so the same 100 px come on top of the new text's width.
    EXPECT_EQ(pill->LayoutRect().Width, TextLayout::Measure("Scan another plaque", label, std::nullopt).X + 100);
}

TEST_F(LayoutPassTest, StyleSheetRulesTakePartInTheLayout)
{
    // The second rule is for the child, so the test needs both to take effect: the bar gets its
    // height and padding, and the item fills what is left.
    root->AddStyleSheet(StyleSheet::Parse("Layout.css", ".bar { height: 224px; padding: 0 48px } .bar__item { flex-grow: 1 }"));
    auto bar = Add(root, "bar");
    bar->AddClass("bar");
    auto item = Add(bar, "item");
    item->AddClass("bar__item");
    document->UpdateLayout();
    EXPECT_EQ(bar->LayoutRect(), (Rect { 0, 0, 1000, 224 }));
    // The side padding leaves 1000 - 2 * 48 = 904 px of width. The bar stacks downwards, so
    // growing gives the item the whole height of 224.
    EXPECT_EQ(item->LayoutRect(), (Rect { 48, 0, 904, 224 }));
}

} // namespace
