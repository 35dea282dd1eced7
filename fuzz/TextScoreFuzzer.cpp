// Recognised text as the OCR library returns it (any bytes), normalised and compared, and scored
// against a catalogue whose identifying names come from the input too.
#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "AR/StoryManager.h"
#include "AR/UnicodeText.h"
#include "FuzzCheck.h"
#include "OcrStringMatcher.h"
#include "QuietLog.h"
#include "Top/TextMatchingTestAccess.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

using Kelvarra::StringComparer;
using KelvarraAR::UnicodeText;

namespace {

// Members are constructed in declaration order, so the manager exists before the scanner is built.
struct Scoring {
    std::shared_ptr<KelvarraAR::StoryManager> Manager { KelvarraAR::StoryManager::Create() };
    KelvarraAR::ScannerSystem Scanner;
};

// Set once by LLVMFuzzerInitialize and shared by every input, so whatever one run leaves in the
// manager or the scanner is still there when the next begins.
Scoring* Scene = nullptr;

// Only lowercase ASCII passes: "ab1" does, while "Ab", "a b" and an accented letter do not. An
// empty string passes, since an input may normalise to nothing.
bool OnlyLettersAndDigits(const std::u16string& text)
{
    for (const char16_t unit : text) {
        if (!((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))) {
            return false;
        }
    }
    return true;
}

void CheckComparer(const std::u16string& a, const std::u16string& b)
{
    const std::u16string normal = StringComparer::Normalize(a);
    FUZZ_CHECK(OnlyLettersAndDigits(normal));
    // Normalising a second time must change nothing, so text that is already normal can go through
    // again without altering a score.
    FUZZ_CHECK(StringComparer::Normalize(normal) == normal);

    const double score = StringComparer::GetScore(a, b);
    FUZZ_CHECK(std::isfinite(score) && score >= 0.0 && score <= 100.0);
    // Compared exactly, without a tolerance: even a rounding difference that depends on argument
    // order counts as a failure.
    FUZZ_CHECK(StringComparer::GetScore(b, a) == score);
    // The length tested is that of the normalised text, not of the input. A text reduced to
    // nothing or to a single unit is not held to a full score against itself.
    if (normal.size() >= 2) {
        FUZZ_CHECK(StringComparer::GetScore(a, a) == 100.0);
    }
    // The bit-parallel window scan and the table agree on every pair.
    const std::u16string otherNormal = StringComparer::Normalize(b);
    // Both functions get text that is already normalised, and their results must be exactly equal.
    FUZZ_CHECK(Kelvarra::StringComparerTestAccess::PartialRatio(normal, otherNormal)
        == Kelvarra::StringComparerTestAccess::PartialRatioByTable(normal, otherNormal));
}

// Scores against whatever stories the manager holds, so the list must be filled and
// BuildTokenWeights run before this is called.
void CheckScores(const std::string& raw)
{
    std::u16string cleaned;
    const auto scores = KelvarraAR::ScannerSystemTestAccess::ScoreAllStories(Scene->Scanner, raw, cleaned);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const auto& s = scores[i];
        FUZZ_CHECK(std::isfinite(s.Score) && s.Score >= 0.0);
        FUZZ_CHECK(std::isfinite(s.TokenF1) && s.TokenF1 >= 0.0);
        // Whole is a fraction with both ends checked, and a NaN fails because its comparisons are
        // false. Score and TokenF1 have no upper bound here, hence their separate isfinite tests.
        FUZZ_CHECK(s.Whole >= 0.0 && s.Whole <= 1.0);
        // Best score first, with ties allowed. The test on i keeps the first entry from reading
        // before the start of the list.
        FUZZ_CHECK(i == 0 || scores[i - 1].Score >= s.Score);
    }
    // Log lines take the text through UTF-16 and back; that must give valid UTF-8 every time.
    const std::string once = UnicodeText::ToUtf8(UnicodeText::FromUtf8(raw));
    // The raw bytes may be invalid UTF-8, so the first round trip is allowed to change them. Only
    // its result has to survive a second trip unchanged.
    FUZZ_CHECK(UnicodeText::ToUtf8(UnicodeText::FromUtf8(once)) == once);
    FUZZ_CHECK(UnicodeText::ToUtf8(cleaned) == UnicodeText::ToUtf8(UnicodeText::FromUtf8(UnicodeText::ToUtf8(cleaned))));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Scene = new Scoring();
    FUZZ_CHECK(Scene->Manager);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // Strings are taken from the front of the data and integers from its end, so the story count
    // does not shift the strings. Each string may end before its limit, and is empty once the data
    // runs out.
    const std::string first = input.ConsumeRandomLengthString(512);
    const std::string second = input.ConsumeRandomLengthString(512);
    const std::u16string a = UnicodeText::FromUtf8(first);
    const std::u16string b = UnicodeText::FromUtf8(second);
    CheckComparer(a, b);

    // One to three stories named by the input, the rest of it the recognised text.
    const int storyCount = input.ConsumeIntegralInRange(1, 3);
    // The manager outlives the input, so the previous run's stories must go first or the catalogue
    // would grow with every run.
    Scene->Manager->Stories.clear();
    for (int i = 0; i < storyCount; ++i) {
        auto story = std::make_shared<KelvarraAR::Story>();
        // The first story takes the second string, the one just compared with the start of the
        // recognised text. With a count of 3, the other two get names of up to 64 bytes, which may
        // be empty or equal.
        story->IdentifiableName = i == 0 ? second : input.ConsumeRandomLengthString(64);
        story->DisplayName = story->IdentifiableName;
        Scene->Manager->Stories.push_back(std::move(story));
    }
    // Must follow the filling of the list and precede scoring, because the weights of the previous
    // run belong to other stories.
    KelvarraAR::ScannerSystemTestAccess::BuildTokenWeights(Scene->Scanner);
    CheckScores(first + input.ConsumeRandomLengthString());
    return 0;
}
