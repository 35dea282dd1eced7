/*
 * Checks how click, pointer and geometry events travel through an element tree, and how a document
 * turns pointer input into events. The dispatch tests send a ClickEvent straight to an element,
 * while the pointer tests go through the document's Pick and SendPointer calls, which work on laid
 * out rectangles and so need UpdateLayout after a change of size or place. Callbacks append to
 * vectors that the tests compare as whole sequences, so a missing, extra or misplaced call fails
 * alike. Tests that send several events in a row clear the log or start a new event between them
 * where earlier results would mix in.
 */
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/GeometryChangedEvent.h"
#include "Platform/UI/PointerCancelEvent.h"
#include "Platform/UI/PointerDownEvent.h"
#include "Platform/UI/PointerMoveEvent.h"
#include "Platform/UI/PointerUpEvent.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

// root > middle > leaf, each logging its callbacks of both phases.
class DispatchTest : public ::testing::Test {
protected:
    // The names must be set before Log runs, because Log copies the element's name into the
    // callback when it registers it.
    void SetUp() override
    {
        root->SetName("root");
        middle->SetName("middle");
        leaf->SetName("leaf");
        root->Add(middle);
        middle->Add(leaf);
        for (const auto& element : { root, middle, leaf }) {
            Log(element, TrickleDown::TrickleDown, "down");
            Log(element, TrickleDown::NoTrickleDown, "up");
        }
    }

    // Registers one click callback for the given phase that writes "name:tag" to calls. The name
    // and tag are copied, but stopAt is read through this at each dispatch, so a test can change
    // the stopping element between sends without registering again.
    void Log(const std::shared_ptr<Element>& element, TrickleDown phase, const std::string& tag)
    {
        element->RegisterCallback<ClickEvent>(
            [this, name = element->Name(), tag](ClickEvent& event) {
                calls.push_back(name + ":" + tag);
                if (name == stopAt) {
                    event.StopPropagation();
                }
            },
            phase);
    }

    std::shared_ptr<Element> root = Element::Create();
    std::shared_ptr<Element> middle = Element::Create();
    std::shared_ptr<Element> leaf = Element::Create();
    std::vector<std::string> calls;
    std::string stopAt;
};

TEST_F(DispatchTest, TrickleDownThenTargetThenBubble)
{
    ClickEvent click;
    leaf->SendEvent(click);
    // Three elements with two callbacks each give six calls: the way down to the leaf first, then
    // the way back up.
    EXPECT_EQ(calls, (std::vector<std::string> { "root:down", "middle:down", "leaf:down", "leaf:up", "middle:up", "root:up" }));
    // The target is still readable after the dispatch has ended, unlike the current target, which
    // is null by then.
    EXPECT_EQ(click.Target(), leaf);
}

TEST_F(DispatchTest, StopPropagationEndsAfterTheCurrentElement)
{
    struct Case {
        std::string StopAt;
        std::vector<std::string> Expected;
    };
    // With "middle" as the stop, root:down and middle:down run, the stop takes effect there, and
    // neither the leaf nor any of the "up" callbacks is reached.
    const Case cases[] {
        { "root", { "root:down" } },
        { "middle", { "root:down", "middle:down" } },
        // At the target both of its phases run before the stop takes effect.
        { "leaf", { "root:down", "middle:down", "leaf:down", "leaf:up" } },
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so the log is emptied for each; the event is also new each
        // time, so a stop from the case before cannot carry over.
        calls.clear();
        stopAt = c.StopAt;
        ClickEvent click;
        leaf->SendEvent(click);
        EXPECT_EQ(calls, c.Expected) << "stop at " << c.StopAt;
    }
}

TEST_F(DispatchTest, CallbacksSeeTargetCurrentTargetAndPhase)
{
    std::vector<PropagationPhase> phases;
    std::vector<std::shared_ptr<Element>> targets;
    // Registered without a phase argument, this callback runs both when a click bubbles up from
    // the leaf and when middle is itself the target.
    middle->RegisterCallback<ClickEvent>([&](ClickEvent& event) {
        EXPECT_EQ(event.CurrentTarget(), middle);
        targets.push_back(event.Target());
        phases.push_back(event.Phase());
    });
    ClickEvent click;
    // The same event object is sent twice. The first send passes middle while bubbling, the second
    // has middle as its target, which gives the two phases and the two targets expected below.
    leaf->SendEvent(click);
    middle->SendEvent(click);
    EXPECT_EQ(phases, (std::vector<PropagationPhase> { PropagationPhase::BubbleUp, PropagationPhase::AtTarget }));
    EXPECT_EQ(targets, (std::vector<std::shared_ptr<Element>> { leaf, middle }));
    EXPECT_EQ(click.CurrentTarget(), nullptr);
}

