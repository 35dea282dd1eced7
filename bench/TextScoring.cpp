// Story scoring over catalogues and texts of several sizes, and the partial ratio's bit-parallel
// window scan against the table it must equal (the equality itself is checked in the tests).
#include "AR/ScannerSystem.h"
#include "AR/StoryManager.h"
#include "AR/UnicodeText.h"
#include "OcrStringMatcher.h"
#include "Platform/Core/Log.h"

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace KelvarraAR {
// Times two steps of matching scanned text to stories: scoring a whole catalogue, and comparing
// one text with 30 names by two paths that get identical input. The access classes forward to the
// members being timed. A seeded generator makes the names and texts, so repeated runs see the same
// data, and one story manager, kept for the whole process, holds the catalogue. Each benchmark
// prepares its data before the loop, so that the loop holds just the calls under test.
class ScannerSystemTestAccess {
public:
    static void BuildTokenWeights(ScannerSystem& scanner) { scanner.BuildTokenWeights(); }
    static std::vector<ScannerSystem::StoryScore> ScoreAllStories(const ScannerSystem& scanner, std::string_view text,
        std::u16string& cleaned)
    {
        return scanner.ScoreAllStories(text, cleaned);
    }
};
} // namespace KelvarraAR

namespace Kelvarra {
class StringComparerTestAccess {
public:
    static double PartialRatio(std::u16string_view s1, std::u16string_view s2) { return StringComparer::PartialRatio(s1, s2); }
    static double PartialRatioByTable(std::u16string_view s1, std::u16string_view s2)
    {
        // Naming the path forces the table; the call above leaves that argument out.
        return StringComparer::PartialRatio(s1, s2, StringComparer::DistancePath::Table);
    }
};
} // namespace Kelvarra

namespace {

using KelvarraAR::ScannerSystem;
using KelvarraAR::ScannerSystemTestAccess;
using KelvarraAR::Story;
using KelvarraAR::StoryManager;

const char* const Words[] = { "old", "mill", "school", "house", "harbour", "light", "church", "bridge", "market", "hall",
    "station", "tower", "gate", "chapel", "inn", "forge", "quay", "well", "cross", "manor", "granary", "lock", "pier",
    "bakery", "tannery", "weir", "library", "abbey", "toll", "barn", "north", "east", "saint", "mary", "john", "kelvar",
    "the", "of", "and", "built", "1862", "1901", "restored", "village", "keeper", "lamp" };

class Corpus {
public:
    explicit Corpus(unsigned seed) : _engine(seed) { }

    std::string Name()
    {
        std::string name;
        // Pick(3) gives 0 to 2, so a name has two to four words, and a word may repeat.
        const std::size_t count = 2 + Pick(3);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                name += ' ';
            }
            name += Words[Pick(std::size(Words))];
        }
        return name;
    }

    // Plaque-like text of exactly length bytes (ASCII): words, one of the names, OCR-style noise.
    std::string Text(std::size_t length, const std::string& name)
    {
        std::string text = "THE " + name + "\n";
        static const char noise[] = ".,;:'|!-";
        while (text.size() < length) {
            text += Words[Pick(std::size(Words))];
            // About one separator in six is a noise character instead of a space, which runs two
            // words together, as in "mill|gate". The - 1 keeps the string's terminating zero out
            // of the choice.
            text += Pick(6) == 0 ? noise[Pick(sizeof noise - 1)] : ' ';
            if (Pick(10) == 0) {
                text += '\n';
            }
        }
        // Cuts through the last word, or through the heading when length is small: 20 bytes of
        // "THE harbour light bridge" leave "THE harbour light br".
        text.resize(length);
        return text;
    }

private:
    // The distribution includes both ends, hence count - 1. A count of 0 would wrap round to the
    // largest size_t, so callers pass at least 1.
    std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(_engine); }

    std::mt19937 _engine;
};

std::shared_ptr<StoryManager> Manager()
{
    static const std::shared_ptr<StoryManager> manager = [] {
        // Comes before Create, so that log output during creation is dropped too.
        Platform::Log::SetSink([](Platform::LogLevel, std::string_view) { });
        return StoryManager::Create();
    }();
    return manager;
}

void BM_ScoreAllStories(benchmark::State& state)
{
    const auto storyCount = static_cast<std::size_t>(state.range(0));
    const auto textLength = static_cast<std::size_t>(state.range(1));
    Corpus corpus(42u);
    auto manager = Manager();
    // The library calls this function for each argument pair, and again while it settles the
    // iteration count. The manager is shared, so without this the stories of earlier calls would
    // pile up.
    manager->Stories.clear();
    for (std::size_t i = 0; i < storyCount; ++i) {
        auto story = std::make_shared<Story>();
        story->IdentifiableName = corpus.Name();
        manager->Stories.push_back(std::move(story));
    }
    ScannerSystem scanner;
    ScannerSystemTestAccess::BuildTokenWeights(scanner);
    // The text carries the name of the middle story, index 1 of 3 or 150 of 300, though a 20-byte
    // text may cut it short.
    const std::string text = corpus.Text(textLength, manager->Stories[storyCount / 2]->IdentifiableName);
    std::u16string cleaned;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScannerSystemTestAccess::ScoreAllStories(scanner, text, cleaned));
    }
}
BENCHMARK(BM_ScoreAllStories)->ArgsProduct({ { 3, 30, 300 }, { 20, 300, 1000 } })->Unit(benchmark::kMicrosecond);

// A normalised 300-unit plaque text against 30 normalised story names, as GetScore compares them.
struct PartialRatioInput {
    std::u16string Text;
    std::vector<std::u16string> Names;
};

const PartialRatioInput& PartialInput()
{
    static const PartialRatioInput input = [] {
        Corpus corpus(7u);
        PartialRatioInput result;
        std::vector<std::string> names;
        for (int i = 0; i < 30; ++i) {
            names.push_back(corpus.Name());
            result.Names.push_back(Kelvarra::StringComparer::Normalize(KelvarraAR::UnicodeText::FromUtf8(names.back())));
        }
        std::u16string text = Kelvarra::StringComparer::Normalize(KelvarraAR::UnicodeText::FromUtf8(corpus.Text(600, names[3])));
        // Normalising may change the length, so this fixes it at 300 units, cutting the surplus or
        // padding with x.
        text.resize(300, u'x');
        result.Text = text;
        return result;
    }();
    return input;
}

void BM_PartialRatio_BitParallel(benchmark::State& state)
{
    const PartialRatioInput& input = PartialInput();
    for (auto _ : state) {
        // One iteration covers all 30 names, so the time shown is for 30 comparisons.
        for (const std::u16string& name : input.Names) {
            benchmark::DoNotOptimize(Kelvarra::StringComparerTestAccess::PartialRatio(input.Text, name));
        }
    }
}
BENCHMARK(BM_PartialRatio_BitParallel)->Unit(benchmark::kMicrosecond);

void BM_PartialRatio_Table(benchmark::State& state)
{
    const PartialRatioInput& input = PartialInput();
    for (auto _ : state) {
        for (const std::u16string& name : input.Names) {
            benchmark::DoNotOptimize(Kelvarra::StringComparerTestAccess::PartialRatioByTable(input.Text, name));
        }
    }
}
BENCHMARK(BM_PartialRatio_Table)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
