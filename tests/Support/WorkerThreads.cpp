/*
 * Chooses by an environment variable whether worker jobs run on two real threads or stay with a
 * fixture's manual executor. InFrontOf wraps an executor it is given, and InFrontOfInstalled does
 * the same to the one WorkerPool holds.
 */
#include "Support/WorkerThreads.h"

#include "Platform/Core/WorkerPool.h"
#include "Support/ThreadedWorkerExecutor.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace Testing {

namespace {

// The OCR job and the screenshot encoding may then overlap.
constexpr unsigned Threads = 2;

} // namespace

bool WorkerThreads::Enabled()
{
    // Unset, empty or any text other than 1 means off.
    const char* value = std::getenv("KELVARRA_TEST_WORKER_THREADS");
    return value && std::string_view(value) == "1";
}

std::shared_ptr<Platform::IWorkerExecutor> WorkerThreads::InFrontOf(std::shared_ptr<Platform::ManualWorkerExecutor> manual)
{
    if (!Enabled()) {
        return manual;
    }
    return std::make_shared<ThreadedWorkerExecutor>(std::move(manual), Threads);
}

void WorkerThreads::InFrontOfInstalled()
{
    if (!Enabled()) {
        return;
    }
    // A second call while enabled throws below, because the wrapper is not a manual executor.
    auto manual = std::dynamic_pointer_cast<Platform::ManualWorkerExecutor>(Platform::WorkerPool::Executor());
    if (!manual) {
        throw std::logic_error("WorkerThreads: the installed executor is not a manual one");
    }
    Platform::WorkerPool::Install(InFrontOf(std::move(manual)));
}

} // namespace Testing
