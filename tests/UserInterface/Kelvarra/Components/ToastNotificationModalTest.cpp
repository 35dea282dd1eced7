/*
 * Checks how a toast looks, how long it lives and what cleaning it up does. Requests go through
 * the host, while the tests move the clock in exact steps, so that opacity, width and ring can be
 * compared with values worked out from the elapsed time. Cancelled waits print a line to stdout,
 * and the tests capture that output to count them. Captures have to begin before the action that
 * may cancel a wait.
 */
#include "ScanRoadScene.h"

#include "Platform/Screen/TextLayout.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/Length.h"
#include "UserInterface/Kelvarra/Components/NavigationTutorialModal.h"
#include "UserInterface/Kelvarra/Components/ToastNotificationModal.h"
#include "UserInterface/Kelvarra/ToastType.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace ScanRoadTest {
namespace {

using KelvarraUI::ToastType;

// Printed once for each wait that is cancelled. Tests compare the whole captured output with it,
// so an extra or a lost cancellation fails them.
constexpr const char* CancelledLine = "The delay was cancelled early.\n";

// The app running on the splash page at a clock of 0.25 s, so that the toast's times add up exactly.
class ToastNotificationModalTest : public ScanRoadScene {
protected:
    void SetUp() override
    {
        ScanRoadScene::SetUp();
        StartApp();
        Frames(1, 0.25);
    }

    std::shared_ptr<Element> Toast() const { return Find("ToastNotificationModal"); }
    std::shared_ptr<Element> Box() const { return Toast()->Q("DialogBox"); }
    float BoxOpacity() const { return Box()->Resolved().Opacity; }
    // Runs frames 0.25 s apart until `seconds` have passed since `start`.
    void Until(double start, double seconds)
    {
        // A quarter of a second has an exact binary form, so the sums carry no rounding error and
        // the loop ends on the frame that reaches the limit. If the limit has already passed, no
        // frame runs.
        while (Clock->Seconds() < start + seconds) {
            Frames(1, 0.25);
        }
    }
    // Runs frames 50 ms apart until exactly `seconds` have passed since `start`, a multiple of 50 ms.
    void Every50MsUntil(double start, double seconds)
    {
        // Counts in ticks of 50 ms and works out each time from `start`, because adding 0.05 again
        // and again would drift away from the exact limits. With the clock at `start`, 0.1 s gives
        // ticks 1 and 2; a following call for 3.0 s goes on with ticks 3 to 60.
        const long last = std::lround(seconds * 20.0);
        for (long i = std::lround((Clock->Seconds() - start) * 20.0) + 1; i <= last; ++i) {
            // The clock moves before the step, so that the frame sees the new time.
            Clock->Set(start + static_cast<double>(i) / 20.0);
            Loop().Step();
            Workers->RunAll();
        }
    }
    std::vector<std::string> TypeClasses() const
    {
        std::vector<std::string> found;
        // Collects in this fixed order, so one comparison proves both that the expected class is
        // there and that the others are not.
        for (const char* typeClass : { "toast-none", "toast-success", "toast-error", "toast-loading" }) {
            if (Box()->HasClass(typeClass)) {
                found.emplace_back(typeClass);
            }
        }
        return found;
    }
    std::size_t Rings() const { return Toast()->Q("StatusIndicator")->ChildCount(); }
};

TEST_F(ToastNotificationModalTest, ADelayOf3FadesAfter3SecondsIsClearAfter4Point5AndGoneAfter6)
{
    testing::internal::CaptureStdout();
    const double start = Clock->Seconds();
    Host->SendToastNotification(ToastType::Success, "Successfully saved screenshot", 3.0f);
    // No frame has run yet, so the fade-in is still at its start.
    EXPECT_EQ(BoxOpacity(), 0.0f);
    Every50MsUntil(start, 0.1);
    EXPECT_EQ(BoxOpacity(), 1.0f) << "faded in within 100 ms";

    // The fade begins in the frame at 3 s, from that frame's time.
    Every50MsUntil(start, 3.0);
    EXPECT_EQ(BoxOpacity(), 1.0f);
    Every50MsUntil(start, 3.05);
    EXPECT_LT(BoxOpacity(), 1.0f);
    Every50MsUntil(start, 4.45);
    EXPECT_GT(BoxOpacity(), 0.0f);
    Every50MsUntil(start, 4.5);
    EXPECT_EQ(BoxOpacity(), 0.0f);
    Every50MsUntil(start, 5.95);
    ASSERT_TRUE(Toast());
    Every50MsUntil(start, 6.0);
    EXPECT_FALSE(Toast());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the timer that closed it was the only one";
}

TEST_F(ToastNotificationModalTest, ADelayOf0StaysUntilAClickFadesIt3SecondsLaterAndRemovesIt6SecondsLater)
{
    Host->SendToastNotification(ToastType::Loading, "Searching for surfaces", 0.0f);
    // 80 frames of 0.25 s are 20 s, well past the 6 s after which a toast with a delay of 3 would
    // be gone.
    Frames(80, 0.25);
    ASSERT_TRUE(Toast());
    EXPECT_EQ(BoxOpacity(), 1.0f);

    const double click = Clock->Seconds();
    // The click starts a 3 s wait, and from there the times match those of a toast sent with a
    // delay of 3.
    Click("Text");
    Until(click, 3.0);
    EXPECT_EQ(BoxOpacity(), 1.0f);
    Until(click, 3.25);
    EXPECT_LT(BoxOpacity(), 1.0f);
    Until(click, 5.75);
    ASSERT_TRUE(Toast());
    Until(click, 6.0);
    EXPECT_FALSE(Toast());
}

TEST_F(ToastNotificationModalTest, TheFirstOfTwoClickTimersClosesTheToastAndTheOtherEndsCancelled)
{
    testing::internal::CaptureStdout();
    Host->SendToastNotification(ToastType::Loading, "Searching for surfaces", 0.0f);
    Frames(2, 0.25);
    const double first = Clock->Seconds();
    Click("DialogBox");
    Until(first, 1.0);
    // This second wait begins 1 s after the first and would close the toast at 7 s. The first one
    // closes it at 6 s, which cancels the second and prints the line once.
    Click("StatusIndicator");
    Until(first, 5.75);
    ASSERT_TRUE(Toast());
    Until(first, 6.0);
    EXPECT_FALSE(Toast());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), CancelledLine);
}

