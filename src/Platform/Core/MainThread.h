#pragma once

#include <cstddef>
#include <functional>

namespace Platform {

// The queue of work for the main thread. Any thread may post; the frame loop drains the queue
// once per frame, running the actions in the order they were posted. An action posted while the
// queue is drained runs in the next frame. An action that throws is logged and the rest run.
class MainThread {
public:
    static void Post(std::function<void()> action);
    // True on the thread that runs the frame loop.
    static bool IsCurrent();

    // The calling thread becomes the main thread (the frame loop does this when it is made or reset).
    static void SetCurrentThreadAsMain();
    // Runs the actions posted so far; returns how many ran.
    static std::size_t Drain();
};

} // namespace Platform
