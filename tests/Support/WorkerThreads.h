#pragma once

#include "Platform/Core/IWorkerExecutor.h"
#include "Platform/Core/ManualWorkerExecutor.h"

#include <memory>

namespace Testing {

// The switch that puts the worker jobs of the end-to-end, shell and visit tests on real threads:
// the environment variable KELVARRA_TEST_WORKER_THREADS=1, which the tsan preset's test run sets.
class WorkerThreads {
public:
    static bool Enabled();

    // The executor a fixture installs for its manual one: that one itself, or, when enabled, a
    // ThreadedWorkerExecutor whose jobs the manual one's drain waits for.
    static std::shared_ptr<Platform::IWorkerExecutor> InFrontOf(std::shared_ptr<Platform::ManualWorkerExecutor> manual);
    // The same for the manual executor installed now (a visit installs its own); a no-op when not
    // enabled. What was installed comes back when its owner restores its predecessor.
    static void InFrontOfInstalled();
};

} // namespace Testing
