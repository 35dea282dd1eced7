#pragma once

#include "Platform/Core/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace Testing {

// Captures log lines for the life of the object, then restores the previous sink.
class LogCapture {
public:
    struct Line {
        Platform::LogLevel Level;
        std::string Text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    std::vector<std::string> Texts() const;
    // True when a line contains the text.
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    void Clear();

private:
    struct Shared;
    std::shared_ptr<Shared> _shared;
    Platform::Log::Sink _previous;
};

} // namespace Testing
