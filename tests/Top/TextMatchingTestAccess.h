/*
 * Forwards calls to StringComparer's private measures so that tests can check each one apart from
 * the blended score; it holds no state.
 */
#pragma once

#include "OcrStringMatcher.h"

namespace Kelvarra {

// The comparer's private measures, for tests.
class StringComparerTestAccess {
public:
    static double LevenshteinRatio(std::u16string_view s1, std::u16string_view s2)
    {
        return StringComparer::LevenshteinRatio(s1, s2);
    }
    static double PartialRatio(std::u16string_view s1, std::u16string_view s2)
    {
        return StringComparer::PartialRatio(s1, s2);
    }
    // Forces the table path through the same ratio code, giving tests a reference for the default
    // path.
    static double PartialRatioByTable(std::u16string_view s1, std::u16string_view s2)
    {
        return StringComparer::PartialRatio(s1, s2, StringComparer::DistancePath::Table);
    }
    static double BigramSimilarity(std::u16string_view a, std::u16string_view b)
    {
        return StringComparer::BigramSimilarity(a, b);
    }
};

} // namespace Kelvarra
