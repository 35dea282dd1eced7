#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace KelvarraUI {

// The three categories of heritage plaque that the more-information page pages through.
enum class MoreInformationPage : int {
    Industrial = 0,
    Agricultural = 1,
    Cultural = 2,
};

} // namespace KelvarraUI

template <>
struct Platform::EnumNames<KelvarraUI::MoreInformationPage> {
    static constexpr std::pair<KelvarraUI::MoreInformationPage, std::string_view> Entries[] = {
        { KelvarraUI::MoreInformationPage::Industrial, "Industrial" },
        { KelvarraUI::MoreInformationPage::Agricultural, "Agricultural" },
        { KelvarraUI::MoreInformationPage::Cultural, "Cultural" },
    };
};