TEST(EventRegistration, UnregisterRemovesExactlyThatCallbackAndOnlyMatchingTypesRun)
{
    auto element = Element::Create();
    std::vector<std::string> calls;
    // The returned token stands for this one registration, which is how two callbacks of the same
    // event type on one element are told apart.
    auto first = element->RegisterCallback<ClickEvent>([&](ClickEvent&) { calls.push_back("first"); });
    element->RegisterCallback<ClickEvent>([&](ClickEvent&) { calls.push_back("second"); });
    element->RegisterCallback<PointerDownEvent>([&](PointerDownEvent&) { calls.push_back("down"); });

    EXPECT_TRUE(element->UnregisterCallback(first));
    // The token is used up by the first removal. A second try reports false and leaves the other
    // click callback in place.
    EXPECT_FALSE(element->UnregisterCallback(first));
    ClickEvent click;
    element->SendEvent(click);
    EXPECT_EQ(calls, (std::vector<std::string> { "second" }));
}

TEST(EventRegistration, ACallbackRemovedDuringDispatchDoesNotRun)
{
    auto element = Element::Create();
    std::vector<std::string> calls;
    // Declared ahead of the first callback, which captures it by reference. It is filled after
    // that callback is registered but before the click is sent, so the callback reads the finished
    // token.
    CallbackToken second;
    // Callbacks of one element run in the order they were registered, so this one removes the
    // other while that one is still waiting its turn in the same dispatch.
    element->RegisterCallback<ClickEvent>([&](ClickEvent&) {
        calls.push_back("first");
        element->UnregisterCallback(second);
    });
    second = element->RegisterCallback<ClickEvent>([&](ClickEvent&) { calls.push_back("second"); });
    ClickEvent click;
    element->SendEvent(click);
    EXPECT_EQ(calls, (std::vector<std::string> { "first" }));
}

TEST(EventRegistration, GeometryChangedReachesOnlyItsElement)
{
    auto parent = Element::Create();
    auto child = Element::Create();
    parent->Add(child);
    int parentCalls = 0;
    std::vector<Rect> seen;
    // The parent listens in both phases, so an event that trickled down past it or bubbled up to
    // it would be counted either way.
    parent->RegisterCallback<GeometryChangedEvent>([&](GeometryChangedEvent&) { ++parentCalls; }, TrickleDown::TrickleDown);
    parent->RegisterCallback<GeometryChangedEvent>([&](GeometryChangedEvent&) { ++parentCalls; });
    child->RegisterCallback<GeometryChangedEvent>([&](GeometryChangedEvent& event) {
        seen.push_back(event.OldRect());
        seen.push_back(event.NewRect());
    });
    // The first call changes the rectangle from the default one and raises one event; the second
    // sets an equal rectangle and raises none. That is why seen holds just one old and one new
    // rectangle.
    child->SetLayoutRect({ 1, 2, 3, 4 });
    child->SetLayoutRect({ 1, 2, 3, 4 });
    EXPECT_EQ(parentCalls, 0);
    EXPECT_EQ(seen, (std::vector<Rect> { Rect {}, Rect { 1, 2, 3, 4 } }));
}

