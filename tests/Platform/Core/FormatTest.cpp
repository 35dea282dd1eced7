/*
 * Checks the text helpers: fixed-point rounding, composite format strings with widths and format
 * codes, enum names, time patterns and class names. The rounding cases are a table fed to one
 * parameterised test, while the rest compare literal results. The enum and struct in TestNamespace
 * exist to be printed by name.
 */
#include "Platform/Core/ClassName.h"
#include "Platform/Core/Format.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace TestNamespace {
struct Home { };
enum class Mode { First = 0, Second = 3 };
} // namespace TestNamespace

// A specialisation has to stand in a namespace that encloses Platform, and before any use that
// would instantiate the primary template for Mode. Values without an entry here print as numbers.
template <>
struct Platform::EnumNames<TestNamespace::Mode> {
    static constexpr std::pair<TestNamespace::Mode, std::string_view> Entries[] = {
        { TestNamespace::Mode::First, "First" },
        { TestNamespace::Mode::Second, "Second" },
    };
};

namespace {

using Platform::Format;

struct FixedCase {
    double Value;
    int Decimals;
    const char* Expected;
};

class FixedRounding : public testing::TestWithParam<FixedCase> { };

TEST_P(FixedRounding, RoundsHalfAwayFromZeroOnTheShortestText)
{
    const FixedCase c = GetParam();
    EXPECT_EQ(Platform::FormatFixed(c.Value, c.Decimals), c.Expected);
}

// "Minus2_5To0Decimals": test names take letters, digits and '_' only.
std::string FixedName(const testing::TestParamInfo<FixedCase>& info)
{
    // The shortest form of a double needs at most 24 characters, so the buffer suffices. As an
    // example, -2.5 with 0 decimals becomes "Minus2_5To0Decimals", and the plus sign of an
    // exponent is dropped.
    char text[32] {};
    const auto end = std::to_chars(text, text + sizeof text - 1, info.param.Value).ptr;
    std::string name;
    for (const char* c = text; c != end; ++c) {
        name += *c == '-' ? "Minus" : *c == '.' ? "_" : *c == '+' ? "" : std::string(1, *c);
    }
    return name + "To" + std::to_string(info.param.Decimals) + "Decimals";
}

// Includes a carry into a new digit (9.995 to 10.00), a negative value that loses its sign when it
// rounds to zero, and 1e21 written out without an exponent.
INSTANTIATE_TEST_SUITE_P(Numbers, FixedRounding,
    testing::Values(FixedCase { 0.125, 2, "0.13" }, FixedCase { 2.675, 2, "2.68" }, FixedCase { -0.125, 2, "-0.13" },
        FixedCase { 0.5, 0, "1" }, FixedCase { 1.5, 0, "2" }, FixedCase { 2.5, 0, "3" }, FixedCase { -2.5, 0, "-3" },
        FixedCase { 9.995, 2, "10.00" }, FixedCase { 0.0, 3, "0.000" }, FixedCase { -0.001, 2, "0.00" },
        FixedCase { 123456789.0, 1, "123456789.0" }, FixedCase { 1e-7, 3, "0.000" }, FixedCase { 0.0005, 3, "0.001" },
        FixedCase { 1e21, 0, "1000000000000000000000" }),
    FixedName);

TEST(Format, PlaceholdersWidthsAndKinds)
{
    EXPECT_EQ(Format("[Scanner][f{0}][t{1:F2}] {2}", 42, 1.005, "go"), "[Scanner][f42][t1.01] go");
    // A positive width pads on the left, a negative one on the right.
    EXPECT_EQ(Format("{0,6:F1}|{1,-4}|", 3.14159, 7), "   3.1|7   |");
    // D sets a minimum digit count: 1234 is not cut to three, and the minus sign of -5 is not
    // counted.
    EXPECT_EQ(Format("{0:D3} {1:D3} {2:D2}", 7, 1234, -5), "007 1234 -05");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
    EXPECT_EQ(Format("{1}{0}{1}", "a", "b"), "bab");
    EXPECT_EQ(Format("{0:F2}", 0.1f), "0.10");
    // A float is printed from its own shortest text; widened to double first, it would show the
    // extra digits of 0.10000000149.
    EXPECT_EQ(Format("{0}", 0.1f), "0.1");
    EXPECT_EQ(Format("{0}", 1e-7), "1E-07");
    EXPECT_EQ(Format("{0} {1}", std::nan(""), -std::numeric_limits<double>::infinity()), "NaN -Infinity");
    EXPECT_EQ(Format("{0}", std::optional<std::string>()), "");
}

TEST(Format, EnumsPrintTheirNamesOrNumbers)
{
    EXPECT_EQ(Format("{0}", TestNamespace::Mode::Second), "Second");
    EXPECT_EQ(Format("{0}", static_cast<TestNamespace::Mode>(9)), "9");
}

TEST(Format, LocalTimePatterns)
{
    const Platform::LocalTime t { 2027, 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(Format("{0:HHmmss}", t), "030405");
    // The T inside the pattern is not a field and is copied as it stands.
    EXPECT_EQ(Format("KelvarraQX_{0:yyyyMMddTHHmmss}.png", t), "KelvarraQX_20270102T030405.png");
}

TEST(Format, MissingArgumentIsAFault)
{
    EXPECT_THROW(Format("{1}", 1), std::invalid_argument);
    EXPECT_THROW(Format("{0", 1), std::invalid_argument);
}

TEST(ClassName, ShortAndFullNames)
{
    EXPECT_EQ(Platform::ShortClassName<TestNamespace::Home>(), "Home");
    EXPECT_EQ(Platform::FullClassName<TestNamespace::Home>(), "TestNamespace.Home");
    EXPECT_EQ(Platform::ShortClassName<int>(), "int");
}

} // namespace
