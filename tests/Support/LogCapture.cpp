/*
 * Collects log lines in a mutex-guarded store that the sink and the object own together, so the
 * store outlives whichever goes first. Readers copy the lines under the lock and search the copy
 * without it. Nested captures must end in reverse order, because each one puts back the sink it
 * found.
 */
#include "Support/LogCapture.h"

#include <mutex>

namespace Testing {

struct LogCapture::Shared {
    mutable std::mutex Mutex;
    std::vector<Line> Lines;
};

LogCapture::LogCapture() : _shared(std::make_shared<Shared>())
{
    _previous = Platform::Log::SetSink([shared = _shared](Platform::LogLevel level, std::string_view text) {
        std::lock_guard lock(shared->Mutex);
        shared->Lines.push_back({ level, std::string(text) });
    });
}

LogCapture::~LogCapture() { Platform::Log::SetSink(std::move(_previous)); }

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    std::lock_guard lock(_shared->Mutex);
    return _shared->Lines;
}

std::vector<std::string> LogCapture::Texts() const
{
    std::vector<std::string> texts;
    for (const Line& line : Lines()) {
        texts.push_back(line.Text);
    }
    return texts;
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(const std::string& text) const
{
    int count = 0;
    for (const Line& line : Lines()) {
        if (line.Text.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

void LogCapture::Clear()
{
    std::lock_guard lock(_shared->Mutex);
    _shared->Lines.clear();
}

} // namespace Testing
