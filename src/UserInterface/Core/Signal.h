#pragma once

#include "Platform/Core/Event.h"

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace KelvarraUI {

// Decides whether a set is a change. Values of other types compare with operator==.
template <typename T>
struct SignalEquality {
    static bool Equal(const T& a, const T& b) { return a == b; }
};

// NaN is a value like any other here: setting NaN over NaN is no change. 0.0 and -0.0 are equal.
template <std::floating_point T>
struct SignalEquality<T> {
    static bool Equal(T a, T b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

template <typename T>
    requires std::is_enum_v<T>
struct SignalEquality<T> {
    static bool Equal(T a, T b)
    {
        using Underlying = std::underlying_type_t<T>;
        return static_cast<Underlying>(a) == static_cast<Underlying>(b);
    }
};

// None equals only none, so none and "" differ.
template <typename T>
struct SignalEquality<std::optional<T>> {
    static bool Equal(const std::optional<T>& a, const std::optional<T>& b)
    {
        if (a.has_value() != b.has_value()) {
            return false;
        }
        return !a.has_value() || SignalEquality<T>::Equal(*a, *b);
    }
};

// Objects compare by identity, whatever their contents.
template <typename T>
struct SignalEquality<std::shared_ptr<T>> {
    static bool Equal(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) { return a.get() == b.get(); }
};

template <typename T>
struct SignalEquality<T*> {
    static bool Equal(const T* a, const T* b) { return a == b; }
};

template <typename T = void>
class Signal;

// The untyped base: lets signals of different value types stand in one list and be observed without
// knowing their value type.
template <>
class Signal<void> {
public:
    virtual ~Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    virtual Platform::EventSubscription SubscribeUntyped(Platform::Event<>::Handler handler) = 0;
    virtual void UnsubscribeUntyped(Platform::EventSubscription& subscription) = 0;

protected:
    Signal() = default;
};

// An observable value. A set that changes the value stores it, then raises OnChanged(new),
// OnChangedWithPrev(previous, new) and OnChangedUntyped(), all before the setter returns. Handlers are
// not guarded: an exception leaves the setter, skips the rest of that change and keeps the new value.
template <typename T>
class Signal : public Signal<void> {
public:
    explicit Signal(T initial) : _value(std::move(initial)) { }

    const T& Value() const { return _value; }

    void SetValue(T value)
    {
        if (SignalEquality<T>::Equal(_value, value)) {
            return;
        }
        T previous = std::exchange(_value, value);
        // Handlers get this change's values even when a nested set has already replaced _value.
        OnChanged.Raise(value);
        OnChangedWithPrev.Raise(previous, value);
        OnChangedUntyped.Raise();
    }

    Platform::EventSubscription SubscribeUntyped(Platform::Event<>::Handler handler) override
    {
        return OnChangedUntyped.Subscribe(std::move(handler));
    }
    void UnsubscribeUntyped(Platform::EventSubscription& subscription) override
    {
        OnChangedUntyped.Unsubscribe(subscription);
    }

    Platform::Event<const T&> OnChanged;
    Platform::Event<const T&, const T&> OnChangedWithPrev;
    Platform::Event<> OnChangedUntyped;

private:
    T _value;
};

} // namespace KelvarraUI
