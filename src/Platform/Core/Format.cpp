/*
 * Turns a pattern and its arguments into text. FormatArgs scans the pattern, and FormatOne picks a
 * formatter by the type held in the argument. Real numbers are rounded and laid out on their
 * shortest decimal digits rather than on the binary value, so the result matches what a reader
 * would round by hand. The current local time comes from a replaceable source shared by Now and
 * SetNowSource.
 */
#include "Platform/Core/Format.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Platform {

namespace {

// The shortest decimal digits of a finite, non-negative value and the power of ten of its first digit.
struct Decimal {
    std::string Digits;
    int Exponent { 0 };
};

// Has to_chars write scientific text and takes it apart: 1234.5 becomes "1.2345e+03", which gives
// Digits "12345" and Exponent 3. T decides the digits, since a float needs fewer of them than the
// same value widened to double.
template <typename T>
Decimal ShortestDecimal(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            decimal.Digits.push_back(c);
        }
    }
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), decimal.Exponent);
    return decimal;
}

template <typename T>
std::string NonFinite(T value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Infinity" : "Infinity";
}

// Lays the digits out as one string without a point, with pointAt counting the digits before it.
// Padding, cutting and rounding then work on characters, and the point goes in last.
template <typename T>
std::string Fixed(T value, int decimals)
{
    // Infinities and NaN have no digits or exponent for ShortestDecimal to read, so they leave
    // here.
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    const bool negative = std::signbit(value);
    Decimal d = ShortestDecimal(std::fabs(value));
    if (d.Digits == "0") {
        d.Exponent = 0;
    }
    // Digits as an integer part and a fraction: the value is 0.Digits * 10^(Exponent + 1).
    const int integerDigits = d.Exponent + 1;
    std::string all;
    int pointAt = integerDigits;
    if (integerDigits <= 0) {
        // Below 1 the leading zeros are written out: 0.05 has Digits "5" and Exponent -2, so two
        // zeros go in front, giving "005" with the point after the first.
        all.assign(static_cast<std::size_t>(1 - integerDigits), '0');
        all += d.Digits;
        pointAt = 1;
    } else {
        all = d.Digits;
        // Whole numbers lose their trailing zeros in the shortest form: 1200 arrives as "12" with
        // four integer digits and is filled up again.
        if (static_cast<int>(all.size()) < integerDigits) {
            all.append(static_cast<std::size_t>(integerDigits - static_cast<int>(all.size())), '0');
        }
    }
    const int keep = pointAt + decimals;
    if (static_cast<int>(all.size()) < keep) {
        all.append(static_cast<std::size_t>(keep - static_cast<int>(all.size())), '0');
    }
    // The first dropped digit alone decides, which rounds halves away from zero. 2.675 with two
    // decimals is "2675" with keep 3; the dropped '5' turns "267" into "268", so the text is 2.68.
    const bool roundUp = static_cast<int>(all.size()) > keep && all[static_cast<std::size_t>(keep)] >= '5';
    all.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++all[static_cast<std::size_t>(i)];
        } else {
            // The carry ran through all the kept digits, so the number grows by one place: 9.96
            // with one decimal goes from "99" to "00" to "100", and with pointAt now 2 it reads
            // 10.0.
            all.insert(all.begin(), '1');
            ++pointAt;
        }
    }
    std::string integerPart = all.substr(0, static_cast<std::size_t>(pointAt));
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    std::string out;
    // Tested after rounding, so that -0.001 with two decimals gives "0.00" and not "-0.00".
    const bool zero = all.find_first_not_of('0') == std::string::npos;
    if (negative && !zero) {
        out.push_back('-');
    }
    out += integerPart;
    if (decimals > 0) {
        out.push_back('.');
        out += all.substr(static_cast<std::size_t>(pointAt));
    }
    return out;
}

