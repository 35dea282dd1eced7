#pragma once

#include "Platform/UI/ValueAnimation.h"

#include <cstddef>
#include <memory>
#include <optional>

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

    // Advances every running animation by `deltaSeconds`.
    static void Update(float deltaSeconds);
    // The frame loop's update, by the frame's delta. An animation started earlier in this same frame
    // (by a delay or a queued action, which run before it) started at this frame's time, so it
    // gets its first value without advancing.
    static void UpdateFrame();
    // Stops the animations of the subtree's elements; called when it leaves its document.
    static void StopWithin(const Element& subtree);

    static std::size_t RunningCount();

private:
    // With a frame, the animations started in that frame do not advance.
    static void Advance(float deltaSeconds, std::optional<int> frame);
};

} // namespace Platform::UI
