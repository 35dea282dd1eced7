/*
 * Checks the bit-parallel edit distance against the plain table method, which serves as the
 * reference. Seeded random strings go through both, first as whole distances, then as one distance
 * per window of the pattern's length, and last through the partial ratio that StringComparer
 * builds on them. RandomText supplies the strings and also the numbers that steer each test.
 */
#include "LevenshteinDistance.h"
#include "OcrStringMatcher.h"
#include "Top/TextMatchingTestAccess.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Algorithms::LevenshteinDistance;
using Access = Kelvarra::StringComparerTestAccess;

// Units drawn from a few alphabets: a tiny one (many matches), ASCII, accented BMP letters and
// surrogates, paired or not, so masks past the ASCII table and unpaired halves are exercised.
class RandomText {
public:
    explicit RandomText(unsigned seed) : _engine(seed) { }

    // The alphabet is picked once per call, so a pattern and its text may have no unit in common.
    // Units are drawn singly, which splits surrogate pairs.
    std::u16string Make(std::size_t length)
    {
        static const std::u16string alphabets[] = {
            u"ab",
            u"abcdefghijklmnopqrstuvwxyz0123456789 ",
            u"aeiouéèêëçñøåß\u00FF\u0100\u4E2D",
            std::u16string(u"a\U0001D400\U0001F600") + char16_t(0xD800) + char16_t(0xDFFF),
        };
        const std::u16string& alphabet = alphabets[Pick(std::size(alphabets))];
        std::u16string text;
        while (text.size() < length) {
            text.push_back(alphabet[Pick(alphabet.size())]);
        }
        return text;
    }

    // Gives 0 to count - 1, both included, so Pick(65) gives 0 to 64. The count must be at least
    // 1, since 0 - 1 wraps to the largest size_t.
    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(_engine); }

private:
    std::mt19937 _engine;
};

TEST(TextMatchingBitParallel, EqualsTheTableOnRandomTexts)
{
    RandomText random(20240611u);
    for (int round = 0; round < 3000; ++round) {
        // Rounds 0, 100, 200 and so on force the longest pattern the bit-parallel path takes,
        // which chance alone would seldom give.
        const std::size_t patternLength = round % 100 == 0 ? LevenshteinDistance::MaxBitParallelLength : random.Pick(65);
        const std::u16string pattern = random.Make(patternLength);
        const std::u16string text = random.Make(random.Pick(200));
        const int expected = LevenshteinDistance::CalculateByTable(pattern, text);
        ASSERT_EQ(LevenshteinDistance::Pattern(pattern).DistanceTo(text), expected) << "round " << round;
        ASSERT_EQ(LevenshteinDistance::Calculate(pattern, text), expected) << "round " << round;
        // Edit distance is symmetric, so swapping the sides must not change it, even when the
        // first side is now up to 199 units long.
        ASSERT_EQ(LevenshteinDistance::Calculate(text, pattern), expected) << "round " << round;
    }
}

TEST(TextMatchingBitParallel, WindowDistancesEqualTheTableOnRandomTexts)
{
    RandomText random(99u);
    for (int round = 0; round < 400; ++round) {
        const std::u16string pattern = random.Make(random.Pick(65));
        const std::u16string text = random.Make(random.Pick(120));
        const std::vector<int> distances = LevenshteinDistance::Pattern(pattern).WindowDistances(text);
        if (text.size() < pattern.size()) {
            EXPECT_TRUE(distances.empty());
            continue;
        }
        // One window per start: 10 units of text and a pattern of 4 give 7. An empty pattern gives
        // text.size() + 1 windows, the last starting at the very end, which substr still accepts.
        ASSERT_EQ(distances.size(), text.size() - pattern.size() + 1);
        for (std::size_t k = 0; k < distances.size(); ++k) {
            ASSERT_EQ(distances[k], LevenshteinDistance::CalculateByTable(pattern, std::u16string_view(text).substr(k, pattern.size())))
                << "round " << round << " window " << k;
        }
    }
}

TEST(TextMatchingBitParallel, WindowScanEqualsTheTable)
{
    // A plaque-sized text against a catalogue of names, as the scoring compares them.
    RandomText random(7u);
    const std::u16string alphabet = u"abcdefghijklmnopqrstuvwxyz0123456789";
    std::u16string text;
    while (text.size() < 300) {
        text.push_back(alphabet[random.Pick(alphabet.size())]);
    }
    for (int name = 0; name < 30; ++name) {
        // Names cut from the text and then edited, so that near matches occur.
        const std::size_t length = 4 + random.Pick(40);
        // The length is 4 to 43 and the start stays below 300 - length, so the cut has its full
        // length.
        std::u16string pattern = text.substr(random.Pick(text.size() - length), length);
        // A letter may be replaced by itself, so name % 5 is only an upper bound on the best
        // window's distance.
        for (int edit = 0; edit < name % 5; ++edit) {
            pattern[random.Pick(pattern.size())] = alphabet[random.Pick(alphabet.size())];
        }
        const std::vector<int> distances = LevenshteinDistance::Pattern(pattern).WindowDistances(text);
        ASSERT_EQ(distances.size(), text.size() - pattern.size() + 1);
        for (std::size_t k = 0; k < distances.size(); ++k) {
            ASSERT_EQ(distances[k], LevenshteinDistance::CalculateByTable(pattern, std::u16string_view(text).substr(k, pattern.size())));
        }
        // Compared without tolerance and in both argument orders: the choice of path must not
        // change the score at all.
        EXPECT_EQ(Access::PartialRatio(text, pattern), Access::PartialRatioByTable(text, pattern));
        EXPECT_EQ(Access::PartialRatio(pattern, text), Access::PartialRatioByTable(pattern, text));
    }
}

} // namespace
