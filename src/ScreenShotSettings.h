#pragma once

#include "Platform/Core/EnumName.h"

#include <cstdint>
#include <string_view>
#include <utility>

// Size and encoding of a screenshot; copied, not shared.
struct ScreenShotSettings {
    // The name in lower case is the file extension.
    enum class Format : std::int32_t { JPG = 0, PNG = 1 };

    std::int32_t width { 0 };
    std::int32_t height { 0 };
    Format format { Format::JPG };
    // Used when format is JPG.
    std::int32_t jpgQuality { 0 };
};

template <>
struct Platform::EnumNames<ScreenShotSettings::Format> {
    static constexpr std::pair<ScreenShotSettings::Format, std::string_view> Entries[] = {
        { ScreenShotSettings::Format::JPG, "JPG" },
        { ScreenShotSettings::Format::PNG, "PNG" },
    };
};
