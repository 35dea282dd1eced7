#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/UIDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

class LayoutPassTest : public ::testing::Test {
protected:
    std::shared_ptr<Element> Add(const std::shared_ptr<Element>& parent, const std::string& name)
    {
        auto element = Element::Create();
        element->SetName(name);
        parent->Add(element);
        return element;
    }

    std::shared_ptr<UIDocument> document = UIDocument::Create({ 1000, 2000 });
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
    EXPECT_EQ(body->LayoutRect(), (Rect { 0, 200, 1000, 1600 }));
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
    EXPECT_EQ(b->LayoutRect(), (Rect { 300, 0, 150, 100 }));
    EXPECT_EQ(inner->LayoutRect(), (Rect { 0, 0, 120, 0 }));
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
    EXPECT_EQ(corner->LayoutRect(), (Rect { 940, 1840, 50, 60 }));
    EXPECT_EQ(stretched->LayoutRect(), (Rect { 100, 5, 700, 10 }));
    // Relative offsets move an element from its stacked place.
    EXPECT_EQ(second->LayoutRect(), (Rect { 0, 107, 1000, 100 }));
}

TEST_F(LayoutPassTest, DisplayNoneTakesNoSpaceAndEmptiesItsSubtree)
{
    auto hidden = Add(root, "hidden");
    hidden->Style().Height = Length::Px(300);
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
    float expectedLastY = 100;
    for (const auto& element : { root, a, b }) {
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
    EXPECT_EQ(rects[2], Rect {});
    EXPECT_EQ(rects[3], (Rect { 0, 0, 1000, 100 }));
    EXPECT_TRUE(a->IsRepaintPending());

    events.clear();
    document->UpdateLayout();
    EXPECT_TRUE(events.empty());

    a->Style().Height = Length::Px(150);
    expectedLastY = 150;
    document->UpdateLayout();
    EXPECT_EQ(events, (std::vector<std::string> { "a", "b" }));
}

} // namespace
