#pragma once

#include "Platform/Core/EnumName.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace KelvarraAR {

// The AR mode that is active; the value type of the app's ArState signal.
enum class ARState : std::int32_t {
    Scanning = 0,
    Placing = 1,
    Manipulating = 2,
    None = 3,
};

} // namespace KelvarraAR

template <>
struct Platform::EnumNames<KelvarraAR::ARState> {
    static constexpr std::pair<KelvarraAR::ARState, std::string_view> Entries[] = {
        { KelvarraAR::ARState::Scanning, "Scanning" },
        { KelvarraAR::ARState::Placing, "Placing" },
        { KelvarraAR::ARState::Manipulating, "Manipulating" },
        { KelvarraAR::ARState::None, "None" },
    };
};
