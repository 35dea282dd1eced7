#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Times our code and a baseline in the same iteration and reports both and their ratio; the
// iteration time is ours.
class BaselineTiming {
public:
    using Clock = std::chrono::steady_clock;

    void Add(benchmark::State& state, Clock::duration ours, Clock::duration theirs)
    {
        const double oursSeconds = std::chrono::duration<double>(ours).count();
        _ours += oursSeconds;
        _theirs += std::chrono::duration<double>(theirs).count();
        state.SetIterationTime(oursSeconds);
    }

    void Report(benchmark::State& state) const
    {
        const double n = static_cast<double>(state.iterations());
        state.counters["ours_ms"] = _ours / n * 1e3;
        state.counters["opencv_ms"] = _theirs / n * 1e3;
        state.counters["ratio"] = _ours / _theirs;
    }

private:
    double _ours { 0.0 };
    double _theirs { 0.0 };
};
