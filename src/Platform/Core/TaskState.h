#pragma once

#include "Platform/Core/OperationCanceled.h"

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Detail {

// What an asynchronous main-thread task ends with. Main thread only.
class TaskStateBase {
public:
    enum class Status { Running, Succeeded, Faulted, Canceled };

    Status CurrentStatus() const { return _status; }
    bool IsCompleted() const { return _status != Status::Running; }
    const std::exception_ptr& Failure() const { return _failure; }

    // Runs the continuation when the task completes, or now when it already has.
    void Then(std::function<void()> continuation)
    {
        if (IsCompleted()) {
            continuation();
            return;
        }
        _continuations.push_back(std::move(continuation));
    }

    // An OperationCanceled ends the task as canceled, anything else as faulted. Once only.
    void Fail(std::exception_ptr failure)
    {
        if (IsCompleted()) {
            return;
        }
        _status = IsCancellation(failure) ? Status::Canceled : Status::Faulted;
        _failure = std::move(failure);
        RunContinuations();
    }

protected:
    void Succeed()
    {
        if (IsCompleted()) {
            return;
        }
        _status = Status::Succeeded;
        RunContinuations();
    }

private:
    static bool IsCancellation(const std::exception_ptr& failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const OperationCanceled&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    void RunContinuations()
    {
        auto continuations = std::exchange(_continuations, {});
        for (auto& continuation : continuations) {
            continuation();
        }
    }

    Status _status { Status::Running };
    std::exception_ptr _failure;
    std::vector<std::function<void()>> _continuations;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    // The coroutine's return value, held until its frame is gone.
    void SetPendingValue(T value) { _value.emplace(std::move(value)); }
    void SucceedWithPending() { Succeed(); }
    void SucceedWith(T value)
    {
        if (IsCompleted()) {
            return;
        }
        _value.emplace(std::move(value));
        Succeed();
    }
    const T& Value() const { return *_value; }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void SucceedWithPending() { Succeed(); }
    void SucceedWith() { Succeed(); }
};

} // namespace Platform::Detail