// A panel with two side-by-side buttons inside a container that ignores the pointer.
class PointerTest : public ::testing::Test {
protected:
    // The row is 100 px high, so left covers x 0 to 100 and right x 100 to 200 of a 400 by 400
    // document. The layout pass at this point gives the elements the rectangles that the tests
    // pick against.
    void SetUp() override
    {
        container->SetPickingMode(PickingMode::Ignore);
        container->Style().FlexDirection = FlexDirectionStyle::Row;
        container->Style().Height = Length::Px(100);
        left->Style().Width = Length::Px(100);
        right->Style().Width = Length::Px(100);
        container->Add(left);
        container->Add(right);
        document->Root()->Add(container);
        document->UpdateLayout();
        for (const auto& element : { left, right }) {
            // The elements get their names after this loop, so the callbacks' name is worked out
            // by comparing pointers. The click callback reads the target's name when it runs, and
            // by then both are set.
            const std::string name = element == left ? "left" : "right";
            element->RegisterCallback<PointerDownEvent>([this, name](PointerDownEvent& e) { Record(name + ":down", e.Position()); });
            element->RegisterCallback<PointerMoveEvent>([this, name](PointerMoveEvent& e) { Record(name + ":move", e.Position()); });
            element->RegisterCallback<PointerUpEvent>([this, name](PointerUpEvent& e) { Record(name + ":up", e.Position()); });
            element->RegisterCallback<PointerCancelEvent>([this, name](PointerCancelEvent& e) { Record(name + ":cancel", e.Position()); });
            // A click adds to calls but not to positions, so after a click the two vectors no
            // longer share indices.
            element->RegisterCallback<ClickEvent>([this, name](ClickEvent& e) {
                EXPECT_EQ(e.Target()->Name(), name);
                calls.push_back(name + ":click");
            });
        }
        left->SetName("left");
        right->SetName("right");
    }

    // Keeps call and position in step for the four pointer events, so that a test can look up
    // where a given call happened.
    void Record(const std::string& call, Vector2 position)
    {
        calls.push_back(call);
        positions.push_back(position);
    }

    std::shared_ptr<UIDocument> document = UIDocument::Create({ 400, 400 });
    std::shared_ptr<Element> container = Element::Create();
    std::shared_ptr<Element> left = Element::Create();
    std::shared_ptr<Element> right = Element::Create();
    std::vector<std::string> calls;
    std::vector<Vector2> positions;
};

TEST_F(PointerTest, PicksTheTopmostElementThatTakesThePointer)
{
    EXPECT_EQ(document->Pick({ 50, 50 }), left);
    EXPECT_EQ(document->Pick({ 150, 50 }), right);
    // The container ignores the pointer, so the root takes what no child takes.
    EXPECT_EQ(document->Pick({ 250, 50 }), document->Root());
    // The document is 400 px wide, so x 500 is outside the root too and nothing is picked.
    EXPECT_EQ(document->Pick({ 500, 50 }), nullptr);

    auto overlay = Element::Create();
    overlay->Style().Position = PositionStyle::Absolute;
    overlay->Style().Width = Length::Percent(100);
    overlay->Style().Height = Length::Percent(100);
    // Added after the container, the overlay lies on top of it, and at 100% both ways it covers
    // the whole root.
    document->Root()->Add(overlay);
    document->UpdateLayout();
    EXPECT_EQ(document->Pick({ 50, 50 }), overlay);
    // The picking mode counts at the very next pick; it moves nothing, so no layout pass is
    // needed.
    overlay->SetPickingMode(PickingMode::Ignore);
    EXPECT_EQ(document->Pick({ 50, 50 }), left);
    // Hidden elements take no pointer; the right one moves into the free place.
    left->Style().Display = DisplayStyle::None;
    // Taking an element out of the layout moves its siblings, so the right button reaches x 0 to
    // 100 only after this pass. Visibility, changed further down, keeps the place and works
    // without one.
    document->UpdateLayout();
    EXPECT_EQ(document->Pick({ 50, 50 }), right);
    EXPECT_EQ(document->Pick({ 150, 50 }), document->Root());
    right->Style().Visibility = VisibilityStyle::Hidden;
    EXPECT_EQ(document->Pick({ 50, 50 }), document->Root());
}

TEST_F(PointerTest, PicksWhereATranslatedElementIsDrawn)
{
    // 200% of a height of 100 px is 200 px, so the button is drawn at y 200 to 300. It is hit at y
    // 250 and no longer at y 50, without a new layout pass.
    left->Style().Translate = Translation { Length::Px(0), Length::Percent(200), 0 };
    EXPECT_EQ(document->Pick({ 50, 250 }), left);
    EXPECT_EQ(document->Pick({ 50, 50 }), document->Root());
}

