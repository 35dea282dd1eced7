#pragma once

#include "Platform/Core/DelayTimer.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Core/OperationCanceled.h"
#include "Platform/Core/TaskPromise.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/TimerQueue.h"

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>

namespace Platform {

// In an AsyncTask: `co_await Delay(100, token);` resumes the task on the main thread once that
// many milliseconds of the clock (Time::RealtimeSinceStartup) have passed, checked once per frame.
// A stop requested on the token ends the wait with OperationCanceled: at once when it is requested
// on the main thread (inside request_stop), otherwise in the next frame; a token already stopped
// ends it without waiting. A wait of 0 ms does not wait. A stop that comes after the wait ended
// changes nothing.
class Delay {
public:
    explicit Delay(int milliseconds, std::stop_token token = {}) : _milliseconds(milliseconds), _token(std::move(token))
    {
        if (milliseconds < 0) {
            throw std::invalid_argument("Delay: the milliseconds must not be negative");
        }
    }
    Delay(const Delay&) = delete;
    Delay& operator=(const Delay&) = delete;

    bool await_ready()
    {
        _canceled = _token.stop_requested();
        return _canceled || _milliseconds == 0;
    }

    template <Detail::TaskPromiseType Promise>
    bool await_suspend(std::coroutine_handle<Promise> waiting)
    {
        _timer = std::make_shared<Detail::DelayTimer>();
        _timer->Due = Time::RealtimeSinceStartup() + static_cast<double>(_milliseconds) / 1000.0;
        if (_token.stop_possible()) {
            _onStop.emplace(_token, CancelOnStop { _timer });
            if (_token.stop_requested()) {
                // Stopped by another thread while the wait was being set up.
                _timer->State = Detail::DelayTimer::Status::Canceled;
                _canceled = true;
                return false;
            }
        }
        _timer->Resume = [waiting] { Detail::TaskPromiseBase::ResumeOrAbandon(waiting); };
        _timer->Drop = [waiting] { Detail::TaskPromiseBase::Abandon(waiting); };
        Detail::TimerQueue::Add(_timer);
        return true;
    }

    void await_resume() const
    {
        if (_canceled || (_timer && _timer->State == Detail::DelayTimer::Status::Canceled)) {
            throw OperationCanceled("The delay was canceled.");
        }
    }

private:
    struct CancelOnStop {
        std::shared_ptr<Detail::DelayTimer> Timer;

        void operator()() const
        {
            // The wait may end inside this call, which destroys this callback: use a copy only.
            std::shared_ptr<Detail::DelayTimer> timer = Timer;
            if (MainThread::IsCurrent()) {
                timer->Cancel();
            } else {
                MainThread::Post([timer] { timer->Cancel(); });
            }
        }
    };

    int _milliseconds { 0 };
    std::stop_token _token;
    bool _canceled { false };
    std::shared_ptr<Detail::DelayTimer> _timer;
    std::optional<std::stop_callback<CancelOnStop>> _onStop;
};

} // namespace Platform
