/*
 * Exercises how a builder turns component declarations into a mounted tree. CreateComponent
 * constructs a component along with the children its constructor declares, and Build later mounts
 * them under a given element, parent first. The tests read the outcome from the journal of
 * component calls, from the captured log with its dirty and clean notices, and from the element
 * tree. The later ones cover builders used without a component and a build that ends in an
 * exception.
 */
#include "FrameworkTesting.h"

#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/MissingLayoutError.h"

namespace CoreTest {
namespace {

using Platform::UI::Element;

class Leaf : public Probe {
public:
    explicit Leaf(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Leaf", PageXml) { }
};

// Declares its own child in its constructor, as the app's shell does.
class Branch : public Probe {
public:
    explicit Branch(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Branch", PageXml)
    {
        // Runs while Branch itself is still being constructed, hence Leaf.new and
        // Leaf.OnInitialize come before Branch.OnInitialize in the journal.
        builder->AddChild<Leaf>();
    }
};

class Second : public Probe {
public:
    explicit Second(const std::shared_ptr<IUIBuilder>& builder) : Probe(builder, "Second", PageXml) { }
};

class Tree : public Probe {
public:
    explicit Tree(const std::shared_ptr<IUIBuilder>& builder)
        : Probe(builder, "Tree", R"(<Layout><Element name="slot-header"/><Element name="slot-footer"/><Element name="slot-default"/></Layout>)")
    {
        // InSlot applies to Branch, and the AddChild after it adds to Tree, not to Branch. Second
        // names no slot and therefore lands in slot-default.
        builder->AddChild<Branch>().InSlot(KelvarraUI::Slots::Header).AddChild<Second>();
    }
};

using UIBuilderTest = FrameworkTest;

TEST_F(UIBuilderTest, BuildsParentFirstThenEachChildsSubtreeWithOneDirtyCleanPairPerBuilder)
{
    Builder->CreateComponent<Tree>();
    // Children declared in a constructor are set up before their parent.
    EXPECT_EQ(JournalOf(""), (std::vector<std::string> { "Tree.new", "Branch.new", "Leaf.new", "Leaf.OnInitialize",
                                 "Branch.OnInitialize", "Second.new", "Second.OnInitialize", "Tree.OnInitialize" }));
    Journal().clear();
    Log.Clear();

    const auto tree = Builder->Build(Document->Root());

    EXPECT_EQ(Journal(), (std::vector<std::string> { "Tree.OnSetup", "Branch.OnSetup", "Leaf.OnSetup", "Second.OnSetup" }));
    std::vector<std::string> notices;
    for (const auto& text : Log.Texts()) {
        if (text.starts_with("Dirtied by ") || text.starts_with("Cleaned by ")) {
            notices.push_back(text);
        }
    }
    // Notices nest like brackets: Leaf closes before Branch, and Second opens after Branch's whole
    // subtree is closed. Tree closes last, which leaves the host clean.
    EXPECT_EQ(notices, (std::vector<std::string> { "Dirtied by Tree", "Dirtied by Branch", "Dirtied by Leaf", "Cleaned by Leaf",
                           "Cleaned by Branch", "Dirtied by Second", "Cleaned by Second", "Cleaned by Tree" }));
    EXPECT_FALSE(Log.Contains("Cleaning in wrong order"));
    EXPECT_FALSE(Host->IsDirty());

    ASSERT_EQ(tree->Children().size(), 2U);
    const auto& branch = tree->Children()[0];
    EXPECT_EQ(branch->Node()->Parent(), tree->Node()->Q("slot-header"));
    EXPECT_EQ(tree->Children()[1]->Node()->Parent(), tree->Node()->Q("slot-default"));
    ASSERT_EQ(branch->Children().size(), 1U);
    EXPECT_EQ(branch->Children()[0]->Node()->Parent(), branch->Node());
}

TEST_F(UIBuilderTest, InSlotNamesTheSlotOfTheLastChildOnly)
{
    Builder->CreateComponent<Shell>();
    // Shell exists but has no child yet, so the call has no target; it logs a warning and the
    // builder stays usable.
    Builder->InSlot("slot-header");
    EXPECT_EQ(Log.Count("UIBuilder WARN: InSlot(\"slot-header\") called when no children present"), 1);

    // The second name wins; the child added after it has none.
    Builder->AddChild<About>().InSlot(KelvarraUI::Slots::Header).InSlot(KelvarraUI::Slots::Navigation).AddChild<Scan>();
    const auto shell = Builder->Build(Document->Root());
    ASSERT_EQ(shell->Children().size(), 2U);
    EXPECT_EQ(shell->Children()[0]->Node()->Parent(), shell->Node()->Q("slot-navigation"));
    EXPECT_EQ(shell->Children()[1]->Node()->Parent(), shell->Node()->Q("slot-default"));
    EXPECT_EQ(Log.Count("not found on"), 0);
}

TEST_F(UIBuilderTest, RebuildingABuilderRemountsTheSameComponent)
{
    Builder->CreateComponent<Home>();
    const auto first = Builder->Build(Document->Root());
    // Unmounts the component while the builder still holds it, so the next Build mounts the same
    // object and does not construct or initialize it again.
    first->RemoveSelf();
    const auto second = Builder->Build(Document->Root());
    EXPECT_EQ(first, second);
    EXPECT_EQ(JournalCount("Home.new"), 1);
    EXPECT_EQ(JournalCount("Home.OnInitialize"), 1);
    EXPECT_EQ(JournalCount("Home.OnSetup"), 2);
}

TEST_F(UIBuilderTest, ACallbackContinuesDeclaringOnTheSameBuilder)
{
    IUIBuilder* seen = nullptr;
    std::string nameInCallback;
    EXPECT_EQ(Builder->GetComponentName(), "UIBUILDERNAME: NO COMPONENT");
    // The callback runs inside CreateComponent, once the component exists: the name is already
    // Shell there, and Home becomes its child.
    Builder->CreateComponent<Shell>([&](IUIBuilder& builder) {
        seen = &builder;
        nameInCallback = builder.GetComponentName();
        builder.AddChild<Home>();
    });
    EXPECT_EQ(seen, Builder.get());
    EXPECT_EQ(nameInCallback, "Shell");
    EXPECT_EQ(Builder->Build(Document->Root())->Children().size(), 1U);
}

TEST_F(UIBuilderTest, RoutesCreateTheirPagesAtDeclarationAndMakeTheDeclarerTheRouterHost)
{
    Builder->CreateComponent<Shell>([](IUIBuilder& builder) { builder.Route<Home>(Route::Home).Route<About>(Route::About); });
    EXPECT_EQ(JournalOf("Home."), (std::vector<std::string> { "Home.new", "Home.OnInitialize" }));
    EXPECT_EQ(JournalOf("About."), (std::vector<std::string> { "About.new", "About.OnInitialize" }));
    EXPECT_TRUE(Log.Contains("Registering route: Home with component: CoreTest.Home"));
    EXPECT_TRUE(Log.Contains("Registering route: About with component: CoreTest.About"));
    // The routes were declared after Shell existed, so Shell is the component the router shows its
    // pages in.
    EXPECT_EQ(Host->Router()->Component(), Builder->Component());
    // The pages are not children: building the shell mounts none of them.
    EXPECT_TRUE(Builder->Build(Document->Root())->Children().empty());
    EXPECT_EQ(JournalCount("Home.OnSetup"), 0);
}

TEST_F(UIBuilderTest, ARouteDeclaredBeforeAComponentLogsAndItsSwapDoesNotCrash)
{
    // No component exists yet, so the router gets none to show pages in. The route itself is
    // registered all the same: Navigate below finds Home and logs the attempted swap.
    Builder->Route<Home>(Route::Home);
    EXPECT_TRUE(Log.Contains("Setting route before creating component"));
    EXPECT_EQ(Host->Router()->Component(), nullptr);

    Host->Router()->Navigate(Route::Home);
    EXPECT_TRUE(Log.Contains("[Rebuilding] last: , new: CoreTest.Home"));
    EXPECT_TRUE(Log.Contains("[Rebuilding] The router has no host component to show CoreTest.Home in"));
    EXPECT_EQ(JournalCount("Home.OnSetup"), 0);
    EXPECT_FALSE(Host->IsDirty());

    // A builder without a component builds nothing.
    EXPECT_EQ(UIBuilder::Create(Host)->Build(Document->Root()), nullptr);
    EXPECT_TRUE(Log.Contains("A builder without a component cannot be built"));
    EXPECT_FALSE(Host->IsDirty());
}

TEST_F(UIBuilderTest, ABuildThatEndsByAnExceptionStillMarksTheHostClean)
{
    Builder->CreateComponent<Shell>([](IUIBuilder& builder) { builder.Route<Home>(Route::Home).AddChild<About>(); });
    Builder->Build(Document->Root());
    // About loses its layout while unmounted; the next build of the shell fails in it.
    auto& about = LiveAs<About>("About");
    about.RemoveSelf();
    about.SetLayout(nullptr);
    // The shell has to be unmounted too, so that the next Build mounts it again and reaches About
    // without its layout.
    Builder->Component()->RemoveSelf();
    Log.Clear();

    EXPECT_THROW(Builder->Build(Document->Root()), KelvarraUI::MissingLayoutError);
    EXPECT_FALSE(Host->IsDirty());
    // The notices still come innermost first while the exception passes through both builds.
    EXPECT_EQ(LogLines("Cleaned by "), (std::vector<std::string> { "Cleaned by About", "Cleaned by Shell" }));
    EXPECT_FALSE(Log.Contains("Cleaning in wrong order"));

    // Page swaps are not held back afterwards.
    Host->Router()->Navigate(Route::Home);
    // A navigation made while the host is dirty waits for it to become clean; Home mounting right
    // away shows that no build is left marked as in progress.
    EXPECT_EQ(JournalCount("Home.OnSetup"), 1);
}

} // namespace
} // namespace CoreTest
