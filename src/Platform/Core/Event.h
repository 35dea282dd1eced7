#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

namespace Detail {

template <typename... Args>
struct EventState {
    struct Entry {
        std::uint64_t Id;
        std::shared_ptr<const std::function<void(Args...)>> Handler;
    };
    // Replaced as a whole on every change, so a raise walks the list it took.
    std::shared_ptr<const std::vector<Entry>> Handlers { std::make_shared<const std::vector<Entry>>() };
    std::uint64_t NextId { 1 };

    void Remove(std::uint64_t id)
    {
        auto next = std::make_shared<std::vector<Entry>>();
        next->reserve(Handlers->size());
        bool removed = false;
        for (const Entry& entry : *Handlers) {
            if (!removed && entry.Id == id) {
                removed = true;
                continue;
            }
            next->push_back(entry);
        }
        if (removed) {
            Handlers = std::move(next);
        }
    }
};

} // namespace Detail

// Names one subscription. Unsubscribing removes exactly that one, and does nothing once the event
// is gone or the subscription was already removed.
class EventSubscription {
public:
    EventSubscription() = default;

    void Unsubscribe()
    {
        if (_remove) {
            auto remove = std::exchange(_remove, nullptr);
            remove();
        }
    }
    explicit operator bool() const { return static_cast<bool>(_remove); }

private:
    template <typename...>
    friend class Event;
    explicit EventSubscription(std::function<void()> remove) : _remove(std::move(remove)) { }

    std::function<void()> _remove;
};

// An ordered handler list. The same handler subscribed twice is called twice. A raise calls the
// handlers of the list as it was when the raise began; an exception from a handler leaves Raise.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventSubscription Subscribe(Handler handler)
    {
        auto next = std::make_shared<std::vector<Entry>>(*_state->Handlers);
        const std::uint64_t id = _state->NextId++;
        next->push_back(Entry { id, std::make_shared<const Handler>(std::move(handler)) });
        _state->Handlers = std::move(next);
        std::weak_ptr<State> weak = _state;
        return EventSubscription([weak, id] {
            if (auto state = weak.lock()) {
                state->Remove(id);
            }
        });
    }

    void Unsubscribe(EventSubscription& subscription) { subscription.Unsubscribe(); }

    template <typename... A>
    void Raise(A&&... args) const
    {
        const auto handlers = _state->Handlers;
        for (const Entry& entry : *handlers) {
            (*entry.Handler)(args...);
        }
    }

    // Drops every subscription; their tokens then unsubscribe nothing.
    void Clear() { _state->Handlers = std::make_shared<const std::vector<Entry>>(); }

    std::size_t Count() const { return _state->Handlers->size(); }
    bool Empty() const { return _state->Handlers->empty(); }

private:
    using State = Detail::EventState<Args...>;
    using Entry = typename State::Entry;

    std::shared_ptr<State> _state { std::make_shared<State>() };
};

} // namespace Platform
