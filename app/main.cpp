#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Preferences.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

#include <fmt/format.h>

namespace {

constexpr int StartupFrames = 3;
constexpr auto FramePeriod = std::chrono::milliseconds(16);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument.starts_with("--data-dir=")) {
            Platform::Folders::SetPersistentDataPath(std::string(argument.substr(std::strlen("--data-dir="))));
        } else {
            Platform::Log::Error(fmt::format("Unknown argument: {} (usage: kelvarra [--data-dir=FOLDER])", argument));
            return 2;
        }
    }

    Platform::Preferences::Install(std::make_shared<Platform::FilePreferences>(Platform::Folders::PersistentDataPath()));
    Platform::FrameLoop& loop = Platform::FrameLoop::Instance();
    for (int frame = 0; frame < StartupFrames; ++frame) {
        loop.Step();
        std::this_thread::sleep_for(FramePeriod);
    }
    Platform::Log::Info(fmt::format("Kelvarra: the platform core ran {} frames (data folder {}).", Platform::Time::FrameCount(),
        Platform::Folders::PersistentDataPath().string()));
    Platform::Log::Info("Kelvarra: the app's screens are not built yet.");
    return 0;
}