// Shortest round-trip text: plain digits for ordinary magnitudes, "1E-05" style otherwise.
template <typename T>
std::string General(T value)
{
    if (!std::isfinite(value)) {
        return NonFinite(value);
    }
    if (value == 0) {
        // Zero keeps its sign here, unlike in Fixed.
        return std::signbit(value) ? "-0" : "0";
    }
    const Decimal d = ShortestDecimal(std::fabs(value));
    std::string sign = value < 0 ? "-" : "";
    if (d.Exponent >= -5 && d.Exponent < 15) {
        // Just enough decimals to show every digit, so Fixed has nothing to round: 0.00012 has two
        // digits and Exponent -4, which makes 2 - 1 + 4 = 5.
        const int decimals = std::max(0, static_cast<int>(d.Digits.size()) - 1 - d.Exponent);
        return sign + Fixed(std::fabs(value), decimals);
    }
    std::string mantissa = d.Digits.substr(0, 1);
    if (d.Digits.size() > 1) {
        mantissa.push_back('.');
        mantissa.append(d.Digits, 1);
    }
    // The exponent has a sign and at least two digits, as in 1.5E+20.
    return sign + mantissa + fmt::format("E{}{:02}", d.Exponent < 0 ? '-' : '+', std::abs(d.Exponent));
}

// Reads the pattern as runs of one repeated character. A run of a known letter becomes a field
// whose length sets the padding; other characters, such as the T in "yyyyMMddTHHmmss", are copied.
std::string FormatDate(const LocalTime& time, std::string_view pattern)
{
    std::string out;
    std::size_t i = 0;
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) {
            ++n;
        }
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        // The run includes the character at i, so n is at least 1 and the loop moves forward.
        const std::size_t n = run(c);
        switch (c) {
        case 'y':
            out += n <= 2 ? fmt::format("{:02}", time.Year % 100) : fmt::format("{:0{}}", time.Year, n);
            break;
        case 'M':
            out += fmt::format("{:0{}}", time.Month, std::min<std::size_t>(n, 2));
            break;
        case 'd':
            out += fmt::format("{:0{}}", time.Day, std::min<std::size_t>(n, 2));
            break;
        case 'H':
            out += fmt::format("{:0{}}", time.Hour, std::min<std::size_t>(n, 2));
            break;
        case 'm':
            out += fmt::format("{:0{}}", time.Minute, std::min<std::size_t>(n, 2));
            break;
        case 's':
            out += fmt::format("{:0{}}", time.Second, std::min<std::size_t>(n, 2));
            break;
        case 'f':
            // Fractions are cut, not rounded: 47 ms is "047", so "ff" gives "04".
            out += fmt::format("{:03}", time.Millisecond).substr(0, std::min<std::size_t>(n, 3));
            break;
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

template <typename Integer>
std::string FormatInteger(Integer value, std::string_view specifier)
{
    if (!specifier.empty() && (specifier[0] == 'D' || specifier[0] == 'd')) {
        int width = 0;
        std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), width);
        // The width counts digits only, so the minus is written outside the padding: D3 turns -5
        // into "-005".
        if (value < 0) {
            return fmt::format("-{:0{}}", -static_cast<long long>(value), width);
        }
        return fmt::format("{:0{}}", value, width);
    }
    if (!specifier.empty() && (specifier[0] == 'F' || specifier[0] == 'f')) {
        int decimals = 2;
        if (specifier.size() > 1) {
            std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), decimals);
        }
        // An integer has nothing to round, so the decimals are plain zeros: 7 with F2 is "7.00".
        std::string out = fmt::format("{}", value);
        if (decimals > 0) {
            out.push_back('.');
            out.append(static_cast<std::size_t>(decimals), '0');
        }
        return out;
    }
    return fmt::format("{}", value);
}

template <typename Real>
std::string FormatReal(Real value, std::string_view specifier)
{
    if (!specifier.empty() && (specifier[0] == 'F' || specifier[0] == 'f')) {
        // A bare "F" means two decimals.
        int decimals = 2;
        if (specifier.size() > 1) {
            std::from_chars(specifier.data() + 1, specifier.data() + specifier.size(), decimals);
        }
        return Fixed(value, decimals);
    }
    return General(value);
}

