/*
 * Pins down when a set on a Signal counts as a change and what handlers see of it. Pairs of values
 * go through EventsRaised, which counts the calls that one set makes on the three events. The
 * SignalOrder fixture instead has its handlers write a text trace, so that order, arguments and
 * the value stored at the time of a call are compared together. The last test subscribes through
 * the untyped base reference.
 */
#include "UserInterface/Core/Signal.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraUI::Signal;

enum class Route : int { Splash = 0, Home = 1 };

// Equal fields, so only identity can tell two of them apart.
struct Asset {
    std::string Name;
    // Comparing the pointed-to assets would find two "Mill" objects equal; the table expects a
    // change there, so pointers have to be compared by address.
    bool operator==(const Asset&) const = default;
};

// How many of the three events one set raises (0 or 3 by the set rule).
template <typename T>
int EventsRaised(T from, T to)
{
    // The starting value goes in before the subscriptions, so the count covers the one SetValue
    // alone.
    Signal<T> signal(std::move(from));
    int raised = 0;
    signal.OnChanged.Subscribe([&](const T&) { ++raised; });
    signal.OnChangedWithPrev.Subscribe([&](const T&, const T&) { ++raised; });
    signal.OnChangedUntyped.Subscribe([&] { ++raised; });
    signal.SetValue(std::move(to));
    return raised;
}

TEST(Signal, EqualityDecidesWhetherASetIsAChange)
{
    // NaN is unequal to itself under ==, so a signal relying on == alone would raise all three
    // events on a set from NaN to NaN; the table expects none.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto story = std::make_shared<Asset>(Asset { "Mill" });
    const auto twin = std::make_shared<Asset>(Asset { "Mill" });
    Asset plain { "Mill" };
    Asset plainTwin { "Mill" };
    using Text = std::optional<std::string>;
    using OptionalRoute = std::optional<Route>;

    struct Case {
        const char* Name;
        std::function<int()> Raised;
        bool Changes;
    };
    // 0.0 and -0.0 compare equal and count as the same, while 1.0 and the next float above it
    // differ, which rules out a tolerance. An empty string and no string are two distinct values.
    // Rows with nullopt name the type explicitly, because an optional T cannot be deduced from
    // nullopt.
    const Case cases[] = {
        { "int same", [] { return EventsRaised(1, 1); }, false },
        { "int other", [] { return EventsRaised(1, 2); }, true },
        { "bool same", [] { return EventsRaised(true, true); }, false },
        { "bool other", [] { return EventsRaised(false, true); }, true },
        { "NaN to NaN", [&] { return EventsRaised(nan, nan); }, false },
        { "double NaN to NaN", [] { return EventsRaised(std::nan(""), std::nan("")); }, false },
        { "0.0 to -0.0", [] { return EventsRaised(0.0f, -0.0f); }, false },
        { "1.0 to next float", [] { return EventsRaised(1.0f, std::nextafter(1.0f, 2.0f)); }, true },
        { "1.0 to NaN", [&] { return EventsRaised(1.0f, nan); }, true },
        { "NaN to 1.0", [&] { return EventsRaised(nan, 1.0f); }, true },
        { "enum same", [] { return EventsRaised(Route::Home, Route::Home); }, false },
        { "enum other", [] { return EventsRaised(Route::Home, Route::Splash); }, true },
        { "optional enum none to none", [] { return EventsRaised<OptionalRoute>(std::nullopt, std::nullopt); }, false },
        { "optional enum none to value", [] { return EventsRaised<OptionalRoute>(std::nullopt, Route::Splash); }, true },
        { "optional enum value to none", [] { return EventsRaised<OptionalRoute>(Route::Splash, std::nullopt); }, true },
        { "optional enum same value", [] { return EventsRaised<OptionalRoute>(Route::Home, Route::Home); }, false },
        { "optional enum other value", [] { return EventsRaised<OptionalRoute>(Route::Home, Route::Splash); }, true },
        { "empty string to none", [] { return EventsRaised<Text>("", std::nullopt); }, true },
        { "none to empty string", [] { return EventsRaised<Text>(std::nullopt, ""); }, true },
        { "none to none", [] { return EventsRaised<Text>(std::nullopt, std::nullopt); }, false },
        { "string same", [] { return EventsRaised<Text>("a", "a"); }, false },
        { "string case differs", [] { return EventsRaised<Text>("a", "A"); }, true },
        { "same object", [&] { return EventsRaised(story, story); }, false },
        { "object with equal fields", [&] { return EventsRaised(story, twin); }, true },
        { "object to none", [&] { return EventsRaised(story, std::shared_ptr<Asset>()); }, true },
        { "none to none object", [] { return EventsRaised(std::shared_ptr<Asset>(), std::shared_ptr<Asset>()); }, false },
        { "same raw object", [&] { return EventsRaised(&plain, &plain); }, false },
        { "raw object with equal fields", [&] { return EventsRaised(&plain, &plainTwin); }, true },
    };
    for (const Case& c : cases) {
        // A result of 1 or 2 would mean that the events disagree about the same set, so it fails
        // for both kinds of row.
        EXPECT_EQ(c.Raised(), c.Changes ? 3 : 0) << c.Name;
    }
}

TEST(Signal, AnEqualSetKeepsTheStoredValue)
{
    Signal<float> zero(0.0f);
    zero.SetValue(-0.0f);
    // A comparison with 0.0f would pass for either zero; the sign bit shows that the old positive
    // zero is still stored.
    EXPECT_FALSE(std::signbit(zero.Value()));

    const auto original = std::make_shared<Asset>(Asset { "Mill" });
    Signal<std::shared_ptr<Asset>> story(original);
    const auto twin = std::make_shared<Asset>(Asset { "Mill" });
    story.SetValue(twin);
    EXPECT_EQ(story.Value(), twin);
}

