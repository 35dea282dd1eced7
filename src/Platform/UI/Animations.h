#pragma once

#include "Platform/UI/ValueAnimation.h"

#include <cstddef>
#include <memory>

namespace Platform::UI {

// The running value animations. The frame loop calls Update once per frame; everything runs on
// the main thread.
class Animations {
public:
    // Starts animating from `from` to `to` over `durationMs` (0 or less completes at the next
    // update). The first value is set at the next update; an animation started during an update
    // begins at the following one.
    static std::shared_ptr<ValueAnimation> Start(
        const std::shared_ptr<Element>& element, float from, float to, int durationMs, ValueAnimation::Setter setter);

    static void Update(float deltaSeconds);
    // Stops the animations of the subtree's elements; called when it leaves its document.
    static void StopWithin(const Element& subtree);

    static std::size_t RunningCount();
};

} // namespace Platform::UI