// The branch is chosen at compile time for the type held. Text and booleans ignore the specifier.
// bool has to be tested before the last branch, which takes whatever is left as an integer.
std::string FormatOne(const FormatArg& arg, std::string_view specifier)
{
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, LocalTime>) {
                return FormatDate(v, specifier.empty() ? "yyyy-MM-dd HH:mm:ss" : specifier);
            } else if constexpr (std::is_floating_point_v<V>) {
                return FormatReal(v, specifier);
            } else {
                return FormatInteger(v, specifier);
            }
        },
        arg.Get());
}

[[noreturn]] void BadPattern(std::string_view pattern)
{
    throw std::invalid_argument(fmt::format("bad format pattern: {}", pattern));
}

} // namespace

LocalTime LocalTime::From(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts {};
    localtime_r(&seconds, &parts);
    LocalTime local;
    // std::tm counts years from 1900 and months from 0.
    local.Year = parts.tm_year + 1900;
    local.Month = parts.tm_mon + 1;
    local.Day = parts.tm_mday;
    local.Hour = parts.tm_hour;
    local.Minute = parts.tm_min;
    local.Second = parts.tm_sec;
    // time_t holds whole seconds, so the milliseconds are what remains after taking them off.
    const auto sinceSecond = time - std::chrono::system_clock::from_time_t(seconds);
    local.Millisecond = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count());
    return local;
}

namespace {

// A static inside a function is built on first use, so the source can be reached even while other
// statics are being initialized.
LocalTime::NowSource& InstalledNowSource()
{
    static LocalTime::NowSource source;
    return source;
}

} // namespace

LocalTime LocalTime::Now()
{
    const NowSource& source = InstalledNowSource();
    return source ? source() : From(std::chrono::system_clock::now());
}

LocalTime::NowSource LocalTime::SetNowSource(NowSource source) { return std::exchange(InstalledNowSource(), std::move(source)); }

std::string FormatFixed(double value, int decimals) { return Fixed(value, decimals); }
// Stays in float: 2.675f widened to double is slightly below 2.675 and would round to 2.67, while
// its own shortest digits give 2.68.
std::string FormatFixed(float value, int decimals) { return Fixed(value, decimals); }

// Copies plain text and replaces each item of the form index, optional width, optional specifier.
// For "{1,6:F1}" the index is 1, the width 6 and the specifier "F1".
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args)
{
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') {
                ++i;
            }
            out.push_back('}');
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        const std::size_t close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            BadPattern(pattern);
        }
        std::string_view item = pattern.substr(i + 1, close - i - 1);
        std::string_view specifier;
        // The specifier is split off first and at the first colon, so it may hold colons or commas
        // itself, as in "{0:HH:mm}".
        if (const std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            specifier = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int width = 0;
        if (const std::size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view w = item.substr(comma + 1);
            while (!w.empty() && w.front() == ' ') {
                w.remove_prefix(1);
            }
            if (std::from_chars(w.data(), w.data() + w.size(), width).ec != std::errc {}) {
                BadPattern(pattern);
            }
            item = item.substr(0, comma);
        }
        std::size_t index = 0;
        // index is unsigned, so from_chars rejects a minus sign, and the range check covers the
        // rest before args is read.
        if (item.empty() || std::from_chars(item.data(), item.data() + item.size(), index).ec != std::errc {}
            || index >= args.size()) {
            BadPattern(pattern);
        }
        std::string text = FormatOne(args[index], specifier);
        const std::size_t pad = static_cast<std::size_t>(std::abs(width));
        // The width is a minimum: longer text is not cut. With width 6, "12.5" gets two spaces in
        // front; with -6 it gets them behind.
        if (text.size() < pad) {
            if (width > 0) {
                text.insert(0, pad - text.size(), ' ');
            } else {
                text.append(pad - text.size(), ' ');
            }
        }
        out += text;
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace Platform
