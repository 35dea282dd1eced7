/*
 * Exercises the life of a component: creation clones the layout and runs OnInitialize, Mount
 * attaches the node and runs OnSetup, and RemoveSelf undoes registrations and effects, removes the
 * children and then runs OnCleanup. Probe components write their hooks to a shared journal, so
 * tests compare call order as lists of strings. Extra behaviour is put into Hooks() under the
 * component's name, before the mount that is to run it. Tests that check a single step clear the
 * journal or the log just before it. Event registration, slots, layout swaps and failing hooks are
 * covered on the same base.
 */
#include "FrameworkTesting.h"

#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/PointerDownEvent.h"
#include "UserInterface/Core/MissingLayoutError.h"
#include "UserInterface/Core/Signal.h"

#include <stdexcept>

namespace CoreTest {
namespace {

using Platform::LogLevel;
using Platform::UI::ClickEvent;
using Platform::UI::Element;
using Platform::UI::PointerDownEvent;

// Icon sits inside Button so that a click on it bubbles, and Other gives a second, independent
// target. There is a header slot and a default slot but no slot-footer, which the fallback test
// relies on.
class Panel : public Probe {
public:
    explicit Panel(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "Panel",
            R"(<Layout><Element name="Button"><Element name="Icon"/></Element><Element name="Other"/><Element name="slot-header"/><Element name="slot-default"/></Layout>)")
    {
    }
};

// Has no slot element at all, so its own node has to serve as the default slot.
class Bare : public Probe {
public:
    explicit Bare(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Bare", R"(<Layout><Element name="Inner"/></Layout>)") { }
};

// Header and Navigation share one layout and differ in name, which is what tells them apart in the
// journal.
class Header : public Probe {
public:
    explicit Header(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Header", PageXml) { }
};
class Navigation : public Probe {
public:
    explicit Navigation(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Navigation", PageXml) { }
};

// Derives from Component directly and supplies no layout, so creating one must fail.
class NoLayout : public Component {
public:
    explicit NoLayout(const std::shared_ptr<IUIBuilder>& builder) : Component(builder) { }
};

// OnInitialize runs during creation, so this exception comes out of Create and not out of a later
// Mount.
class FailingInitialize : public Probe {
public:
    explicit FailingInitialize(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "FailingInitialize", PageXml) { }
    void OnInitialize() override { throw std::runtime_error("no start"); }
};

using ComponentTest = FrameworkTest;

// The node made at creation survives removal and is handed back by each Mount. Only OnSetup and
// OnCleanup repeat.
TEST_F(ComponentTest, ClonesOnceAndRunsOnInitializeOnceOverMountRemoveMount)
{
    const auto page = Component::Create<Home>(Builder);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Home.new", "Home.OnInitialize" }));
    const auto node = page->Node();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name(), "Home");
    EXPECT_EQ(node->Style().Position, Platform::UI::PositionStyle::Relative);
    EXPECT_EQ(node->Style().Width, Platform::UI::Length::Auto());
    EXPECT_EQ(node->Style().Height, Platform::UI::Length::Auto());
    EXPECT_EQ(node->Style().FlexGrow, 1.0f);
    EXPECT_EQ(node->Style().FlexShrink, 1.0f);
    EXPECT_EQ(node->GetPickingMode(), Platform::UI::PickingMode::Ignore);
    // The node's descendants keep their own picking mode.
    EXPECT_EQ(node->Q("Content")->GetPickingMode(), Platform::UI::PickingMode::Position);

    EXPECT_EQ(page->Mount(Document->Root()), node);
    EXPECT_EQ(node->Parent(), Document->Root());
    page->RemoveSelf();
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(page->Mount(Document->Root()), node);

