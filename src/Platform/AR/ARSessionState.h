/*
 * Defines the session states and the text that belongs to each.
 */
#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace Platform {

// In the order a session goes through them; only Ready, Initializing and Tracking are usable.
enum class ARSessionState {
    // The values rise in session order, so a test for Ready or above selects exactly the usable
    // states; renumbering would break such a comparison.
    None = 0,
    Unsupported = 1,
    CheckingAvailability = 2,
    NeedsInstall = 3,
    Installing = 4,
    Ready = 5,
    Initializing = 6,
    Tracking = 7,
};

} // namespace Platform

// Each text repeats its enumerator's spelling, and a state added to the enum needs its own entry
// here.
template <>
struct Platform::EnumNames<Platform::ARSessionState> {
    static constexpr std::pair<Platform::ARSessionState, std::string_view> Entries[] = {
        { Platform::ARSessionState::None, "None" },
        { Platform::ARSessionState::Unsupported, "Unsupported" },
        { Platform::ARSessionState::CheckingAvailability, "CheckingAvailability" },
        { Platform::ARSessionState::NeedsInstall, "NeedsInstall" },
        { Platform::ARSessionState::Installing, "Installing" },
        { Platform::ARSessionState::Ready, "Ready" },
        { Platform::ARSessionState::Initializing, "Initializing" },
        { Platform::ARSessionState::Tracking, "Tracking" },
    };
};
