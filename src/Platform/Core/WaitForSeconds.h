#pragma once

namespace Platform {

// In a routine: `co_await WaitForSeconds{0.2f};` resumes it in the routine phase of the first later
// frame whose start is at least that many seconds of frame time after the start of the frame in
// which it began to wait. Never in the same frame, also for 0.
struct WaitForSeconds {
    float Seconds { 0.0f };
};

} // namespace Platform