// Records the calls of A and B on OnChanged, W on OnChangedWithPrev and U on OnChangedUntyped, with
// the value each of them read.
class SignalOrder : public ::testing::Test {
protected:
    // Reads the signal during the call, so an entry can show an argument and a stored value that
    // differ, such as "B(2) reads 3" in the nested test.
    void Record(const std::string& call) { Calls.push_back(call + " reads " + std::to_string(Value.Value())); }

    // insideA runs after A has been recorded, so A's entry is in the trace even when insideA
    // throws. The default is an empty function, which is skipped.
    void SubscribeAll(std::function<void(int)> insideA = nullptr)
    {
        Value.OnChanged.Subscribe([this, insideA](int v) {
            Record("A(" + std::to_string(v) + ")");
            if (insideA) {
                insideA(v);
            }
        });
        B = Value.OnChanged.Subscribe([this](int v) { Record("B(" + std::to_string(v) + ")"); });
        Value.OnChangedWithPrev.Subscribe(
            [this](int p, int v) { Record("W(" + std::to_string(p) + ", " + std::to_string(v) + ")"); });
        Value.OnChangedUntyped.Subscribe([this] { Record("U()"); });
    }

    Signal<int> Value { 1 };
    Platform::EventSubscription B;
    std::vector<std::string> Calls;
};

TEST_F(SignalOrder, EventsRunInOrderAndSeeTheStoredValue)
{
    SubscribeAll();
    Value.SetValue(2);
    EXPECT_EQ(Calls, (std::vector<std::string> { "A(2) reads 2", "B(2) reads 2", "W(1, 2) reads 2", "U() reads 2" }));
}

TEST_F(SignalOrder, AThrowingHandlerSkipsTheRestOfThatChangeOnly)
{
    bool doThrow = true;
    SubscribeAll([&](int) {
        if (doThrow) {
            throw std::runtime_error("handler failed");
        }
    });
    // The exception leaves SetValue, but 2 was stored before the handlers ran and is not rolled
    // back. That is why the next change reports 2 as its previous value, in W(2, 3).
    EXPECT_THROW(Value.SetValue(2), std::runtime_error);
    EXPECT_EQ(Calls, (std::vector<std::string> { "A(2) reads 2" }));
    EXPECT_EQ(Value.Value(), 2);

    doThrow = false;
    Calls.clear();
    Value.SetValue(3);
    EXPECT_EQ(Calls, (std::vector<std::string> { "A(3) reads 3", "B(3) reads 3", "W(2, 3) reads 3", "U() reads 3" }));
}

TEST_F(SignalOrder, ANestedSetRunsWholeBeforeTheOuterChangeGoesOn)
{
    SubscribeAll([&](int v) {
        // The condition ends the recursion: the nested set calls A with 3, which sets nothing
        // further.
        if (v == 2) {
            Value.SetValue(3);
            // Equal to the value just stored, so it adds nothing to the trace.
            Value.SetValue(3);
        }
    });
    Value.SetValue(2);
    // The outer change keeps its own arguments: B and W still get 2 and (1, 2) after the nested
    // change, though both read 3 from the signal.
    EXPECT_EQ(Calls, (std::vector<std::string> {
                         "A(2) reads 2",
                         "A(3) reads 3", "B(3) reads 3", "W(2, 3) reads 3", "U() reads 3",
                         "B(2) reads 3", "W(1, 2) reads 3", "U() reads 3" }));
    EXPECT_EQ(Value.Value(), 3);
}

TEST_F(SignalOrder, HandlersChangedDuringARaise)
{
    std::vector<std::string> late;
    bool once = true;
    SubscribeAll([&](int) {
        if (!once) {
            return;
        }
        once = false;
        // Too late for the raise in progress: B still gets 2 and drops out from the change to 3
        // onwards.
        B.Unsubscribe();
        Value.OnChanged.Subscribe([&](int v) { late.push_back("changed " + std::to_string(v)); });
        // This event's own raise has not begun yet, so the new handler is called for the current
        // change, while the one just added to OnChanged waits for the next.
        Value.OnChangedUntyped.Subscribe([&] { late.push_back("untyped"); });
    });

    Value.SetValue(2);
    EXPECT_EQ(Calls, (std::vector<std::string> { "A(2) reads 2", "B(2) reads 2", "W(1, 2) reads 2", "U() reads 2" }));
    EXPECT_EQ(late, (std::vector<std::string> { "untyped" }));

    Calls.clear();
    late.clear();
    Value.SetValue(3);
    EXPECT_EQ(Calls, (std::vector<std::string> { "A(3) reads 3", "W(2, 3) reads 3", "U() reads 3" }));
    EXPECT_EQ(late, (std::vector<std::string> { "changed 3", "untyped" }));
}

TEST(Signal, UntypedSubscriptionsThroughTheBaseAreRemovedOneByOne)
{
    Signal<std::optional<std::string>> title(std::nullopt);
    Signal<>& untyped = title;
    int calls = 0;
    const auto handler = [&] { ++calls; };
    auto first = untyped.SubscribeUntyped(handler);
    // The returned subscription is dropped, yet the handler stays registered, as the count of 2
    // below shows.
    untyped.SubscribeUntyped(handler);

    title.SetValue("Home");
    EXPECT_EQ(calls, 2);

    untyped.UnsubscribeUntyped(first);
    // Removing the same subscription again must not take the second one with it, although both
    // hold the same handler: the next change still adds one call, 2 + 1 = 3.
    untyped.UnsubscribeUntyped(first);
    title.SetValue("About");
    EXPECT_EQ(calls, 3);
}

} // namespace
