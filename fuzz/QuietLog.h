#pragma once

#include "Platform/Core/Log.h"

#include <string_view>

// Fuzz targets drop the app's log: millions of error lines only slow the run down.
class QuietLog {
public:
    static void Install()
    {
        Platform::Log::SetSink([](Platform::LogLevel, std::string_view) { });
    }
};
