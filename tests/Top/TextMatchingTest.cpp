#include "LevenshteinDistance.h"
#include "OcrStringMatcher.h"
#include "Top/TextMatchingTestAccess.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Algorithms::LevenshteinDistance;
using Kelvarra::StringComparer;
using Access = Kelvarra::StringComparerTestAccess;

struct NormalizeCase {
    std::u16string Input;
    std::u16string Expected;
};

TEST(TextMatchingNormalize, KeepsOnlyLowerCaseAsciiLettersAndDigits)
{
    const NormalizeCase cases[] = {
        { u"", u"" },
        { u"!!! ???", u"" },
        { u"Café No. 7", u"cafeno7" },
        // Already decomposed: the combining accent goes, the base letter stays.
        { u"Cafe\u0301", u"cafe" },
        { u"Αθήνα", u"" },
        { u"ÅNGSTRÖM Øre", u"angstromre" },
        // Lower-casing comes first: the Kelvin sign lowers to an ASCII k, a dotted capital I to i.
        { u"\u212A\u0130", u"ki" },
        // Full-width letters have only a compatibility decomposition and are dropped.
        { u"\uFF21b", u"b" },
        // Unpaired surrogates and a pair are dropped, the letters around them kept.
        { std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00) + u"\U0001D400c", u"abc" },
    };
    for (const NormalizeCase& c : cases) {
        EXPECT_EQ(StringComparer::Normalize(c.Input), c.Expected);
    }
}

struct ScoreCase {
    std::u16string First;
    std::u16string Second;
    double Expected;
};

TEST(TextMatchingScore, BlendsRatioPartialRatioAndBigrams)
{
    const ScoreCase cases[] = {
        // Both empty after normalising: the ratio alone gives 100 x 0.5.
        { u"!!!", u"???", 50.0 },
        { u"", u"", 50.0 },
        { u"abc", u"!!!", 0.0 },
        { u"???", u"abc", 0.0 },
        // Single characters have no bigrams.
        { u"a", u"A", 80.0 },
        { u"Old Mill", u"OLD MILL", 100.0 },
        { u"Café No. 7", u"CAFE NO 7", 100.0 },
        { u"station", u"nation", 72.142857142857 },
        { u"abc", u"xxabcxx", 59.428571428571 },
        { u"aaaa", u"aa", 75.0 },
    };
    for (const ScoreCase& c : cases) {
        EXPECT_NEAR(StringComparer::GetScore(c.First, c.Second), c.Expected, 1e-9)
            << std::string(c.First.begin(), c.First.end()) << " / " << std::string(c.Second.begin(), c.Second.end());
    }
}

TEST(TextMatchingMeasures, WorkedExamples)
{
    EXPECT_EQ(LevenshteinDistance::Calculate(u"station", u"nation"), 2);
    EXPECT_NEAR(Access::LevenshteinRatio(u"station", u"nation"), 71.428571428571, 1e-9);
    // Best window 'tation'.
    EXPECT_NEAR(Access::PartialRatio(u"station", u"nation"), 83.333333333333, 1e-9);
    EXPECT_DOUBLE_EQ(Access::BigramSimilarity(u"station", u"nation"), 4.0 / 7.0);

    EXPECT_NEAR(Access::LevenshteinRatio(u"abc", u"xxabcxx"), 42.857142857143, 1e-9);
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"abc", u"xxabcxx"), 100.0);
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"xxabcxx", u"abc"), 100.0);
    EXPECT_DOUBLE_EQ(Access::BigramSimilarity(u"abc", u"xxabcxx"), 0.4);

    // Distinct pairs: both sets hold the single pair 'aa'.
    EXPECT_DOUBLE_EQ(Access::BigramSimilarity(u"aaaa", u"aa"), 1.0);
    EXPECT_DOUBLE_EQ(Access::BigramSimilarity(u"a", u"ab"), 0.0);
}

TEST(TextMatchingMeasures, EmptyAndEqualLengthSides)
{
    EXPECT_DOUBLE_EQ(Access::LevenshteinRatio(u"", u""), 100.0);
    EXPECT_DOUBLE_EQ(Access::LevenshteinRatio(u"abc", u""), 0.0);
    EXPECT_DOUBLE_EQ(Access::LevenshteinRatio(u"", u"abc"), 0.0);
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"", u"abc"), 0.0);
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"abc", u""), 0.0);
    // Equal lengths: one window, the plain ratio.
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"abcd", u"abzz"), Access::LevenshteinRatio(u"abcd", u"abzz"));
    EXPECT_DOUBLE_EQ(Access::PartialRatio(u"abcd", u"abzz"), 50.0);
}

struct DistanceCase {
    std::u16string Source1;
    std::u16string Source2;
    int Expected;
};

TEST(TextMatchingDistance, EveryPathGivesTheEditDistance)
{
    const DistanceCase cases[] = {
        { u"", u"abc", 3 },
        { u"abc", u"", 3 },
        { u"", u"", 0 },
        { u"abc", u"abc", 0 },
        // Case counts.
        { u"A", u"a", 1 },
        { u"kitten", u"sitting", 3 },
        { u"flaw", u"lawn", 2 },
        { u"Straße", u"Strasse", 2 },
        // Both sides past one machine word: only the table applies.
        { std::u16string(70, u'a'), std::u16string(80, u'b'), 80 },
        { std::u16string(64, u'x') + u"y", std::u16string(65, u'x'), 1 },
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(LevenshteinDistance::Calculate(c.Source1, c.Source2), c.Expected);
        EXPECT_EQ(LevenshteinDistance::CalculateByTable(c.Source1, c.Source2), c.Expected);
        if (c.Source1.size() <= LevenshteinDistance::MaxBitParallelLength) {
            EXPECT_EQ(LevenshteinDistance::Pattern(c.Source1).DistanceTo(c.Source2), c.Expected);
        }
    }
}

} // namespace
