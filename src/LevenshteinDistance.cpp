#include "LevenshteinDistance.h"

#include <algorithm>
#include <numeric>

namespace Algorithms {

int LevenshteinDistance::Calculate(std::u16string_view source1, std::u16string_view source2)
{
    if (source1.empty()) {
        return static_cast<int>(source2.size());
    }
    if (source2.empty()) {
        return static_cast<int>(source1.size());
    }
    // The distance is symmetric, so either side may be the pattern.
    if (source1.size() <= MaxBitParallelLength || source2.size() <= MaxBitParallelLength) {
        const bool firstIsPattern = source1.size() <= source2.size();
        const Pattern pattern(firstIsPattern ? source1 : source2);
        return pattern.DistanceTo(firstIsPattern ? source2 : source1);
    }
    return CalculateByTable(source1, source2);
}

int LevenshteinDistance::CalculateByTable(std::u16string_view source1, std::u16string_view source2)
{
    if (source1.empty()) {
        return static_cast<int>(source2.size());
    }
    if (source2.empty()) {
        return static_cast<int>(source1.size());
    }
    // previous[j] = d[i - 1][j], current[j] = d[i][j].
    std::vector<int> previous(source2.size() + 1);
    std::vector<int> current(source2.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (std::size_t i = 1; i <= source1.size(); ++i) {
        current[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= source2.size(); ++j) {
            const int cost = source1[i - 1] == source2[j - 1] ? 0 : 1;
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost });
        }
        std::swap(previous, current);
    }
    return previous[source2.size()];
}

LevenshteinDistance::Pattern::Pattern(std::u16string_view text)
    : _length(std::min(text.size(), MaxBitParallelLength))
{
    for (std::size_t i = 0; i < _length; ++i) {
        const char16_t unit = text[i];
        const std::uint64_t bit = std::uint64_t { 1 } << i;
        if (unit < _ascii.size()) {
            _ascii[unit] |= bit;
            continue;
        }
        auto it = std::lower_bound(_other.begin(), _other.end(), unit,
            [](const std::pair<char16_t, std::uint64_t>& entry, char16_t value) { return entry.first < value; });
        if (it != _other.end() && it->first == unit) {
            it->second |= bit;
        } else {
            _other.insert(it, { unit, bit });
        }
    }
}

std::uint64_t LevenshteinDistance::Pattern::Mask(char16_t unit) const
{
    if (unit < _ascii.size()) {
        return _ascii[unit];
    }
    auto it = std::lower_bound(_other.begin(), _other.end(), unit,
        [](const std::pair<char16_t, std::uint64_t>& entry, char16_t value) { return entry.first < value; });
    return it != _other.end() && it->first == unit ? it->second : 0;
}

int LevenshteinDistance::Pattern::DistanceTo(std::u16string_view text) const
{
    if (_length == 0) {
        return static_cast<int>(text.size());
    }
    // Column j of the table as vertical deltas: bit i of positive (negative) is set when
    // d[i + 1][j] - d[i][j] is +1 (-1). Bits above the pattern's length are never read back:
    // carries and shifts only move upwards.
    std::uint64_t positive = ~std::uint64_t { 0 };
    std::uint64_t negative = 0;
    const std::uint64_t last = std::uint64_t { 1 } << (_length - 1);
    int score = static_cast<int>(_length);
    for (const char16_t unit : text) {
        const std::uint64_t equal = Mask(unit);
        const std::uint64_t xv = equal | negative;
        const std::uint64_t xh = (((equal & positive) + positive) ^ positive) | equal;
        std::uint64_t horizontalPositive = negative | ~(xh | positive);
        std::uint64_t horizontalNegative = positive & xh;
        if (horizontalPositive & last) {
            ++score;
        } else if (horizontalNegative & last) {
            --score;
        }
        // Row 0 of the table grows by one per column (d[0][j] = j): shift a +1 in at the bottom.
        horizontalPositive = (horizontalPositive << 1) | 1;
        horizontalNegative <<= 1;
        positive = horizontalNegative | ~(xv | horizontalPositive);
        negative = horizontalPositive & xv;
    }
    return score;
}

} // namespace Algorithms
