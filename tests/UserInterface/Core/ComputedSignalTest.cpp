/*
 * Tests a signal whose value a lambda derives from other signals. The lambda runs once during
 * construction and again on changes of the signals in the second argument, whatever else it may
 * read. The tests count those runs and record the raised changes next to the final value, because
 * a recompute that gives an equal result raises nothing. Handlers run in subscription order, so
 * the order in which signals are built and handlers subscribed is part of several tests.
 */
#include "UserInterface/Core/ComputedSignal.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraUI::ComputedSignal;
using KelvarraUI::Signal;

TEST(ComputedSignal, ConstructionComputesOnceAndRaisesNothing)
{
    Signal<int> count(2);
    int computed = 0;
    ComputedSignal<bool> many([&] { ++computed; return count.Value() > 1; }, { count });
    EXPECT_EQ(computed, 1);
    EXPECT_TRUE(many.Value());
}

TEST(ComputedSignal, RecomputesOnlyOnChangesOfItsSources)
{
    Signal<bool> visited(false);
    Signal<bool> skip(false);
    // The lambda reads this signal, but the source list leaves it out, so its changes trigger
    // nothing.
    Signal<int> unlisted(0);
    int computed = 0;
    ComputedSignal<bool> show([&] { ++computed; return !visited.Value() && !skip.Value() && unlisted.Value() == 0; },
                              { visited, skip });
    std::vector<std::pair<bool, bool>> changes;
    show.OnChangedWithPrev.Subscribe([&](bool p, bool v) { changes.emplace_back(p, v); });

    // A fresh run would now give false, since unlisted is 1. The value stays true because no
    // recompute happens.
    unlisted.SetValue(1);
    EXPECT_EQ(computed, 1);
    EXPECT_TRUE(show.Value());

    // Back to 0 before a listed source changes, so the false that follows can only come from skip.
    unlisted.SetValue(0);
    skip.SetValue(true);
    EXPECT_FALSE(show.Value());
    visited.SetValue(true); // recomputes to an equal result
    // One run at construction, one for skip and one for visited; the two changes of unlisted add
    // none.
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>> { { true, false } }));
}

TEST(ComputedSignal, WithoutSourcesItChangesOnlyByDirectSets)
{
    int computed = 0;
    ComputedSignal<int> constant([&] { return ++computed; }, {});
    // The lambda would return 2 on a second run, so a value of 5 with computed still 1 shows that
    // a direct set bypasses it.
    constant.SetValue(5);
    EXPECT_EQ(constant.Value(), 5);
    EXPECT_EQ(computed, 1);
}

TEST(ComputedSignal, ADirectSetGivesWayAtTheNextSourceChange)
{
    Signal<int> page(0);
    ComputedSignal<bool> first([&] { return page.Value() == 0; }, { page });
    first.SetValue(false);
    EXPECT_FALSE(first.Value());
    // Page must leave 0 first, as setting an equal value is no change. At 3 the lambda gives
    // false, which matches the direct set; at 0 it gives true and replaces it.
    page.SetValue(3);
    page.SetValue(0);
    EXPECT_TRUE(first.Value());
}

// The recompute runs among the source's untyped handlers, in subscription order, and each computed
// signal's whole change completes before the next handler of the source.
TEST(ComputedSignal, RecomputeRunsInsideTheSourcesUntypedHandlers)
{
    auto page = std::make_shared<Signal<int>>(0);
    std::vector<std::string> calls;
    ComputedSignal<int> doubled([&] { return page->Value() * 2; }, { page });
    page->OnChanged.Subscribe([&](int) { calls.push_back("source changed sees " + std::to_string(doubled.Value())); });
    page->OnChangedWithPrev.Subscribe(
        [&](int, int) { calls.push_back("source with prev sees " + std::to_string(doubled.Value())); });
    // Lists the signal itself, where doubled was given the shared_ptr; the list accepts both
    // forms.
    ComputedSignal<int> tripled([&] { return page->Value() * 3; }, { *page });
    doubled.OnChangedUntyped.Subscribe([&] { calls.push_back("doubled untyped sees tripled " + std::to_string(tripled.Value())); });
    tripled.OnChanged.Subscribe([&](int v) { calls.push_back("tripled " + std::to_string(v)); });
    page->OnChangedUntyped.Subscribe([&] { calls.push_back("source untyped sees " + std::to_string(doubled.Value())); });

    page->SetValue(1);
    // With page going from 0 to 1, both typed handlers run before any recompute and see 0. Then
    // doubled becomes 2 and raises while tripled is still 0, tripled becomes 3, and the handler
    // subscribed last sees 2.
    EXPECT_EQ(calls, (std::vector<std::string> {
                         "source changed sees 0",
                         "source with prev sees 0",
                         "doubled untyped sees tripled 0",
                         "tripled 3",
                         "source untyped sees 2" }));
}

