/*
 * Holds the one executor that worker jobs go to, behind a mutex, so it can be fetched or swapped
 * from different threads. The default pool is made lazily.
 */
#include "Platform/Core/WorkerPool.h"

#include "Platform/Core/ThreadPoolExecutor.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace Platform {

namespace {

std::shared_ptr<IWorkerExecutor> MakePool()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 2
    // threads, and 16 cores into 4.
    return std::make_shared<ThreadPoolExecutor>(std::clamp(cores, 2u, 4u));
}

struct Installed {
    std::mutex Mutex;
    std::shared_ptr<IWorkerExecutor> Executor;
};

Installed& TheInstalled()
{
    static Installed* installed = new Installed();
    return *installed;
}

} // namespace

std::shared_ptr<IWorkerExecutor> WorkerPool::Install(std::shared_ptr<IWorkerExecutor> executor)
{
    if (!executor) {
        executor = MakePool();
    }
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.Mutex);
    // The old executor is moved out to the caller, so it is not destroyed under the lock; it is
    // null if none was set yet.
    return std::exchange(installed.Executor, std::move(executor));
}

std::shared_ptr<IWorkerExecutor> WorkerPool::Executor()
{
    Installed& installed = TheInstalled();
    std::lock_guard lock(installed.Mutex);
    if (!installed.Executor) {
        installed.Executor = MakePool();
    }
    return installed.Executor;
}

} // namespace Platform
