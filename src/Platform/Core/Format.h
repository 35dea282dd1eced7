#pragma once

#include "Platform/Core/EnumName.h"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

// A local wall-clock time, for "{0:HHmmss}" and custom date patterns such as "yyyyMMddTHHmmss".
struct LocalTime {
    int Year { 1970 };
    int Month { 1 };
    int Day { 1 };
    int Hour { 0 };
    int Minute { 0 };
    int Second { 0 };
    int Millisecond { 0 };

    static LocalTime From(std::chrono::system_clock::time_point time);
    // The system clock's local time, unless a source is installed.
    static LocalTime Now();

    // Tests fix the wall clock; an empty source restores the system clock. Returns the previous
    // source. Install it before anything reads the time.
    using NowSource = std::function<LocalTime()>;
    static NowSource SetNowSource(NowSource source);
};

// One argument of a composite format. Floats keep their 32-bit value so that their shortest text
// is the float's, not the widened double's.
class FormatArg {
public:
    using Value = std::variant<std::monostate, long long, unsigned long long, double, float, bool, std::string, LocalTime>;

    FormatArg(bool value) : _value(value) { }
    FormatArg(float value) : _value(value) { }
    FormatArg(double value) : _value(value) { }
    template <std::signed_integral T>
    FormatArg(T value) : _value(static_cast<long long>(value)) { }
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T value) : _value(static_cast<unsigned long long>(value)) { }
    FormatArg(std::string value) : _value(std::move(value)) { }
    FormatArg(std::string_view value) : _value(std::string(value)) { }
    FormatArg(const char* value) : _value(value ? std::string(value) : std::string()) { }
    FormatArg(const std::optional<std::string>& value) : _value(value.value_or(std::string())) { }
    FormatArg(LocalTime value) : _value(value) { }
    template <NamedEnum E>
    FormatArg(E value) : _value(EnumName(value)) { }
    template <typename E>
        requires(std::is_enum_v<E> && !NamedEnum<E>)
    FormatArg(E value) : _value(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value))) { }

    const Value& Get() const { return _value; }

private:
    Value _value;
};

// Composite formatting with the app's conventions: "{0}", "{1:F2}" (half away from zero), "{0:D3}",
// "{0,6:F1}" (right-aligned; a negative width left-aligns), "{0:HHmmss}" for a LocalTime,
// booleans as True/False, "{{" and "}}" for braces. A placeholder without its argument throws
// std::invalid_argument: that is a fault in the calling code.
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, {});
    } else {
        const FormatArg list[] = { FormatArg(args)... };
        return FormatArgs(pattern, list);
    }
}

// A number with a fixed count of decimals, rounded half away from zero on its shortest decimal text.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);

} // namespace Platform
