#pragma once

#include <string_view>

namespace KelvarraUI {

// Names of the slot elements that layouts and code share. The default slot, "slot-default", is
// Component's own literal.
class Slots {
public:
    static constexpr std::string_view Router = "slot-router";
    static constexpr std::string_view Header = "slot-header";
    static constexpr std::string_view Navigation = "slot-navigation";
    static constexpr std::string_view Content = "slot-content";
    static constexpr std::string_view Footer = "slot-footer";
    static constexpr std::string_view Before = "slot-before";
    static constexpr std::string_view After = "slot-after";

    Slots() = delete;
};

} // namespace KelvarraUI
