#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace Platform {

enum class ARSessionState {
    None = 0,
    Unsupported = 1,
    Ready = 2,
    Initializing = 3,
    Tracking = 4,
};

} // namespace Platform

template <>
struct Platform::EnumNames<Platform::ARSessionState> {
    static constexpr std::pair<Platform::ARSessionState, std::string_view> Entries[] = {
        { Platform::ARSessionState::None, "None" },
        { Platform::ARSessionState::Unsupported, "Unsupported" },
        { Platform::ARSessionState::Ready, "Ready" },
        { Platform::ARSessionState::Initializing, "Initializing" },
        { Platform::ARSessionState::Tracking, "Tracking" },
    };
};
