/*
 * Defines the route values and the table that gives each of them its text. A new route needs an
 * enumerator, a row in the table and a page declared for it in the host's route list.
 */
#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace KelvarraUI {

// The app's routes; their names are also the pages' default titles.
enum class KelvarraRoutes {
    // The numbers are written out, so a route inserted between two others does not renumber the
    // rest.
    Splash = 0,
    Home = 1,
    Scan = 2,
    Scan_TapToPlace = 3,
    Scan_Story = 4,
    About = 5,
    About_MoreInformation = 6,
    About_PrivacyPolicy = 7,
    Tutorial = 8,
};

} // namespace KelvarraUI

template <>
struct Platform::EnumNames<KelvarraUI::KelvarraRoutes> {
    // Nothing here ties the number of rows to the enum, so a forgotten row does not stop this
    // table from compiling.
    static constexpr std::pair<KelvarraUI::KelvarraRoutes, std::string_view> Entries[] = {
        { KelvarraUI::KelvarraRoutes::Splash, "Splash" },
        { KelvarraUI::KelvarraRoutes::Home, "Home" },
        { KelvarraUI::KelvarraRoutes::Scan, "Scan" },
        { KelvarraUI::KelvarraRoutes::Scan_TapToPlace, "Scan_TapToPlace" },
        { KelvarraUI::KelvarraRoutes::Scan_Story, "Scan_Story" },
        { KelvarraUI::KelvarraRoutes::About, "About" },
        { KelvarraUI::KelvarraRoutes::About_MoreInformation, "About_MoreInformation" },
        { KelvarraUI::KelvarraRoutes::About_PrivacyPolicy, "About_PrivacyPolicy" },
        { KelvarraUI::KelvarraRoutes::Tutorial, "Tutorial" },
    };
};