TEST_F(ToastNotificationModalTest, TheBoxGrowsFromNothingToItsMessagesWidthIn200Ms)
{
    // The box's inline width after each frame, then the resolved widths of box and text once the
    // growth is over.
    struct Grown {
        std::vector<Platform::UI::Length> Widths;
        float Width { 0 };
        float TextWidth { 0 };
    };
    const auto show = [this](const std::string& message) {
        Host->SendToastNotification(ToastType::Error, message, 3.0f);
        Grown grown;
        // Six frames of 50 ms cover 300 ms, so the last ones lie beyond the 200 ms growth.
        for (int i = 0; i < 6; ++i) {
            Frames(1, 0.05);
            grown.Widths.push_back(*Box()->Style().Width);
        }
        grown.Width = Box()->Resolved().Width;
        grown.TextWidth = Toast()->Q("Text")->Resolved().Width;
        return grown;
    };
    const Grown shorter = show("Failed to save screenshot");
    // The first layout measures the content (indicator, text and their margins) and starts the
    // growth from 0.
    EXPECT_EQ(shorter.Widths[0], Platform::UI::Length::Px(0));
    // The growth is out-cubic over 200 ms, counted from the first frame. The second frame is at 50
    // ms, a quarter of the way: 1 - 0.75^3 = 0.578125. The third is at half: 1 - 0.5^3 = 0.875.
    EXPECT_NEAR(shorter.Widths[1].Value, shorter.Width * 0.578125f, 0.5f);
    EXPECT_NEAR(shorter.Widths[2].Value, shorter.Width * 0.875f, 0.5f);
    EXPECT_TRUE(shorter.Widths[4].IsAuto()) << "auto again once grown";
    // The text is laid out on one line at its measured width, and the box holds it.
    const auto text = Toast()->Q("Text");
    EXPECT_EQ(shorter.TextWidth,
        Platform::Screen::TextLayout::Measure("Failed to save screenshot", Platform::UI::StyleResolver::Compute(*text), std::nullopt).X);
    EXPECT_GT(shorter.Width, shorter.TextWidth);
    EXPECT_LE(text->LayoutRect().X + text->LayoutRect().Width, shorter.Width);
    // The corners follow the node's width.
    EXPECT_EQ(Toast()->Style().BorderTopLeftRadius, Toast()->Resolved().Width);
    EXPECT_EQ(Toast()->Style().BorderBottomRightRadius, 1080.0f);

    // A longer message makes a wider box, by exactly the text's extra width.
    const Grown longer = show("Failed to save the screenshot to the gallery");
    EXPECT_GT(longer.TextWidth, shorter.TextWidth);
    // Indicator and margins are the same for both messages, so they cancel out in the difference.
    EXPECT_FLOAT_EQ(longer.Width - shorter.Width, longer.TextWidth - shorter.TextWidth);
    // Centred on the screen.
    const auto box = Box()->WorldBound();
    EXPECT_NEAR(box.X + box.Width / 2, 540.0f, 0.5f);
}

