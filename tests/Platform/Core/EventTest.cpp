/*
 * Checks how an event treats its handler list: call order, changes made during a raise, removal,
 * lifetime and exceptions. Handlers record their calls in locals captured by reference, and the
 * tests compare those records after Raise returns.
 */
#include "Platform/Core/Event.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::Event;
using Platform::EventSubscription;

TEST(Event, HandlersRunInOrderAndDuplicatesTwice)
{
    Event<int> event;
    std::vector<std::string> calls;
    auto a = [&](int v) { calls.push_back(std::string("a").append(std::to_string(v))); };
    event.Subscribe(a);
    event.Subscribe([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
    // Subscribing the same callable again adds another entry and leaves the earlier one in place,
    // so "a1" appears on both sides of "b1".
    event.Subscribe(a);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string> { "a1", "b1", "a1" }));
}

TEST(Event, ARaiseWalksTheListItTook)
{
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and uses it only once
    // Raise runs, after the assignment below.
    EventSubscription second;
    event.Subscribe([&] {
        calls.push_back("first");
        second.Unsubscribe();
        event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "second" }));
    calls.clear();
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string> { "first", "added" }));
}

TEST(Event, UnsubscribeRemovesExactlyThatSubscription)
{
    Event<> event;
    int count = 0;
    auto handler = [&] { ++count; };
    auto first = event.Subscribe(handler);
    event.Subscribe(handler);
    first.Unsubscribe();
    // The repeat must not take away the other subscription, although it holds an equal handler: a
    // handle stands for one entry, not for a callable.
    first.Unsubscribe();
    event.Raise();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(Event, UnsubscribeAfterTheEventIsGoneDoesNothing)
{
    EventSubscription subscription;
    {
        auto event = std::make_unique<Event<>>();
        subscription = event->Subscribe([] { });
    }
    subscription.Unsubscribe();
    SUCCEED();
}

TEST(Event, AThrowingHandlerStopsTheRaiseAndLeavesTheEventUsable)
{
    Event<> event;
    int after = 0;
    bool doThrow = true;
    event.Subscribe([&] {
        if (doThrow) {
            throw std::runtime_error("boom");
        }
    });
    event.Subscribe([&] { ++after; });
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // The throw removed neither entry, so the next raise reaches the second handler.
    doThrow = false;
    event.Raise();
    EXPECT_EQ(after, 1);
}

} // namespace
