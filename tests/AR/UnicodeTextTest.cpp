#include "AR/UnicodeText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::UnicodeText;

TEST(UnicodeText, Utf8InputIsReplacedNotTrusted)
{
    struct Case {
        std::string Utf8;
        std::u16string Expected;
    };
    const Case cases[] = {
        { "", u"" },
        { "Caf\xC3\xA9 \xF0\x9D\x90\x80", u"Café \U0001D400" },
        // A stray continuation byte, a cut-off sequence, an overlong form and an encoded surrogate.
        { "a\x80" "b", u"a\uFFFDb" },
        { "x\xE2\x82", u"x\uFFFD" },
        { "\xC0\xAF", u"\uFFFD\uFFFD" },
        { "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        { std::string("a\0b", 3), std::u16string(u"a\0b", 3) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeText::FromUtf8(c.Utf8), c.Expected);
    }
}

TEST(UnicodeText, Utf8OutputIsAlwaysWellFormed)
{
    EXPECT_EQ(UnicodeText::ToUtf8(u"Café \U0001D400"), "Caf\xC3\xA9 \xF0\x9D\x90\x80");
    EXPECT_EQ(UnicodeText::ToUtf8(std::u16string(u"a") + char16_t(0xDC00) + u"b" + char16_t(0xD800)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(UnicodeText, LowerCasingIsSimpleAndPerCodePoint)
{
    // No context rules (a final capital sigma lowers like any other) and no expansions.
    EXPECT_EQ(UnicodeText::ToLowerInvariant(u"ΟΔΟΣ STRAßE \u0130 \U00010400"), u"οδοσ straße i \U00010428");
    EXPECT_EQ(UnicodeText::ToLowerInvariant(std::u16string(1, char16_t(0xD801))), std::u16string(1, char16_t(0xD801)));
}

} // namespace
