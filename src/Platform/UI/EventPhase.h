#pragma once

namespace Platform::UI {

// Where an event is on its way: down from the root, at its target, or back up.
enum class PropagationPhase { None, TrickleDown, AtTarget, BubbleUp };

// The phase a callback is registered for. NoTrickleDown callbacks run at the target and while the
// event bubbles up; TrickleDown callbacks run on the way down and at the target.
enum class TrickleDown { NoTrickleDown, TrickleDown };

} // namespace Platform::UI
