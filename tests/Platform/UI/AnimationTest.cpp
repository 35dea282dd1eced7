/*
 * Drives animations of a float on a UI element and checks which values reach the setter, when
 * completion fires and what ends an animation early. One fixture advances them by calling
 * Animations::Update itself with chosen steps. The other lets the frame loop do it through a
 * UIFrameHook, to check how the moment of starting within a frame decides the first value. An
 * animation keeps running only while its element is in a document, so both fixtures put theirs
 * under the document root before a test starts.
 */
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/MainThread.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIFrameHook.h"
#include "Platform/UI/UIDocument.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

using namespace Platform::UI;

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { document->Root()->Add(element); }

    // Animates the fixture's element and appends each value to the shared `values`, so two
    // recordings in one test land in the same list. The setter also checks that it is handed the
    // very element the animation was started on.
    std::shared_ptr<ValueAnimation> Record(float from, float to, int durationMs)
    {
        return Animations::Start(element, from, to, durationMs, [this](Element& target, float value) {
            EXPECT_EQ(&target, element.get());
            values.push_back(value);
        });
    }

    std::shared_ptr<UIDocument> document = UIDocument::Create({ 1080, 2340 });
    std::shared_ptr<Element> element = Element::Create();
    std::vector<float> values;
};

TEST_F(AnimationTest, EasedValuesAtExactTimesAndTheEndValueLast)
{
    struct Case {
        EasingMode Easing;
        float At25;
        float At50;
    };
    // From 10 to 30: value = 10 + 20 * eased(p).
    const Case cases[] {
        { EasingMode::Linear, 15.0f, 20.0f },
        // (p - 1)^3 + 1: 0.578125 at 0.25, 0.875 at 0.5.
        { EasingMode::OutCubic, 10.0f + 20.0f * 0.578125f, 10.0f + 20.0f * 0.875f },
        // sqrt(1 - (p - 1)^2): sqrt(0.4375) at 0.25, sqrt(0.75) at 0.5.
        { EasingMode::OutCirc, 10.0f + 20.0f * std::sqrt(0.4375f), 10.0f + 20.0f * std::sqrt(0.75f) },
    };
    for (const Case& c : cases) {
        // The list is shared by the three cases and would otherwise still hold the previous
        // curve's values.
        values.clear();
        int completed = 0;
        auto animation = Record(10, 30, 1000);
        animation->SetEasing(c.Easing);
        animation->OnCompleted.Subscribe([&] { ++completed; });

        Animations::Update(0.25f);
        Animations::Update(0.25f);
        EXPECT_EQ(completed, 0);
        // This step overshoots: 0.25 + 0.25 + 0.75 is 1.25 s of a 1 s animation. The value must
        // stop at 30, and the fourth update must add nothing, which leaves three values and one
        // completion.
        Animations::Update(0.75f);
        Animations::Update(0.25f);
        ASSERT_EQ(values.size(), 3u);
        EXPECT_NEAR(values[0], c.At25, 1e-5f);
        EXPECT_NEAR(values[1], c.At50, 1e-5f);
        EXPECT_EQ(values[2], 30.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(animation->IsRunning());
    }
}

TEST(Easing, OutCubicAndOutCircHitBothEnds)
{
    EXPECT_FLOAT_EQ(Easing::OutCubic(0), 0);
    EXPECT_FLOAT_EQ(Easing::OutCubic(1), 1);
    EXPECT_FLOAT_EQ(Easing::OutCirc(0), 0);
    EXPECT_FLOAT_EQ(Easing::OutCirc(1), 1);
}

TEST_F(AnimationTest, ZeroDurationSetsTheEndValueAtTheNextUpdate)
{
    int completed = 0;
    // The returned pointer is dropped at the end of this statement, so the animation must live on
    // without the caller holding it. Starting it does not call the setter; even an update of 0 s
    // then finishes it.
    Record(0, 5, 0)->OnCompleted.Subscribe([&] { ++completed; });
    EXPECT_TRUE(values.empty());
    Animations::Update(0.0f);
    EXPECT_EQ(values, (std::vector<float> { 5 }));
    EXPECT_EQ(completed, 1);
}

TEST_F(AnimationTest, StoppedOrDetachedAnimationsEndWithoutCompleting)
{
    int completed = 0;
    auto stopped = Record(0, 1, 100);
    stopped->OnCompleted.Subscribe([&] { ++completed; });
    Animations::Update(0.05f);
    stopped->Stop();
    Animations::Update(0.1f);
    // The only value is the 0.5 from before the stop; the later update would have reached the end
    // value and completed.
    EXPECT_EQ(values.size(), 1u);

    // Leaving the document stops it at once: coming back before the next update does not resume it.
    auto detached = Record(0, 1, 100);
    detached->OnCompleted.Subscribe([&] { ++completed; });
    auto child = Element::Create();
    element->Add(child);
    // The child was never removed itself: its animation has to end because its parent leaves the
    // document. The setter may be null.
    auto ofChild = Animations::Start(child, 0, 1, 100, nullptr);
    element->RemoveFromHierarchy();
    EXPECT_FALSE(detached->IsRunning());
    EXPECT_FALSE(ofChild->IsRunning());
    document->Root()->Add(element);
    Animations::Update(0.2f);
    // Still just the value of the first animation, as the detached one was stopped before any
    // update reached it.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(completed, 0);

    // Started outside any document, it ends at its first update.
    auto loose = Element::Create();
    auto outside = Animations::Start(loose, 0, 1, 100, [&](Element&, float) { ADD_FAILURE(); });
    Animations::Update(0.01f);
    EXPECT_FALSE(outside->IsRunning());
}

TEST_F(AnimationTest, MovingWithinTheDocumentKeepsItRunning)
{
    auto sibling = Element::Create();
    document->Root()->Add(sibling);
    auto animation = Record(0, 1, 100);
    // Both moves take the element out of one place in the tree and put it in another. Because it
    // stays in the same document, this must not count as leaving, which would stop the animation
    // as RemoveFromHierarchy does.
    element->BringToFront();
    sibling->Add(element);
    EXPECT_TRUE(animation->IsRunning());
    Animations::Update(0.1f);
    EXPECT_EQ(values, (std::vector<float> { 1 }));
}

TEST_F(AnimationTest, AnAnimationOfADestroyedElementEnds)
{
    auto animation = Record(0, 1, 100);
    // The tree refers to the element too, so it has to leave the tree before dropping the
    // fixture's pointer can destroy it. The animation is still held here and must report its end
    // without calling the setter.
    element->RemoveFromHierarchy();
    element.reset();
    Animations::Update(0.05f);
    EXPECT_FALSE(animation->IsRunning());
    EXPECT_TRUE(values.empty());
}

TEST_F(AnimationTest, ACompletionMayStartTheNextCycleAtTheFollowingUpdate)
{
    // The function refers to itself by reference, so it must outlive the last completion that can
    // call it.
    std::function<void()> cycle = [&] { Record(0, 1, 100)->OnCompleted.Subscribe([&] { cycle(); }); };
    cycle();
    Animations::Update(0.1f);
    // The first cycle ends in this update and its completion starts the second, which must not
    // advance in the same update: a further value would show up here. The next 0.05 s then gives
    // 0.5.
    EXPECT_EQ(values, (std::vector<float> { 1 }));
    Animations::Update(0.05f);
    EXPECT_EQ(values, (std::vector<float> { 1, 0.5f }));
    // Breaks the endless cycle: an animation stopped by leaving the document does not complete, so
    // nothing starts another.
    element->RemoveFromHierarchy();
    Animations::Update(0.1f);
    EXPECT_EQ(Animations::RunningCount(), 0u);
}

TEST_F(AnimationTest, ASetterThatThrowsStopsOnlyItsAnimation)
{
    Testing::LogCapture log;
    auto failing = Animations::Start(element, 0, 1, 100, [](Element&, float) { throw std::runtime_error("boom"); });
    auto healthy = Record(0, 1, 100);
    // One update advances both animations. The exception must not escape it, nor keep the healthy
    // one from its 0.5, but its message must reach the log.
    Animations::Update(0.05f);
    EXPECT_FALSE(failing->IsRunning());
    EXPECT_TRUE(healthy->IsRunning());
    EXPECT_EQ(values, (std::vector<float> { 0.5f }));
    EXPECT_TRUE(log.Contains("boom"));
}

// Animations on the frame loop, 50 ms frames on a manual clock.
class FrameAnimationTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        document->Root()->Add(element);
        // Created after the loop is set up and, in TearDown, destroyed before the loop is taken
        // down.
        _hook = std::make_unique<UIFrameHook>(document);
        // One frame passes first, so that a test's own first step is a full 50 ms after an earlier
        // frame.
        StepAfter(0.05);
    }
    void TearDown() override
    {
        _hook.reset();
        LoopFixture::TearDown();
    }

    // From 0 to 1 over a second: each value is the seconds the animation has run.
    std::shared_ptr<ValueAnimation> Record(std::vector<float>& values)
    {
        // The list is held by reference and must outlive every update that advances the animation.
        return Animations::Start(element, 0, 1, 1000, [&values](Element&, float value) { values.push_back(value); });
    }

    std::shared_ptr<UIDocument> document = UIDocument::Create({ 1080, 2340 });
    std::shared_ptr<Element> element = Element::Create();

