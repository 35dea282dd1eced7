#pragma once

#include <string>
#include <string_view>

namespace Kelvarra {

// How alike two free texts are, 0 to 100, after reducing both to lower-case ASCII letters and digits.
// Lengths and comparisons count UTF-16 units, ordinally. Stateless; safe from any thread.
class StringComparer {
public:
    // Lower-case a-z and 0-9 only: case folded, accents stripped to their base letter, the rest dropped.
    static std::u16string Normalize(std::u16string_view input);
    // ratio x 0.5 + partial ratio x 0.3 + bigram similarity x 100 x 0.2, on the normalised texts.
    static double GetScore(std::u16string_view string1, std::u16string_view string2);

private:
    friend class StringComparerTestAccess;

    // Which edit distance the window scan uses: the bit-parallel path where it fits, or the table
    // everywhere (the reference the fast path is checked and measured against).
    enum class DistancePath { Fastest, Table };

    static double LevenshteinRatio(std::u16string_view s1, std::u16string_view s2);
    static double PartialRatio(std::u16string_view s1, std::u16string_view s2, DistancePath path = DistancePath::Fastest);
    static double BigramSimilarity(std::u16string_view a, std::u16string_view b);
};

} // namespace Kelvarra
