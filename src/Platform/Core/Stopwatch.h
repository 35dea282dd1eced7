#pragma once

#include <chrono>
#include <cstdint>

namespace Platform {

// Measures work in whole milliseconds on the steady clock; safe to use on a worker thread.
class Stopwatch {
public:
    static Stopwatch StartNew() { return Stopwatch(); }

    std::int64_t ElapsedMilliseconds() const;
    void Restart() { _start = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point _start { std::chrono::steady_clock::now() };
};

} // namespace Platform