TEST_F(ToastNotificationModalTest, ExactlyOneTypeClassAtATimeAndARingOnlyWhileLoading)
{
    struct Case {
        ToastType Type;
        std::vector<std::string> Classes;
    };
    // The value 7 matches none of the four classes and must leave the box without one. Loading
    // after it shows that class and ring come back.
    const Case cases[] = {
        { ToastType::None, { "toast-none" } },
        { ToastType::Success, { "toast-success" } },
        { ToastType::Error, { "toast-error" } },
        { ToastType::Loading, { "toast-loading" } },
        { static_cast<ToastType>(7), {} },
        { ToastType::Loading, { "toast-loading" } },
    };
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Type));
        Host->SendToastNotification(c.Type, "text", 3.0f);
        Frames(1, 0.25);
        EXPECT_EQ(TypeClasses(), c.Classes);
        EXPECT_EQ(Rings(), c.Type == ToastType::Loading ? 1u : 0u);
    }
    // Each request replaced an open toast whose fade-out was still waiting.
    std::string expected;
    // Starts at 1 because the first request had no open toast to replace: six cases give five
    // cancelled waits.
    for (std::size_t i = 1; i < std::size(cases); ++i) {
        expected += CancelledLine;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    // The open toast follows the type signal: the ring goes at once and comes back with Loading.
    Host->ToastNotificationType.SetValue(ToastType::Success);
    EXPECT_EQ(TypeClasses(), std::vector<std::string> { "toast-success" });
    EXPECT_EQ(Rings(), 0u);
    // 1.5 s is longer than one 1.2 s cycle, so a pulse that was still running would have started
    // over by now.
    Frames(6, 0.25);
    EXPECT_EQ(Rings(), 0u) << "no pulse cycle brings it back";
    Host->ToastNotificationType.SetValue(ToastType::Loading);
    EXPECT_EQ(TypeClasses(), std::vector<std::string> { "toast-loading" });
    EXPECT_EQ(Rings(), 1u);
}

