#pragma once

#include "Platform/UI/EventPhase.h"

#include <memory>

namespace Platform::UI {

class Element;

// Base of every UI event. The dispatcher fills in the target, the current element and the phase.
class EventBase {
public:
    virtual ~EventBase() = default;

    const std::shared_ptr<Element>& Target() const { return _target; }
    const std::shared_ptr<Element>& CurrentTarget() const { return _currentTarget; }
    PropagationPhase Phase() const { return _phase; }

    // The callbacks of the current element still run; no further element is visited.
    void StopPropagation() { _propagationStopped = true; }
    bool IsPropagationStopped() const { return _propagationStopped; }

    bool Bubbles() const { return _bubbles; }
    bool TricklesDown() const { return _tricklesDown; }

protected:
    EventBase(bool bubbles, bool tricklesDown) : _bubbles(bubbles), _tricklesDown(tricklesDown) { }
    EventBase(const EventBase&) = default;
    EventBase& operator=(const EventBase&) = default;

private:
    friend class EventDispatcher;

    std::shared_ptr<Element> _target;
    std::shared_ptr<Element> _currentTarget;
    PropagationPhase _phase { PropagationPhase::None };
    bool _propagationStopped { false };
    bool _bubbles { true };
    bool _tricklesDown { true };
};

} // namespace Platform::UI
