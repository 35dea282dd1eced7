#pragma once

#include "Platform/Core/EnumName.h"

#include <string_view>
#include <utility>

namespace Platform {

// The gallery bridge's answer to a permission request. ShouldAsk: the user still has to be asked.
enum class GalleryPermission { Denied, Granted, ShouldAsk };

template <>
struct EnumNames<GalleryPermission> {
    static constexpr std::pair<GalleryPermission, std::string_view> Entries[] = {
        { GalleryPermission::Denied, "Denied" },
        { GalleryPermission::Granted, "Granted" },
        { GalleryPermission::ShouldAsk, "ShouldAsk" },
    };
};

} // namespace Platform