// The container clips to its box inside the borders: the right button sticks out of it and takes
// the pointer only where it is drawn.
TEST_F(PointerTest, AParentWithOverflowHiddenClipsItsChildrenForThePointer)
{
    // Two 100 px buttons need 200 px in a container of 150. With no shrinking they keep their
    // widths and right reaches from 100 to 200; otherwise each would give up 25 px and nothing
    // would stick out.
    container->Style().Width = Length::Px(150);
    container->Style().FlexShrink = 0.0f;
    left->Style().FlexShrink = 0.0f;
    right->Style().FlexShrink = 0.0f;
    document->UpdateLayout();
    // The picks below mean something only if right really ends at 200, so the test stops here if
    // it does not.
    ASSERT_EQ(right->WorldBound().X + right->WorldBound().Width, 200.0f);
    EXPECT_EQ(document->Pick({ 175, 50 }), right) << "visible overflow takes the pointer";

    container->Style().Overflow = OverflowStyle::Hidden;
    // The clip edge is at x 150: right is hit at 125, inside it, and missed at 175, outside it,
    // where the root takes the pointer.
    EXPECT_EQ(document->Pick({ 125, 50 }), right);
    EXPECT_EQ(document->Pick({ 175, 50 }), document->Root());
    // The right border moves the clip edge from 150 to 120, so x 125 now misses. The top border of
    // 10 px does the same for y 5, while y 15 is still inside. Pick sees the borders without
    // another layout pass.
    container->Style().BorderTopWidth = 10.0f;
    container->Style().BorderRightWidth = 30.0f;
    EXPECT_EQ(document->Pick({ 125, 50 }), document->Root());
    EXPECT_EQ(document->Pick({ 50, 5 }), document->Root());
    EXPECT_EQ(document->Pick({ 50, 15 }), left);

    // Nothing of a collapsed clipping parent takes the pointer; a click there reaches what is below.
    container->Style().Width = Length::Px(0);
    // With the borders gone and the width at 0 the clip box has no area, so left is not hit at x
    // 50 even though it overflows the container.
    container->Style().BorderTopWidth.reset();
    container->Style().BorderRightWidth.reset();
    document->UpdateLayout();
    EXPECT_EQ(document->Pick({ 50, 50 }), document->Root());
    // Press and release both land on the root, so neither button logs a call.
    document->SendPointerDown(1, { 50, 50 });
    document->SendPointerUp(1, { 50, 50 });
    EXPECT_TRUE(calls.empty());
}

// What a style sheet hides or clips is neither painted nor picked there.
TEST_F(PointerTest, StylesFromASheetHideAndClipForThePointer)
{
    container->Style().Width = Length::Px(150);
    container->Style().FlexShrink = 0.0f;
    left->Style().FlexShrink = 0.0f;
    right->Style().FlexShrink = 0.0f;
    document->UpdateLayout();
    // Shows that the overflow takes the pointer before the sheet is there, so the miss at the same
    // point below must come from the clip rule.
    ASSERT_EQ(document->Pick({ 175, 50 }), right);

    document->Root()->AddStyleSheet(StyleSheet::Parse("Pointer.css", ".clip { overflow: hidden } .gone { display: none }"));
    // A class that brings in overflow works at the next pick. The display rule used later changes
    // places, so it needs a layout pass first.
    container->AddClass("clip");
    EXPECT_EQ(document->Pick({ 125, 50 }), right);
    EXPECT_EQ(document->Pick({ 175, 50 }), document->Root());

    left->AddClass("gone");
    document->UpdateLayout();
    EXPECT_EQ(document->Pick({ 50, 50 }), right) << "the right one moves into the free place";
}

