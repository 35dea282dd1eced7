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

namespace {

// One column step of the bit-vector algorithm. Bit i of positive (negative) is set when
// d[i + 1][j] - d[i][j] is +1 (-1); bits above the pattern's length are never read back, since
// carries and shifts only move upwards.
struct Column {
    std::uint64_t Positive { ~std::uint64_t { 0 } };
    std::uint64_t Negative { 0 };
    int Score { 0 };

    void Step(std::uint64_t equal, std::uint64_t last)
    {
        const std::uint64_t xv = equal | Negative;
        const std::uint64_t xh = (((equal & Positive) + Positive) ^ Positive) | equal;
        std::uint64_t horizontalPositive = Negative | ~(xh | Positive);
        std::uint64_t horizontalNegative = Positive & xh;
        Score += static_cast<int>((horizontalPositive & last) != 0) - static_cast<int>((horizontalNegative & last) != 0);
        // Row 0 of the table grows by one per column (d[0][j] = j): shift a +1 in at the bottom.
        horizontalPositive = (horizontalPositive << 1) | 1;
        horizontalNegative <<= 1;
        Positive = horizontalNegative | ~(xv | horizontalPositive);
        Negative = horizontalPositive & xv;
    }
};

} // namespace

int LevenshteinDistance::Pattern::DistanceTo(std::u16string_view text) const
{
    if (_length == 0) {
        return static_cast<int>(text.size());
    }
    const std::uint64_t last = std::uint64_t { 1 } << (_length - 1);
    Column column;
    column.Score = static_cast<int>(_length);
    for (const char16_t unit : text) {
        column.Step(Mask(unit), last);
    }
    return column.Score;
}

std::vector<int> LevenshteinDistance::Pattern::WindowDistances(std::u16string_view text) const
{
    if (text.size() < _length) {
        return {};
    }
    const std::size_t count = text.size() - _length + 1;
    std::vector<int> distances(count, 0);
    if (_length == 0) {
        return distances;
    }
    // Each step depends on the one before, so a single window leaves the processor waiting:
    // several windows side by side give it independent work.
    constexpr std::size_t Lanes = 8;
    const std::uint64_t last = std::uint64_t { 1 } << (_length - 1);
    // Every unit is looked up once, not once per window that holds it.
    std::vector<std::uint64_t> masks(text.size());
    for (std::size_t j = 0; j < text.size(); ++j) {
        masks[j] = Mask(text[j]);
    }
    std::size_t k = 0;
    for (; k + Lanes <= count; k += Lanes) {
        Column columns[Lanes];
        for (Column& column : columns) {
            column.Score = static_cast<int>(_length);
        }
        for (std::size_t j = 0; j < _length; ++j) {
            for (std::size_t lane = 0; lane < Lanes; ++lane) {
                columns[lane].Step(masks[k + lane + j], last);
            }
        }
        for (std::size_t lane = 0; lane < Lanes; ++lane) {
            distances[k + lane] = columns[lane].Score;
        }
    }
    for (; k < count; ++k) {
        Column column;
        column.Score = static_cast<int>(_length);
        for (std::size_t j = 0; j < _length; ++j) {
            column.Step(masks[k + j], last);
        }
        distances[k] = column.Score;
    }
    return distances;
}

} // namespace Algorithms
