#pragma once

#include "Platform/Core/Event.h"
#include "Platform/UI/Easing.h"

#include <functional>
#include <memory>

namespace Platform::UI {

class Element;

// One float animated from a start to an end value over a duration, on an element. Made by
// Animations::Start and advanced by Animations::Update. Each update hands the eased value to the
// setter; the last update hands it exactly the end value and then raises OnCompleted. It stops
// without completing when stopped, when its element leaves its document, or when the element is
// gone or in no document at an update.
class ValueAnimation {
public:
    using Setter = std::function<void(Element&, float)>;

    ValueAnimation(const ValueAnimation&) = delete;
    ValueAnimation& operator=(const ValueAnimation&) = delete;

    ValueAnimation& SetEasing(EasingMode easing)
    {
        _easing = easing;
        return *this;
    }
    EasingMode GetEasing() const { return _easing; }
    float DurationSeconds() const { return static_cast<float>(_durationSeconds); }

    void Stop() { _running = false; }
    bool IsRunning() const { return _running; }

    Platform::Event<> OnCompleted;

private:
    friend class Animations;

    ValueAnimation(std::weak_ptr<Element> element, float from, float to, double durationSeconds, Setter setter);
    // False once the animation has ended, by completing or by stopping.
    bool Advance(double deltaSeconds);

    std::weak_ptr<Element> _element;
    float _from { 0 };
    float _to { 0 };
    double _durationSeconds { 0 };
    double _elapsedSeconds { 0 };
    // The frame count when it was started.
    int _startFrame { 0 };
    EasingMode _easing { EasingMode::Linear };
    Setter _setter;
    bool _running { true };
};

} // namespace Platform::UI