    EXPECT_EQ(Journal(), (std::vector<std::string> { "Home.new", "Home.OnInitialize", "Home.OnSetup", "Home.OnCleanup", "Home.OnSetup" }));
    // OnSetup has run twice by now, yet this line appears once: it goes with making the node from
    // the layout, not with mounting.
    EXPECT_EQ(Log.Count("Setting up Component Home"), 1);
    EXPECT_EQ(page->Node(), node);
}

TEST_F(ComponentTest, CleanupUndoesRegistrationsAndEffectsThenRemovesChildrenBeforeOnCleanup)
{
    KelvarraUI::Signal<int> counter(0);
    Hooks()["Panel"].Setup = [&](Probe& panel) {
        panel.RegisterEvent<ClickEvent>(panel.Node()->Q("Button"), [](ClickEvent&) { Journal().push_back("Panel.click"); });
        panel.Effect(counter, [](const int& value) { Journal().push_back("Panel.effect " + std::to_string(value)); });
    };
    // While the first child cleans up, the parent's registrations and effects are already gone.
    Hooks()["Header"].Cleanup = [&](Probe&) {
        // If the parent's handler or effect were still alive here, the journal would gain
        // "Panel.click" or "Panel.effect 1" and the comparison below would fail.
        ClickEvent click;
        LiveAs<Panel>("Panel").Node()->Q("Button")->SendEvent(click);
        counter.SetValue(1);
    };
    // Header goes into the header slot, while Navigation names no slot. Both become children of
    // the panel.
    Builder->CreateComponent<Panel>().AddChild<Header>().InSlot(KelvarraUI::Slots::Header).AddChild<Navigation>();
    const auto panel = Builder->Build(Document->Root());
    ASSERT_EQ(panel->Children().size(), 2U);
    // Drops the creation and setup entries, among them the effect's first run with 0.
    Journal().clear();

    panel->RemoveSelf();

    // Children clean up in the order they were added, and the parent's own OnCleanup comes last.
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Header.OnCleanup", "Navigation.OnCleanup", "Panel.OnCleanup" }));
    EXPECT_TRUE(panel->Children().empty());
    EXPECT_EQ(panel->Node()->Parent(), nullptr);
    EXPECT_EQ(panel->Node()->Q("Button")->CallbackCount(), 0U);
    EXPECT_EQ(counter.OnChanged.Count(), 0U);
}

TEST_F(ComponentTest, EffectsRunAtOnceThenOnEveryChangeUntilCleanup)
{
    KelvarraUI::Signal<std::string> title("Splash");
    std::vector<std::string> seen;
    Hooks()["Home"].Setup = [&](Probe& page) {
        // An effect may take the new value alone or the previous value as well. On its first run
        // there is no earlier value, so the second form gets the current one twice:
        // "Splash>Splash".
        page.Effect(title, [&](const std::string& value) { seen.push_back(value); });
        page.Effect(title, [&](const std::string& previous, const std::string& value) { seen.push_back(previous + ">" + value); });
    };
    const auto page = Component::Create<Home>(Builder);
    page->Mount(Document->Root());
    EXPECT_EQ(seen, (std::vector<std::string> { "Splash", "Splash>Splash" }));

    title.SetValue("Home");
    // Setting an equal value notifies nobody, so only one entry per effect is added.
    title.SetValue("Home");
    EXPECT_EQ(seen, (std::vector<std::string> { "Splash", "Splash>Splash", "Home", "Splash>Home" }));

    page->RemoveSelf();
    title.SetValue("About");
    // Still the four entries from before the removal; "About" reached neither effect.
    EXPECT_EQ(seen.size(), 4U);

    // The next mount makes its own effects.
    page->Mount(Document->Root());
    // The setup hook ran again and registered new effects. The signal already holds "About", so
    // previous and current are the same.
    EXPECT_EQ(seen.back(), "About>About");
}

TEST_F(ComponentTest, RegisterEventReplacesOnlyTheSameElementAndEventType)
{
    const auto panel = Component::Create<Panel>(Builder);
    panel->Mount(Document->Root());
    const auto button = panel->Node()->Q("Button");
    const auto icon = panel->Node()->Q("Icon");
    const auto other = panel->Node()->Q("Other");
    std::vector<std::string> calls;
    panel->RegisterEvent<ClickEvent>(button, [&](ClickEvent&) { calls.push_back("first"); });
    // Same element and same event type, so this replaces the handler above and "first" never shows
    // up in the calls.
    panel->RegisterEvent<ClickEvent>(button, [&](ClickEvent& e) {
        calls.push_back(std::string("second at ") + (e.CurrentTarget() == e.Target() ? "target" : "bubble"));
    });
    // Another event type on the same element is a separate registration, which is why the button
    // ends with two callbacks.
    panel->RegisterEvent<PointerDownEvent>(button, [&](PointerDownEvent&) { calls.push_back("down"); });
    panel->RegisterEvent<ClickEvent>(other, [&](ClickEvent&) { calls.push_back("other"); });

    ClickEvent click;
    button->SendEvent(click);
    // Sent to the icon, this click bubbles up to the button. There the current target is the
    // button and the target is the icon, hence "second at bubble".
    ClickEvent childClick;
    icon->SendEvent(childClick);
    PointerDownEvent down(0, {});
    button->SendEvent(down);
    ClickEvent otherClick;
    other->SendEvent(otherClick);
    EXPECT_EQ(calls, (std::vector<std::string> { "second at target", "second at bubble", "down", "other" }));
    EXPECT_EQ(button->CallbackCount(), 2U);

    // A null element is logged and skipped without throwing.
    panel->RegisterEvent<ClickEvent>(nullptr, [&](ClickEvent&) { calls.push_back("null"); });
    EXPECT_EQ(Log.Count("Trying to setup event handler for null node"), 1);

    // Removal has to take away the handlers on every element the component registered on, so both
    // the button and Other are tried afterwards.
    panel->RemoveSelf();
    calls.clear();
    ClickEvent late;
    button->SendEvent(late);
    other->SendEvent(late);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(button->CallbackCount(), 0U);
}

TEST_F(ComponentTest, SlotsFallBackToTheDefaultSlotWithAWarning)
{
    const auto panel = Component::Create<Panel>(Builder);
    const auto bare = Component::Create<Bare>(Builder);
    const auto panelDefault = panel->Node()->Q("slot-default");
    // Warnings is compared with the matching lines and also with the whole log, so an unrelated
    // message fails the case too.
    struct Case {
        std::shared_ptr<IComponent> Owner;
        std::string SlotName;
        std::shared_ptr<Element> Expected;
        int Warnings;
    };
    // An empty slot name asks for the default slot and is no reason to warn. A named slot that
    // does not exist yields the default slot plus one warning; for Bare that is the node itself.
    const Case cases[] {
        { panel, "", panelDefault, 0 },
        { panel, "slot-header", panel->Node()->Q("slot-header"), 0 },
        { panel, "slot-footer", panelDefault, 1 },
        { bare, "", bare->Node(), 0 },
        { bare, "slot-footer", bare->Node(), 1 },
    };
    for (const Case& c : cases) {
        // The expected counts are per case, so lines from the case before must not add up.
        Log.Clear();
        EXPECT_EQ(c.Owner->GetSlot(c.SlotName), c.Expected) << c.SlotName;
        EXPECT_EQ(Log.Count("Slot '" + c.SlotName + "' not found on "), c.Warnings) << c.SlotName;
        EXPECT_EQ(Log.Lines().size(), static_cast<std::size_t>(c.Warnings)) << c.SlotName;
    }
    EXPECT_EQ(panel->DefaultSlot(), panelDefault);
    EXPECT_TRUE(Log.Contains("Slot 'slot-footer' not found on Bare"));

    // A child mounted into a missing slot lands in the default slot.
    const auto child = Component::Create<Home>(Builder);
    // The child is still recorded as a child of the panel, although the slot it asked for does not
    // exist.
    child->Mount(panel, "slot-missing");
    EXPECT_EQ(child->Node()->Parent(), panelDefault);
    EXPECT_EQ(panel->Children(), (std::vector<std::shared_ptr<IComponent>> { child }));
}

TEST_F(ComponentTest, RemoveRefusesWhatIsNotThere)
{
    const auto panel = Component::Create<Panel>(Builder);
    const auto header = Component::Create<Home>(Builder);
    const auto stranger = Component::Create<About>(Builder);
    header->Mount(panel, "slot-header");

    // Remove takes either a component or a slot name. Both refusals only log and leave the mounted
    // header in place.
    panel->Remove(stranger);
    EXPECT_EQ(Log.Count("[ComponentError] Trying to remove child component that is not present."), 1);
    panel->Remove("slot-footer");
    EXPECT_EQ(Log.Count("[Component] Trying to clear slot that does not exist"), 1);
    EXPECT_EQ(panel->Children().size(), 1U);

    // Clearing a slot takes its elements away but leaves the components mounted there alone.
    panel->Remove("slot-header");
    EXPECT_EQ(panel->Node()->Q("slot-header")->ChildCount(), 0U);
    EXPECT_EQ(panel->Children().size(), 1U);
    EXPECT_EQ(JournalCount("Home.OnCleanup"), 0);

    // The header's node was already detached when its slot was cleared, but the component is still
    // listed. Removing it now must still work, and this is when its OnCleanup runs.
    panel->Remove(header);
    EXPECT_TRUE(panel->Children().empty());
    EXPECT_EQ(JournalCount("Home.OnCleanup"), 1);
}

TEST_F(ComponentTest, ANewLayoutWhileMountedReplacesTheNodeInPlaceAndRunsOnSetupAgain)
{
    Builder->CreateComponent<Home>();
    const auto page = std::dynamic_pointer_cast<Home>(Builder->Build(Document->Root()));
    const auto oldNode = page->Node();
    // A sibling added after the page makes the position of the replacement node observable: the
    // new node ends up behind it, as the last child of the root.
    const auto sibling = Element::Create();
    Document->Root()->Add(sibling);
    Journal().clear();
    Log.Clear();

    // The swap completes before SetLayout returns: the host is dirtied and cleaned once and is no
    // longer dirty. The journal shows OnSetup alone, so neither OnInitialize nor OnCleanup runs
    // for a layout change.
    page->SetLayout(TestLayout("HomeWide", R"(<Layout><Element name="Wide"/></Layout>)"));

    ASSERT_NE(page->Node(), oldNode);
    EXPECT_EQ(oldNode->Parent(), nullptr);
    EXPECT_EQ(page->Node()->Parent(), Document->Root());
    EXPECT_EQ(Document->Root()->Children().back(), page->Node());
    EXPECT_EQ(page->Node()->Name(), "Home");
    EXPECT_NE(page->Node()->Q("Wide"), nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string> { "Home.OnSetup" }));
    EXPECT_EQ(LogLines("Dirtied by "), (std::vector<std::string> { "Dirtied by Home" }));
    EXPECT_EQ(LogLines("Cleaned by "), (std::vector<std::string> { "Cleaned by Home" }));
    EXPECT_FALSE(Host->IsDirty());

