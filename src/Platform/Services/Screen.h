#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace Platform {

enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

// The device's screen. The platform (or a test) sets it; main thread only.
class Screen {
public:
    Screen() = delete;

    // In pixels, as the screen is currently turned.
    static int Width();
    static int Height();
    static ScreenOrientation Orientation();

    static void Set(int width, int height, ScreenOrientation orientation);
};

} // namespace Platform

template <>
struct Platform::EnumNames<Platform::ScreenOrientation> {
    static constexpr std::pair<Platform::ScreenOrientation, std::string_view> Entries[] = {
        { Platform::ScreenOrientation::Portrait, "Portrait" },
        { Platform::ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown" },
        { Platform::ScreenOrientation::LandscapeLeft, "LandscapeLeft" },
        { Platform::ScreenOrientation::LandscapeRight, "LandscapeRight" },
    };
};
