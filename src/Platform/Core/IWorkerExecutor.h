#pragma once

#include <functional>

namespace Platform {

// Runs worker jobs. The pool runs them on its threads; tests use a manual executor to end each
// job exactly when they choose.
class IWorkerExecutor {
public:
    virtual ~IWorkerExecutor() = default;

    // The job catches its own failures; it must not throw.
    virtual void Submit(std::function<void()> job) = 0;
};

} // namespace Platform
