/*
 * Collects actions from any thread in one locked queue and runs them in batches on the thread that
 * calls Drain. The same mutex guards the queue and the id of the main thread. Actions run without
 * the lock, so they may post more work or ask IsCurrent.
 */
#include "Platform/Core/MainThread.h"

#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Log.h"

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>

namespace Platform {

namespace {

struct Queue {
    std::mutex Mutex;
    std::deque<std::function<void()>> Actions;
    // Until SetCurrentThreadAsMain is called, the main thread is whichever thread touched the
    // queue first.
    std::thread::id Main { std::this_thread::get_id() };
};

// Never destroyed: worker threads may still post while the process ends.
Queue& TheQueue()
{
    static Queue* queue = new Queue();
    return *queue;
}

} // namespace

void MainThread::Post(std::function<void()> action)
{
    if (!action) {
        return;
    }
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.Mutex);
    queue.Actions.push_back(std::move(action));
}

bool MainThread::IsCurrent()
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.Mutex);
    return queue.Main == std::this_thread::get_id();
}

void MainThread::SetCurrentThreadAsMain()
{
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.Mutex);
    queue.Main = std::this_thread::get_id();
}

std::size_t MainThread::Drain()
{
    Queue& queue = TheQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue.Mutex);
        // Swapping empties the shared queue in one step, so an action posted from now on lands in
        // the next batch and a self-reposting action cannot keep this loop going forever.
        batch.swap(queue.Actions);
    }
    for (auto& action : batch) {
        try {
            action();
        } catch (...) {
            Log::Error(fmt::format("[MainThread] A posted action threw: {}", ExceptionDescription(std::current_exception())));
        }
    }
    // Actions that threw are counted too.
    return batch.size();
}

} // namespace Platform
