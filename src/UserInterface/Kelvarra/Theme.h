#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace KelvarraUI {

// The colour theme the about page offers; nothing applies it.
enum class Theme {
    Dark = 0,
    Light = 1,
};

} // namespace KelvarraUI

template <>
struct Platform::EnumNames<KelvarraUI::Theme> {
    static constexpr std::pair<KelvarraUI::Theme, std::string_view> Entries[] = {
        { KelvarraUI::Theme::Dark, "Dark" },
        { KelvarraUI::Theme::Light, "Light" },
    };
};
