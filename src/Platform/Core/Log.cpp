/*
 * Sends each message either to an installed sink or, when there is none, to standard error. The
 * sink is shared by all threads, so it is read and replaced only under one mutex, but it is called
 * after that mutex is released.
 */
#include "Platform/Core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Platform {

namespace {

// Worker jobs log too, so the sink is guarded.
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink()
{
    static Log::Sink sink;
    return sink;
}

} // namespace

std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "Info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message)
{
    Sink sink;
    {
        // Copying the sink under the lock and calling it outside lets a sink log or call SetSink
        // itself without deadlocking. A call already under way may therefore still use the old
        // sink after SetSink returns.
        std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink) {
        sink(level, message);
        return;
    }
    std::string line;
    // The longest prefix, "Warning: ", is 9 characters; with the newline that makes 10, so one
    // allocation is enough.
    line.reserve(message.size() + 12);
    if (level != LogLevel::Info) {
        line.append(LogLevelName(level)).append(": ");
    }
    line.append(message).push_back('\n');
    // The line goes out in a single write, so that lines from different threads do not mix.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(SinkMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

} // namespace Platform
