#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace Algorithms {

// Unit-cost edit distance (insert, delete, substitute one UTF-16 unit), compared ordinally.
// Stateless; safe from any thread.
class LevenshteinDistance {
public:
    // The longest side the bit-parallel path takes: one machine word of 64 rows.
    static constexpr std::size_t MaxBitParallelLength = 64;

    // The bit-parallel path when one side fits a word, the table otherwise; both give the same number.
    static int Calculate(std::u16string_view source1, std::u16string_view source2);
    // The plain dynamic programme over the (len1 + 1) x (len2 + 1) table, kept in two rows.
    // It is the reference that every faster path must equal.
    static int CalculateByTable(std::u16string_view source1, std::u16string_view source2);

    // One side of at most MaxBitParallelLength units, prepared once and compared against many texts
    // (the windows of a longer text, for instance) with the bit-vector algorithm of Myers and Hyyrö.
    class Pattern {
    public:
        // A longer text is cut to its first MaxBitParallelLength units; callers check the length.
        explicit Pattern(std::u16string_view text);

        std::size_t Length() const { return _length; }
        int DistanceTo(std::u16string_view text) const;
        // The distance to every window of text as long as the pattern, by start position; empty
        // when text is shorter than the pattern.
        std::vector<int> WindowDistances(std::u16string_view text) const;

    private:
        std::uint64_t Mask(char16_t unit) const;

        std::size_t _length { 0 };
        // Where each unit occurs in the pattern: ASCII directly, the rest in a short sorted list.
        std::array<std::uint64_t, 128> _ascii {};
        std::vector<std::pair<char16_t, std::uint64_t>> _other;
    };
};

} // namespace Algorithms
