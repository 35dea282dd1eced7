/*
 * Checks that the BindingExtensions helpers tie a signal to one property of an element for as long
 * as the owning component stays mounted. The fixture mounts a small card under the document root;
 * a test binds fixture signals to elements of that card, changes the signals and reads the
 * elements back. Removing the card ends its bindings, while the signals belong to the fixture and
 * outlive the mount, so their handler counts show whether anything stayed subscribed.
 */
#include "FrameworkTesting.h"

#include "Platform/UI/Label.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/Signal.h"

#include <optional>

namespace CoreTest {
namespace {

using KelvarraUI::BindingExtensions;
using KelvarraUI::Signal;
using Platform::UI::DisplayStyle;
using Platform::UI::Element;
using Platform::UI::Label;

// Title starts as "-", which no signal here produces, so a text binding that wrote nothing cannot
// pass by accident.
class Card : public Probe {
public:
    explicit Card(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "Card", R"(<Layout><Label name="Title" text="-"/><Element name="Badge"/><Element name="Spinner"/></Layout>)")
    {
    }
};

// "unset" keeps a style that was never written apart from both real choices, so a binding that
// fails to write is not mistaken for a visible element.
std::string DisplayOf(const Element& element)
{
    if (!element.Style().Display) {
        return "unset";
    }
    return *element.Style().Display == DisplayStyle::Flex ? "flex" : "none";
}

class BindingExtensionsTest : public FrameworkTest {
protected:
    // The elements are looked up once and stay valid when a test removes the card and mounts it
    // again, because mounting reuses the node.
    BindingExtensionsTest()
    {
        card->Mount(Document->Root());
        title = card->Node()->Q<Label>("Title");
        badge = card->Node()->Q("Badge");
        spinner = card->Node()->Q("Spinner");
    }

public:
    // Public: the cases of the table reach them through a reference to the fixture.
    std::shared_ptr<Card> card { Component::Create<Card>(Builder) };
    std::shared_ptr<Label> title;
    std::shared_ptr<Element> badge;
    std::shared_ptr<Element> spinner;
    // These starting values are also the ones the table test restores before each case.
    Signal<bool> flag { false };
    Signal<std::string> text { "Mill" };
    Signal<int> count { 0 };
};

TEST_F(BindingExtensionsTest, EachBindingAppliesAtOnceFollowsChangesAndEndsAtCleanup)
{
    // AtOnce is expected right after Bind. AfterChange is expected twice: after Change, and again
    // once the card is gone and the signals have moved on.
    struct Case {
        const char* Name;
        std::function<void(BindingExtensionsTest&)> Bind;
        std::function<void(BindingExtensionsTest&)> Change;
        std::function<std::string(BindingExtensionsTest&)> Read;
        std::string AtOnce;
        std::string AfterChange;
    };
    // With count at 0 the formatted text reads "0 stories", and 3 makes it "3 stories". The
    // opacity reader falls back to -1 so that an unwritten opacity differs from a real 0, and both
    // sides go through std::to_string so the digits match.
    const Case cases[] {
        { "BindText", [](auto& t) { BindingExtensions::BindText(*t.card, t.text, t.title); },
            [](auto& t) { t.text.SetValue("Harbour"); }, [](auto& t) { return t.title->Text(); }, "Mill", "Harbour" },
        { "BindText<int>",
            [](auto& t) { BindingExtensions::BindText(*t.card, t.count, t.title, [](const int& n) { return std::to_string(n) + " stories"; }); },
            [](auto& t) { t.count.SetValue(3); }, [](auto& t) { return t.title->Text(); }, "0 stories", "3 stories" },
        { "BindVisible", [](auto& t) { BindingExtensions::BindVisible(*t.card, t.flag, t.badge); },
            [](auto& t) { t.flag.SetValue(true); }, [](auto& t) { return DisplayOf(*t.badge); }, "none", "flex" },
        { "BindVisible<int>", [](auto& t) { BindingExtensions::BindVisible(*t.card, t.count, t.badge, [](const int& n) { return n > 0; }); },
            [](auto& t) { t.count.SetValue(2); }, [](auto& t) { return DisplayOf(*t.badge); }, "none", "flex" },
        { "BindInvisible", [](auto& t) { BindingExtensions::BindInvisible(*t.card, t.flag, t.badge); },
            [](auto& t) { t.flag.SetValue(true); }, [](auto& t) { return DisplayOf(*t.badge); }, "flex", "none" },
        { "BindOpacity", [](auto& t) { BindingExtensions::BindOpacity(*t.card, t.flag, t.badge); },
            [](auto& t) { t.flag.SetValue(true); }, [](auto& t) { return std::to_string(t.badge->Style().Opacity.value_or(-1.0f)); },
            std::to_string(0.0f), std::to_string(1.0f) },
        { "BindClass", [](auto& t) { BindingExtensions::BindClass(*t.card, t.flag, t.badge, "selected"); },
            [](auto& t) { t.flag.SetValue(true); }, [](auto& t) { return std::string(t.badge->HasClass("selected") ? "on" : "off"); },
            "off", "on" },
    };
    for (const Case& c : cases) {
        BindingExtensionsTest& t = *this;
        // The previous case leaves text at "Quay", so the starting values must be back in place
        // before Bind or AtOnce would not match.
        flag.SetValue(false);
        text.SetValue("Mill");
        count.SetValue(0);
        // The previous case removed the card, and a binding needs a fresh mount to belong to.
        card->Mount(Document->Root());
        c.Bind(t);
        EXPECT_EQ(c.Read(t), c.AtOnce) << c.Name;
        c.Change(t);
        EXPECT_EQ(c.Read(t), c.AfterChange) << c.Name;

        // After removal each signal gets a value that differs from the one Change gave it. For
        // BindText the title must stay "Harbour" although text is now "Quay"; a surviving binding
        // would show "Quay".
        card->RemoveSelf();
        flag.SetValue(false);
        text.SetValue("Quay");
        count.SetValue(0);
        EXPECT_EQ(c.Read(t), c.AfterChange) << c.Name << " after cleanup";
    }
    // Unchanged elements alone would not reveal a handler that still runs without visible effect,
    // so the subscriptions are counted too.
    EXPECT_EQ(flag.OnChanged.Count(), 0U);
    EXPECT_EQ(text.OnChanged.Count(), 0U);
    EXPECT_EQ(count.OnChanged.Count(), 0U);
}

TEST_F(BindingExtensionsTest, VisibleAndInvisibleOnOneSignalShowExactlyOne)
{
    BindingExtensions::BindVisible(*card, flag, badge);
    BindingExtensions::BindInvisible(*card, flag, spinner);
    // The first false equals the current value and triggers no change, so that round checks what
    // the bindings applied when they were made.
    for (const bool value : { false, true, false }) {
        flag.SetValue(value);
        EXPECT_NE(DisplayOf(*badge), DisplayOf(*spinner)) << value;
        EXPECT_EQ(DisplayOf(*badge), value ? "flex" : "none");
    }
}

TEST_F(BindingExtensionsTest, OpacityLeavesDisplayAndPickingAlone)
{
    // Both properties are set to non-default values before binding, so a write to either one would
    // show. The element ends up fully opaque and still not displayed.
    badge->Style().Display = DisplayStyle::None;
    badge->SetPickingMode(Platform::UI::PickingMode::Ignore);
    BindingExtensions::BindOpacity(*card, flag, badge);
    flag.SetValue(true);
    EXPECT_EQ(badge->Style().Opacity, 1.0f);
    EXPECT_EQ(badge->Style().Display, DisplayStyle::None);
    EXPECT_EQ(badge->GetPickingMode(), Platform::UI::PickingMode::Ignore);
}

TEST_F(BindingExtensionsTest, TheTransformerRunsOnlyWhenTheBindingApplies)
{
    int calls = 0;
    BindingExtensions::BindText(*card, count, title, [&](const int& n) {
        ++calls;
        return std::to_string(n);
    });
    // Binding runs the transformer once for the initial 0, and setting 0 again is no change. The
    // first 5 makes the second call, the repeated 5 none.
    count.SetValue(0);
    EXPECT_EQ(calls, 1);
    count.SetValue(5);
    count.SetValue(5);
    EXPECT_EQ(calls, 2);
}

TEST_F(BindingExtensionsTest, AMissingElementLogsAndBindsNothing)
{
    // The first query finds no such name. The second finds Badge, but it is a plain Element and
    // not a Label, so the typed query yields null as well. Each null logs one line and leaves the
    // signal without a handler.
    BindingExtensions::BindVisible(*card, flag, card->Node()->Q("NotThere"));
    BindingExtensions::BindText(*card, text, card->Node()->Q<Label>("Badge"));
    EXPECT_EQ(Log.Count("Trying to setup Signal binding for null node"), 2);
    EXPECT_EQ(flag.OnChanged.Count(), 0U);
    EXPECT_EQ(text.OnChanged.Count(), 0U);
}

} // namespace
} // namespace CoreTest