private:
    std::unique_ptr<UIFrameHook> _hook;
};

// The frame's update runs after its delays and queued actions: one started there, at this frame's
// time, has not run yet, while one started between frames has run the whole frame.
TEST_F(FrameAnimationTest, AnAnimationAdvancesFromTheMomentItWasStarted)
{
    std::vector<float> betweenFrames;
    std::vector<float> inTheFrame;
    std::vector<float> afterTheUpdate;
    Record(betweenFrames);
    Platform::MainThread::Post([&] { Record(inTheFrame); });
    Loop().OnFrameEnd.Subscribe([&] {
        // The event fires at the end of each frame, but only one animation is wanted. The second
        // frame's update fills the list before that frame ends, so the handler starts no other.
        if (afterTheUpdate.empty()) {
            Record(afterTheUpdate);
        }
    });
    StepAfter(0.05);
    ASSERT_EQ(betweenFrames.size(), 1u);
    EXPECT_FLOAT_EQ(betweenFrames[0], 0.05f);
    EXPECT_EQ(inTheFrame, (std::vector<float> { 0.0f }));

    StepAfter(0.05);
    ASSERT_EQ(inTheFrame.size(), 2u);
    EXPECT_FLOAT_EQ(inTheFrame[1], 0.05f);
    EXPECT_FLOAT_EQ(betweenFrames[1], 0.1f);
    ASSERT_EQ(afterTheUpdate.size(), 1u);
    // Started at the end of the first frame, it has run the whole second one.
    EXPECT_FLOAT_EQ(afterTheUpdate[0], 0.05f);
}

} // namespace
