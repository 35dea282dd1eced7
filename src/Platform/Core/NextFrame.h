#pragma once

namespace Platform {

// In a routine: `co_await NextFrame{};` resumes it in the routine phase of the next frame.
struct NextFrame { };

} // namespace Platform
