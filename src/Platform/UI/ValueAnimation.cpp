/*
 * Each step checks the element, adds the time, hands over the value and only then settles whether
 * the animation ended.
 */
#include "Platform/UI/ValueAnimation.h"

#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"

#include <algorithm>

namespace Platform::UI {

ValueAnimation::ValueAnimation(std::weak_ptr<Element> element, float from, float to, double durationSeconds, Setter setter)
    : _element(std::move(element))
    , _from(from)
    , _to(to)
    , _durationSeconds(std::max(0.0, durationSeconds))
    , _setter(std::move(setter))
{
}

bool ValueAnimation::Advance(double deltaSeconds)
{
    if (!_running) {
        return false;
    }
    const auto element = _element.lock();
    if (!element || !element->Document()) {
        _running = false;
        return false;
    }
    _elapsedSeconds += std::max(0.0, deltaSeconds);
    // A duration of 0 is done at the first step, so the division below never sees it.
    const bool done = _elapsedSeconds >= _durationSeconds;
    float value = _to;
    if (!done) {
        const float progress = static_cast<float>(_elapsedSeconds / _durationSeconds);
        // From 10 to 20 with an eased progress of 0.25 gives 12.5.
        value = _from + (_to - _from) * Easing::Apply(_easing, progress);
    }
    if (_setter) {
        _setter(*element, value);
    }
    // The setter may have stopped the animation; a stopped one does not complete.
    if (!_running) {
        return false;
    }
    if (done) {
        // Cleared before the event, so its handlers find the animation no longer running.
        _running = false;
        OnCompleted.Raise();
        return false;
    }
    return true;
}

} // namespace Platform::UI
