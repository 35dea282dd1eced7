#pragma once

#include "Platform/Core/EnumName.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace KelvarraAR {

// How the capture projects the plaque's corners into the camera image.
enum class ProjectionPath : std::int32_t {
    Intrinsics = 0,
    DisplayMatrix = 1,
};

} // namespace KelvarraAR

template <>
struct Platform::EnumNames<KelvarraAR::ProjectionPath> {
    static constexpr std::pair<KelvarraAR::ProjectionPath, std::string_view> Entries[] = {
        { KelvarraAR::ProjectionPath::Intrinsics, "Intrinsics" },
        { KelvarraAR::ProjectionPath::DisplayMatrix, "DisplayMatrix" },
    };
};