TEST_F(ToastNotificationModalTest, ARequestUpdatesTheOpenToastBeforeReplacingIt)
{
    Host->SendToastNotification(ToastType::Success, "Successfully saved screenshot", 3.0f);
    Frames(1, 0.25);
    // The old elements are kept alive here, so that they can still be examined after the request
    // has replaced them.
    const auto oldBox = Box();
    const auto oldText = Toast()->Q<Platform::UI::Label>("Text");

    testing::internal::CaptureStdout();
    Host->SendToastNotification(ToastType::Error, "Failed to save screenshot", 3.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), CancelledLine);
    // The old box already has the new type and text, which shows that the signals reached the open
    // toast before it was taken down.
    EXPECT_TRUE(oldBox->HasClass("toast-error"));
    EXPECT_FALSE(oldBox->HasClass("toast-success"));
    EXPECT_EQ(oldText->Text(), "Failed to save screenshot");
    EXPECT_EQ(oldBox->Resolved().Opacity, 0.0f) << "collapsed by its cleanup";
    EXPECT_EQ(*oldBox->Style().Width, Platform::UI::Length::Px(0));
    EXPECT_NE(Box(), oldBox);
    EXPECT_EQ(Find("modal")->ChildCount(), 1u);
}

TEST_F(ToastNotificationModalTest, TheLoadingRingGrowsAndFadesOnceEvery1Point2Seconds)
{
    Host->SendToastNotification(ToastType::Loading, "Searching for surfaces", 0.0f);
    const auto ring = Toast()->Q("StatusIndicator")->ChildAt(0);
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->HasClass("indicator-loading__ring"));
    EXPECT_EQ(ring->GetPickingMode(), Platform::UI::PickingMode::Ignore);
    EXPECT_EQ(ring->Resolved().Opacity, 0.8f);

    Frames(2, 0.25);
    // Out-cubic of 0.5 s / 1.2 s is 0.8015.
    EXPECT_NEAR(ring->Resolved().Scale.X, 1.6412f, 0.001f);
    EXPECT_NEAR(ring->Resolved().Opacity, 0.1588f, 0.001f);
    // This reaches 1.25 s, the first frame beyond 1.2 s. The new cycle counts from this frame and
    // does not carry over the extra 0.05 s, hence the exact start values.
    Frames(3, 0.25);
    EXPECT_EQ(ring->Resolved().Opacity, 0.8f) << "the next cycle starts over";
    EXPECT_EQ(ring->Resolved().Scale.X, 1.0f);
    Frames(1, 0.25);
    EXPECT_LT(ring->Resolved().Opacity, 0.8f);
    EXPECT_EQ(Rings(), 1u);
}

TEST_F(ToastNotificationModalTest, ClosingTheToastTwiceCancelsItsWaitsOnce)
{
    testing::internal::CaptureStdout();
    Host->SendToastNotification(ToastType::Success, "Successfully saved screenshot", 3.0f);
    Host->CloseModal();
    Host->CloseModal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), CancelledLine);

    // Cleaned up twice: the second cleanup changes nothing, and no timer is left to close the
    // modal that is open afterwards.
    const auto builder = KelvarraUI::UIBuilder::Create(Host);
    builder->CreateComponent<KelvarraUI::ToastNotificationModal>();
    const auto holder = Element::Create();
    Document->Root()->Add(holder);
    builder->Build(holder);
    testing::internal::CaptureStdout();
    builder->Component()->RemoveSelf();
    builder->Component()->Cleanup();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), CancelledLine);
    Host->SetModal<KelvarraUI::NavigationTutorialModal>();
    // Ten seconds exceed the toast's 6 s lifetime. A timer that survived the cleanup would have
    // closed this modal by now.
    Frames(40, 0.25);
    EXPECT_TRUE(Shows("NavigationTutorialModal"));

    Host->SendToastNotification(ToastType::Success, "Successfully saved screenshot", 3.0f);
    // 23 frames end at 5.75 s, just before the removal at 6 s.
    Frames(23, 0.25);
    EXPECT_TRUE(Toast());
    Frames(1, 0.25);
    EXPECT_FALSE(Toast()) << "a later toast still closes itself";
}

} // namespace
} // namespace ScanRoadTest
