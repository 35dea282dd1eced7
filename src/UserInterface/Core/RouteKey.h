#pragma once

#include "Platform/Core/EnumName.h"

#include <compare>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace KelvarraUI {

// A route: an enum value together with its enum type, so that values of two enum types with the
// same number are different routes. Any enum value converts to one.
class RouteKey {
public:
    template <typename E>
        requires std::is_enum_v<E>
    // Implicit: routes are passed as plain enum values.
    RouteKey(E value)
        : _type(typeid(E))
        , _value(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)))
        , _name(NameOf(value))
    {
    }

    std::type_index Type() const { return _type; }
    long long Value() const { return _value; }
    // The enum member's name (its number when it has none), for log lines.
    const std::string& Name() const { return _name; }

    template <typename E>
        requires std::is_enum_v<E>
    bool Is() const
    {
        return _type == std::type_index(typeid(E));
    }

    // The value as an E; none when the route is of another enum type.
    template <typename E>
        requires std::is_enum_v<E>
    std::optional<E> As() const
    {
        if (!Is<E>()) {
            return std::nullopt;
        }
        return static_cast<E>(static_cast<std::underlying_type_t<E>>(_value));
    }

    friend bool operator==(const RouteKey& a, const RouteKey& b) { return a._type == b._type && a._value == b._value; }
    friend bool operator<(const RouteKey& a, const RouteKey& b)
    {
        return a._type != b._type ? a._type < b._type : a._value < b._value;
    }

private:
    template <typename E>
    static std::string NameOf(E value)
    {
        if constexpr (Platform::NamedEnum<E>) {
            return Platform::EnumName(value);
        } else {
            return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
        }
    }

    std::type_index _type;
    long long _value { 0 };
    std::string _name;
};

} // namespace KelvarraUI
