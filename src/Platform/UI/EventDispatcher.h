#pragma once

#include <memory>

namespace Platform::UI {

class Element;
class EventBase;

// Sends an event along the target's ancestor path as it is when the dispatch starts: trickle-down
// callbacks from the root to the parent, then the target's own callbacks (trickle-down ones first),
// then bubble callbacks from the parent up to the root. Events that do not trickle or bubble skip
// those legs. StopPropagation ends the walk after the current element.
class EventDispatcher {
public:
    static void Dispatch(EventBase& event, const std::shared_ptr<Element>& target);
};

} // namespace Platform::UI
