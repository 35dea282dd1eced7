#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace Platform {

// How well the platform follows a tracked image in the current frame.
enum class TrackingState {
    None = 0,
    Limited = 1,
    Tracking = 2,
};

} // namespace Platform

template <>
struct Platform::EnumNames<Platform::TrackingState> {
    static constexpr std::pair<Platform::TrackingState, std::string_view> Entries[] = {
        { Platform::TrackingState::None, "None" },
        { Platform::TrackingState::Limited, "Limited" },
        { Platform::TrackingState::Tracking, "Tracking" },
    };
};
