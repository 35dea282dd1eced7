#pragma once

#include "Platform/Core/IWorkerExecutor.h"
#include "Platform/Core/WorkerTask.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

// Where worker jobs run: a thread pool unless another executor is installed (tests install a
// ManualWorkerExecutor). A job's exception faults its task; nothing is logged here.
class WorkerPool {
public:
    template <typename F>
    static auto Run(F&& job) -> WorkerTask<std::invoke_result_t<std::decay_t<F>&>>
    {
        using T = std::invoke_result_t<std::decay_t<F>&>;
        auto state = std::make_shared<Detail::WorkerJobState<T>>();
        // Shared so that a move-only job fits in a std::function.
        auto body = std::make_shared<std::decay_t<F>>(std::forward<F>(job));
        Executor()->Submit([state, body] {
            try {
                if constexpr (std::is_void_v<T>) {
                    (*body)();
                    state->Succeed();
                } else {
                    state->Succeed((*body)());
                }
            } catch (...) {
                state->Fail(std::current_exception());
            }
        });
        return WorkerTask<T>(std::move(state));
    }

    // Returns the previous executor; none installs a new thread pool.
    static std::shared_ptr<IWorkerExecutor> Install(std::shared_ptr<IWorkerExecutor> executor);
    static std::shared_ptr<IWorkerExecutor> Executor();
};

} // namespace Platform
