// The bit-parallel edit distance against the reference table, over texts of few or many distinct
// UTF-16 units (ASCII, others, lone surrogates), including windows and patterns cut to one word.
#include "FuzzCheck.h"
#include "LevenshteinDistance.h"
#include "QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

using Algorithms::LevenshteinDistance;

namespace {

// Small alphabets make equal units, and so interesting distances, likely.
std::u16string Text(FuzzedDataProvider& input, int alphabet, std::size_t maxLength)
{
    static constexpr char16_t Units[] = { u'a', u'b', u'c', u'd', u'\u00e9', u'\u4e2d', u'\xd83d', u'\xffff', u'\x7f', u'\x80' };
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    std::u16string text;
    for (std::size_t i = 0; i < length && input.remaining_bytes() > 0; ++i) {
        switch (alphabet) {
        case 0:
            text.push_back(Units[input.ConsumeIntegralInRange(0, 1)]);
            break;
        case 1:
            text.push_back(Units[input.ConsumeIntegralInRange<std::size_t>(0, std::size(Units) - 1)]);
            break;
        default:
            text.push_back(input.ConsumeIntegral<char16_t>());
            break;
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int alphabet = input.ConsumeIntegralInRange(0, 2);
    const std::u16string s1 = Text(input, alphabet, 100);
    const std::u16string s2 = Text(input, alphabet, 200);

    const int table = LevenshteinDistance::CalculateByTable(s1, s2);
    FUZZ_CHECK(table >= 0 && static_cast<std::size_t>(table) <= std::max(s1.size(), s2.size()));
    FUZZ_CHECK(LevenshteinDistance::CalculateByTable(s2, s1) == table);
    FUZZ_CHECK(LevenshteinDistance::Calculate(s1, s2) == table);
    FUZZ_CHECK(LevenshteinDistance::Calculate(s2, s1) == table);

    // A longer pattern is cut to its first word's worth of units.
    const LevenshteinDistance::Pattern pattern(s1);
    const std::u16string_view kept = std::u16string_view(s1).substr(0, LevenshteinDistance::MaxBitParallelLength);
    FUZZ_CHECK(pattern.Length() == kept.size());
    FUZZ_CHECK(pattern.DistanceTo(s2) == LevenshteinDistance::CalculateByTable(kept, s2));

    const std::vector<int> windows = pattern.WindowDistances(s2);
    if (s2.size() < kept.size()) {
        FUZZ_CHECK(windows.empty());
    } else {
        FUZZ_CHECK(windows.size() == s2.size() - kept.size() + 1);
        // Each window against the table; a sample of them when there are many, so runs stay fast.
        const std::size_t step = windows.size() > 24 ? windows.size() / 12 : 1;
        for (std::size_t k = input.ConsumeIntegralInRange<std::size_t>(0, step - 1); k < windows.size(); k += step) {
            FUZZ_CHECK(windows[k] == LevenshteinDistance::CalculateByTable(kept, std::u16string_view(s2).substr(k, kept.size())));
        }
        FUZZ_CHECK(windows.back() == LevenshteinDistance::CalculateByTable(kept, std::u16string_view(s2).substr(windows.size() - 1)));
    }
    return 0;
}
