/*
 * Delivers one event in up to three legs: the ancestors from the root down, the target, then the
 * ancestors in reverse. The path is gathered before any callback runs and holds shared pointers,
 * so a callback that moves or removes elements neither changes the route nor frees an element
 * still to be visited.
 */
#include "Platform/UI/EventDispatcher.h"

#include "Platform/UI/Element.h"
#include "Platform/UI/EventBase.h"

#include <vector>

namespace Platform::UI {

void EventDispatcher::Dispatch(EventBase& event, const std::shared_ptr<Element>& target)
{
    if (!target) {
        return;
    }
    event._target = target;
    // Clears a stop left by an earlier dispatch, so one event object can be sent again.
    event._propagationStopped = false;

    // Root first.
    std::vector<std::shared_ptr<Element>> ancestors;
    for (auto parent = target->Parent(); parent; parent = parent->Parent()) {
        ancestors.insert(ancestors.begin(), parent);
    }

    auto visit = [&event](const std::shared_ptr<Element>& element, PropagationPhase phase) {
        event._currentTarget = element;
        event._phase = phase;
        if (phase == PropagationPhase::TrickleDown) {
            element->InvokeCallbacks(event, TrickleDown::TrickleDown);
        } else if (phase == PropagationPhase::BubbleUp) {
            element->InvokeCallbacks(event, TrickleDown::NoTrickleDown);
        } else {
            element->InvokeCallbacks(event, TrickleDown::TrickleDown);
            element->InvokeCallbacks(event, TrickleDown::NoTrickleDown);
        }
        // Read only after the calls above, so a stop set by a trickle-down callback at the target
        // still lets its other callbacks run.
        return !event._propagationStopped;
    };

    bool going = true;
    if (event.TricklesDown()) {
        for (auto it = ancestors.begin(); going && it != ancestors.end(); ++it) {
            going = visit(*it, PropagationPhase::TrickleDown);
        }
    }
    if (going) {
        going = visit(target, PropagationPhase::AtTarget);
    }
    if (going && event.Bubbles()) {
        for (auto it = ancestors.rbegin(); going && it != ancestors.rend(); ++it) {
            going = visit(*it, PropagationPhase::BubbleUp);
        }
    }
    event._currentTarget = nullptr;
    event._phase = PropagationPhase::None;
}

} // namespace Platform::UI
