/*
 * Scores two texts by normalising both and then mixing three measures: edit distance over the
 * whole texts, the best match of the shorter one inside the longer, and shared letter pairs. The
 * three helpers expect text that Normalize has already reduced, since they compare units exactly.
 * Each settles empty input before it divides.
 */
#include "OcrStringMatcher.h"

#include "LevenshteinDistance.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

namespace Kelvarra {

namespace {

bool IsKept(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'); }

void AppendKept(std::u16string& out, char16_t unit)
{
    if (IsKept(unit)) {
        out.push_back(unit);
    }
}

// Share of the longer length left unedited, as a percentage: distance 1 with lengths 3 and 4 gives
// 75. At least one length must be above 0, or the division yields NaN.
double RatioOfDistance(int distance, std::size_t length1, std::size_t length2)
{
    return (1.0 - static_cast<double>(distance) / static_cast<double>(std::max(length1, length2))) * 100.0;
}

} // namespace

std::u16string StringComparer::Normalize(std::u16string_view input)
{
    std::u16string out;
    out.reserve(input.size());
    UErrorCode error = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(error);
    if (U_FAILURE(error)) {
        // Without the normaliser accented letters are dropped instead of reduced to their base;
        // plain letters and digits still come through.
        nfd = nullptr;
    }
    icu::UnicodeString decomposition;
    // Lower-casing is per code point and canonical decomposition is per character (the reordering
    // that follows moves only combining marks), and every unit outside a-z and 0-9 is dropped, marks
    // included: so each code point can be lowered, decomposed and filtered on its own.
    for (std::size_t i = 0; i < input.size();) {
        UChar32 c = 0;
        // Advances i by one unit, or by two for a surrogate pair. An unpaired surrogate comes back
        // as itself and is dropped below.
        U16_NEXT(input.data(), i, input.size(), c);
        if (c < 0x80) {
            AppendKept(out, static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c));
            continue;
        }
        const UChar32 lower = u_tolower(c);
        // Some characters outside ASCII lower to an ASCII letter, such as the Kelvin sign to k,
        // and have nothing left to decompose.
        if (lower < 0x80) {
            AppendKept(out, static_cast<char16_t>(lower));
        } else if (nfd && nfd->getDecomposition(lower, decomposition)) {
            // é becomes e and a combining accent, and only the e is kept. A letter without a
            // decomposition, such as ß, never gets here and vanishes.
            for (int32_t k = 0; k < decomposition.length(); ++k) {
                AppendKept(out, decomposition.charAt(k));
            }
        }
    }
    return out;
}

double StringComparer::GetScore(std::u16string_view string1, std::u16string_view string2)
{
    const std::u16string p = Normalize(string1);
    const std::u16string q = Normalize(string2);
    const double ratio = LevenshteinRatio(p, q);
    const double partial = PartialRatio(p, q);
    const double bigram = BigramSimilarity(p, q);
    // "abc" against "abcd" gives 75, 100 and 2/3, so 37.5 + 30 + 13.3 = 80.8. Two texts that
    // normalise to nothing score 50, as only the first measure calls them equal.
    return ((ratio * 0.5) + (partial * 0.3)) + ((bigram * 100.0) * 0.2);
}

double StringComparer::LevenshteinRatio(std::u16string_view s1, std::u16string_view s2)
{
    if (s1.empty() && s2.empty()) {
        return 100.0;
    }
    if (s1.empty() || s2.empty()) {
        return 0.0;
    }
    return RatioOfDistance(Algorithms::LevenshteinDistance::Calculate(s1, s2), s1.size(), s2.size());
}

double StringComparer::PartialRatio(std::u16string_view s1, std::u16string_view s2, DistancePath path)
{
    if (s1.empty() || s2.empty()) {
        return 0.0;
    }
    // With equal lengths s1 counts as the shorter.
    const bool secondIsShorter = s2.size() < s1.size();
    const std::u16string_view shorter = secondIsShorter ? s2 : s1;
    const std::u16string_view longer = secondIsShorter ? s1 : s2;
    const std::size_t n = shorter.size();
    // Lengths 3 and 5 give 3 windows. The subtraction is unsigned and relies on longer being at
    // least as long as shorter.
    const std::size_t windows = longer.size() - n + 1;
    double best = 0.0;
    auto keep = [&best](double ratio) {
        if (ratio > best) {
            best = ratio;
        }
    };
    if (path == DistancePath::Fastest && n <= Algorithms::LevenshteinDistance::MaxBitParallelLength) {
        // The shorter side is the same for every window: prepare it once.
        const Algorithms::LevenshteinDistance::Pattern pattern(shorter);
        for (const int distance : pattern.WindowDistances(longer)) {
            keep(RatioOfDistance(distance, n, n));
        }
    } else {
        for (std::size_t k = 0; k < windows; ++k) {
            keep(RatioOfDistance(Algorithms::LevenshteinDistance::CalculateByTable(shorter, longer.substr(k, n)), n, n));
        }
    }
    return best;
}

double StringComparer::BigramSimilarity(std::u16string_view a, std::u16string_view b)
{
    // A single unit has no pair, so even "a" against "a" gets 0 here.
    if (a.size() <= 1 || b.size() <= 1) {
        return 0.0;
    }
    auto pairs = [](std::u16string_view text) {
        std::vector<std::uint32_t> set;
        set.reserve(text.size() - 1);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            // Both 16-bit units fit one integer, so equal integers mean equal pairs in the same
            // order.
            set.push_back((static_cast<std::uint32_t>(text[i]) << 16) | text[i + 1]);
        }
        // Both unique and set_intersection need sorted input. Repeats count once: "aaaa" yields a
        // single pair.
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        return set;
    };
    const std::vector<std::uint32_t> setA = pairs(a);
    const std::vector<std::uint32_t> setB = pairs(b);
    std::vector<std::uint32_t> common;
    std::set_intersection(setA.begin(), setA.end(), setB.begin(), setB.end(), std::back_inserter(common));
    // Shared pairs were counted in both sets, so they are taken off once: "abc" and "abd" have 2 +
    // 2 - 1 = 3 distinct pairs, one of them shared, giving 1/3.
    const std::size_t unionSize = setA.size() + setB.size() - common.size();
    return unionSize == 0 ? 0.0 : static_cast<double>(common.size()) / static_cast<double>(unionSize);
}

} // namespace Kelvarra