TEST(ComputedSignal, ASourceListedTwiceRecomputesTwice)
{
    Signal<int> count(0);
    int computed = 0;
    int raised = 0;
    ComputedSignal<int> copy([&] { ++computed; return count.Value(); }, { count, count });
    copy.OnChanged.Subscribe([&](int) { ++raised; });
    count.SetValue(1);
    // One run at construction and one for each listing. The second run after the change gives 1
    // again, so only the first raises.
    EXPECT_EQ(computed, 3);
    EXPECT_EQ(raised, 1);
}

TEST(ComputedSignal, AThrowingComputeLeavesTheSourceSetter)
{
    // The constructor runs the lambda itself, so the exception reaches whoever creates the signal.
    EXPECT_THROW(ComputedSignal<int>([]() -> int { throw std::runtime_error("compute failed"); }, {}),
                 std::runtime_error);

    Signal<int> count(0);
    ComputedSignal<int> checked([&] {
        if (count.Value() < 0) {
            throw std::runtime_error("negative");
        }
        return count.Value();
    }, { count });
    // The source takes its new value before it raises, so it keeps -1 after the exception, while
    // checked keeps its last good result, 0.
    EXPECT_THROW(count.SetValue(-1), std::runtime_error);
    EXPECT_EQ(count.Value(), -1);
    EXPECT_EQ(checked.Value(), 0);

    // The earlier exception did not end the subscription, so this change recomputes as usual.
    count.SetValue(4);
    EXPECT_EQ(checked.Value(), 4);
}

TEST(ComputedSignal, EitherSideMayBeDestroyedFirst)
{
    Signal<int> lasting(0);
    {
        ComputedSignal<int> shortLived([&] { return lasting.Value(); }, { lasting });
    }
    lasting.SetValue(1);
    // The destroyed signal took its recompute off the source's handler list; a leftover handler
    // would refer to a dead object.
    EXPECT_EQ(lasting.OnChangedUntyped.Count(), 0u);

    auto source = std::make_unique<Signal<int>>(0);
    // The lambda must not read the source here, because follower outlives it.
    ComputedSignal<int> follower([] { return 7; }, { *source });
    source.reset();
    follower.SetValue(2);
    EXPECT_EQ(follower.Value(), 2);
}

// The source's raise walks the handler list it took, which still holds the recompute of a computed
// signal that an earlier handler destroyed: that recompute must not run.
TEST(ComputedSignal, OneDestroyedDuringItsSourcesRaiseIsNotRecomputed)
{
    Signal<int> source(0);
    std::unique_ptr<ComputedSignal<int>> doomed;
    // Subscribed before doomed exists, so it runs ahead of doomed's recompute in the same raise.
    // In the other order the recompute would run first and computed would reach 2.
    source.OnChangedUntyped.Subscribe([&] { doomed.reset(); });
    int computed = 0;
    // make_unique cannot deduce a type from a braced list, so the list type is spelled out.
    doomed = std::make_unique<ComputedSignal<int>>([&] { ++computed; return source.Value(); }, std::initializer_list<std::reference_wrapper<Signal<>>> { source });
    ComputedSignal<int> survivor([&] { return source.Value() * 2; }, { source });

    source.SetValue(1);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(computed, 1);
    // Handlers after the destroyed one still run: 1 * 2 gives 2.
    EXPECT_EQ(survivor.Value(), 2);
}

} // namespace
