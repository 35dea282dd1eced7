#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Platform {

// An enum that is named in log lines declares its table next to it:
//   template <> struct Platform::EnumNames<ARState> {
//       static constexpr std::pair<ARState, std::string_view> Entries[] = { { ARState::Scanning, "Scanning" }, ... };
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::Entries; };

// The enum value's name, or its number when the value has no name.
template <NamedEnum E>
std::string EnumName(E value)
{
    for (const auto& [entry, name] : EnumNames<E>::Entries) {
        if (entry == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
}

} // namespace Platform
