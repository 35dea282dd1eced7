/*
 * Defines the toast kinds and the text for each, so a new kind needs an entry in both lists.
 */
#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace KelvarraUI {

// The kind of a toast message.
enum class ToastType {
    None = 0,
    Success = 1,
    Error = 2,
    Loading = 3,
};

} // namespace KelvarraUI

// A specialisation must stand in a namespace that encloses its template, hence outside KelvarraUI.
template <>
struct Platform::EnumNames<KelvarraUI::ToastType> {
    static constexpr std::pair<KelvarraUI::ToastType, std::string_view> Entries[] = {
        { KelvarraUI::ToastType::None, "None" },
        { KelvarraUI::ToastType::Success, "Success" },
        { KelvarraUI::ToastType::Error, "Error" },
        { KelvarraUI::ToastType::Loading, "Loading" },
    };
};