TEST_F(PointerTest, PressAndReleaseOnTheSameElementClicks)
{
    document->SendPointerDown(1, { 50, 50 });
    // The release is 10 px away in both directions but still on left, so it counts as a click. The
    // up event arrives before the click.
    document->SendPointerUp(1, { 60, 40 });
    EXPECT_EQ(calls, (std::vector<std::string> { "left:down", "left:up", "left:click" }));
    EXPECT_EQ(positions, (std::vector<Vector2> { { 50, 50 }, { 60, 40 } }));

    calls.clear();
    document->SendPointerDown(1, { 50, 50 });
    // The up event goes to the element now under the pointer. It is not the one that was pressed,
    // so neither button gets a click.
    document->SendPointerUp(1, { 150, 50 });
    EXPECT_EQ(calls, (std::vector<std::string> { "left:down", "right:up" }));

    calls.clear();
    document->SendPointerDown(1, { 50, 50 });
    // A cancel ends the press. The up event that follows is still delivered, but it finds no press
    // to complete and makes no click.
    document->SendPointerCancel(1, { 50, 50 });
    document->SendPointerUp(1, { 50, 50 });
    EXPECT_EQ(calls, (std::vector<std::string> { "left:down", "left:cancel", "left:up" }));
}

TEST_F(PointerTest, CapturedPointerGoesToTheCapturingElementUntilReleased)
{
    // Registered after the fixture's own down callback, so "left:down" is logged first and the
    // capture is taken during the same dispatch.
    left->RegisterCallback<PointerDownEvent>([this](PointerDownEvent& e) { left->CapturePointer(e.PointerId()); });
    document->SendPointerDown(7, { 50, 50 });
    EXPECT_TRUE(left->HasPointerCapture(7));
    EXPECT_FALSE(left->HasPointerCapture(8));
    EXPECT_FALSE(right->HasPointerCapture(7));

    // Both moves are over right. Pointer 7 is held by left and goes there, while pointer 8 is not
    // captured and goes to right, so capture is kept per pointer id.
    document->SendPointerMove(7, { 150, 50 });
    document->SendPointerMove(8, { 150, 50 });
    // Only the holder can release.
    right->ReleasePointer(7);
    // Still goes to left, since right held nothing to release. After left lets go, the move at x
    // 170 goes to right again.
    document->SendPointerMove(7, { 160, 50 });
    left->ReleasePointer(7);
    document->SendPointerMove(7, { 170, 50 });
    EXPECT_EQ(calls, (std::vector<std::string> { "left:down", "left:move", "right:move", "left:move", "right:move" }));
    // A captured move keeps the position it was sent with, although that lies outside the
    // capturing element.
    EXPECT_EQ(positions[1], (Vector2 { 150, 50 }));
}

TEST_F(PointerTest, CaptureEndsWithUpCancelOrLeavingTheDocument)
{
    // Capturing needs no press beforehand. The up at x 150 is over right but is logged by left, so
    // the event is delivered to the holder and the capture ends with it; with no press there is no
    // click.
    left->CapturePointer(1);
    document->SendPointerUp(1, { 150, 50 });
    EXPECT_FALSE(left->HasPointerCapture(1));

    left->CapturePointer(2);
    document->SendPointerCancel(2, { 150, 50 });
    EXPECT_FALSE(left->HasPointerCapture(2));

    left->CapturePointer(3);
    // Removing an ancestor is enough to end the capture, as left leaves the document along with
    // the container.
    container->RemoveFromHierarchy();
    EXPECT_FALSE(left->HasPointerCapture(3));
    EXPECT_EQ(document->PointerCaptureElement(3), nullptr);
    document->Root()->Add(container);
    // Capture is not restored by coming back.
    EXPECT_FALSE(left->HasPointerCapture(3));
    // Two entries for three captures: losing the capture by leaving the document sends no cancel
    // event.
    EXPECT_EQ(calls, (std::vector<std::string> { "left:up", "left:cancel" }));

    // An element outside every document cannot capture.
    auto loose = Element::Create();
    loose->CapturePointer(4);
    EXPECT_FALSE(loose->HasPointerCapture(4));
}

TEST_F(PointerTest, StopPropagationOnPointerDownKeepsItFromAncestors)
{
    int rootDowns = 0;
    document->Root()->RegisterCallback<PointerDownEvent>([&](PointerDownEvent&) { ++rootDowns; });
    document->SendPointerDown(1, { 150, 50 });
    EXPECT_EQ(rootDowns, 1);
    // Added after the first press, so the first one bubbles to the root and is counted, and the
    // second is stopped at right and leaves the count at 1.
    right->RegisterCallback<PointerDownEvent>([](PointerDownEvent& e) { e.StopPropagation(); });
    document->SendPointerDown(1, { 150, 50 });
    EXPECT_EQ(rootDowns, 1);
}

} // namespace