    // The same document again keeps the node and mounts it again.
    const auto wideNode = page->Node();
    // OnSetup now counts two, one for HomeWide and one for this call. The setting-up line stays at
    // one because no new node was made.
    page->SetLayout(page->Layout());
    EXPECT_EQ(page->Node(), wideNode);
    EXPECT_EQ(JournalCount("Home.OnSetup"), 2);
    EXPECT_EQ(Log.Count("Setting up Component Home"), 1);

    // Unmounted, a new layout waits for the next mount.
    page->RemoveSelf();
    page->SetLayout(TestLayout("HomeTall", R"(<Layout><Element name="Tall"/></Layout>)"));
    // Until the next mount Node() still returns the old node, so a caller must not expect the new
    // elements right after SetLayout.
    EXPECT_EQ(page->Node(), wideNode);
    page->Mount(Document->Root());
    EXPECT_NE(page->Node()->Q("Tall"), nullptr);
}

TEST_F(ComponentTest, ARebuiltParentMountsItsChildrenAgainIntoTheNewNodeOnce)
{
    Builder->CreateComponent<Panel>().AddChild<Header>().InSlot(KelvarraUI::Slots::Header);
    const auto panel = std::dynamic_pointer_cast<Panel>(Builder->Build(Document->Root()));
    // The new layout offers the header slot again, so the child can return to the slot it was
    // built for.
    panel->SetLayout(TestLayout("PanelNarrow", R"(<Layout><Element name="slot-header"/></Layout>)"));
    ASSERT_EQ(panel->Children().size(), 1U);
    EXPECT_EQ(panel->Children()[0]->Node()->Parent(), panel->Node()->Q("slot-header"));
    // One setup from the first build and one from the rebuild. A child mounted twice during the
    // rebuild would make it three.
    EXPECT_EQ(JournalCount("Header.OnSetup"), 2);
}

TEST_F(ComponentTest, AMissingLayoutLogsAndFailsSetupWithANamedError)
{
    // The same error must come out of direct creation and out of the builder, and it carries the
    // component's name as data as well as in its message.
    EXPECT_THROW(Component::Create<NoLayout>(Builder), KelvarraUI::MissingLayoutError);
    EXPECT_TRUE(Log.Contains("Layout is null for component NoLayout"));
    try {
        Builder->CreateComponent<NoLayout>();
        FAIL() << "no error";
    } catch (const KelvarraUI::MissingLayoutError& error) {
        EXPECT_EQ(error.ComponentName(), "NoLayout");
        EXPECT_STREQ(error.what(), "Layout is null for component NoLayout");
    }
    // The failed component must not be left behind as the builder's current one.
    EXPECT_EQ(Builder->Component(), nullptr);
}

TEST_F(ComponentTest, HookFailures)
{
    // OnSetup and OnCleanup are guarded: the mount and the cleanup stand.
    Hooks()["Home"].Setup = [](Probe&) { throw std::runtime_error("setup broke"); };
    Hooks()["Home"].Cleanup = [](Probe&) { throw std::runtime_error("cleanup broke"); };
    const auto page = Component::Create<Home>(Builder);
    // Mount still returns the node, attached to the root, although the setup hook threw.
    EXPECT_EQ(page->Mount(Document->Root())->Parent(), Document->Root());
    page->RemoveSelf();
    EXPECT_EQ(page->Node()->Parent(), nullptr);
    // The log names the exception type with a dot, std.runtime_error, followed by its message.
    EXPECT_TRUE(Log.Contains("There was an error setting up component Home: std.runtime_error: setup broke"));
    EXPECT_TRUE(Log.Contains("There was an error cleaning up component Home: std.runtime_error: cleanup broke"));

    // OnInitialize is not: its creator sees the exception, and nothing logs it on the way.
    Log.Clear();
    EXPECT_THROW(Component::Create<FailingInitialize>(Builder), std::runtime_error);
    // Other log levels are allowed here; only an error line would mean that the exception was
    // reported as well as thrown.
    for (const auto& line : Log.Lines()) {
        EXPECT_NE(line.Level, LogLevel::Error) << line.Text;
    }
}

} // namespace
} // namespace CoreTest
