// Scoring recognised text against the catalogue's identifying names.
#include "AR/ScannerSystem.h"

#include "AR/StoryManager.h"
#include "AR/UnicodeText.h"
#include "LevenshteinDistance.h"
#include "OcrStringMatcher.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace KelvarraAR {

namespace {

// Turns recognised text into a ranked list of catalogue stories. BuildTokenWeights() splits the
// identifying names into tokens and counts how many stories use each one; it has to run before
// ScoreAllStories(), which tokenizes the cleaned text in the same way and blends a weighted token
// match with a whole-string match. TokenWeight() and TokenSimilarity() supply the two factors of
// the token match, and LogScores() prints the outcome. The frequency table, the vocabulary and the
// story count are shared state and must come from the same build.
std::vector<std::shared_ptr<const Story>> CatalogueStories()
{
    const auto manager = StoryManager::Instance();
    return manager ? manager->Stories : std::vector<std::shared_ptr<const Story>>();
}

// Letters, decimal digits, spaces and parentheses survive; every other unit becomes a space; runs of
// spaces collapse to one and the ends are trimmed.
std::u16string CleanRecognisedText(std::u16string_view text)
{
    std::u16string cleaned;
    cleaned.reserve(text.size());
    bool pendingSpace = false;
    // A gap is only remembered here and written before the next kept unit, so none appears at
    // either end. " Ab--c! " becomes "Ab c".
    for (const char16_t unit : text) {
        const bool kept = UnicodeText::IsLetterOrDecimalDigit(unit) || unit == u'(' || unit == u')';
        if (!kept) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !cleaned.empty()) {
            cleaned.push_back(u' ');
        }
        pendingSpace = false;
        cleaned.push_back(unit);
    }
    return cleaned;
}

} // namespace

std::vector<std::u16string> ScannerSystem::Tokenize(std::u16string_view text)
{
    std::vector<std::u16string> tokens;
    std::unordered_set<std::u16string> seen;
    const std::u16string lower = UnicodeText::ToLowerInvariant(text);
    std::size_t start = 0;
    // Runs one step past the end, so that a token touching the end of the text is closed too. "The
    // Old, old Mill" gives the, old, mill.
    for (std::size_t i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && UnicodeText::IsLetterOrDecimalDigit(lower[i])) {
            continue;
        }
        if (i > start) {
            std::u16string token = lower.substr(start, i - start);
            // Dropping repeats also means that a name raises a token's document frequency by one
            // at most, so no frequency exceeds the story count.
            if (seen.insert(token).second) {
                tokens.push_back(std::move(token));
            }
        }
        start = i + 1;
    }
    return tokens;
}

void ScannerSystem::BuildTokenWeights()
{
    const auto stories = CatalogueStories();
    // An empty entry is an authoring fault, not a story: it neither counts nor scores.
    const auto storyCount = std::count_if(stories.begin(), stories.end(), [](const auto& story) { return story != nullptr; });
    // The floor of 1 keeps the logarithm in TokenWeight() finite when the catalogue is empty.
    _tokenStoryCount = std::max<int>(1, static_cast<int>(storyCount));
    _tokenDocFreq.clear();
    _vocab.clear();
    for (const auto& story : stories) {
        if (!story) {
            continue;
        }
        for (std::u16string& token : Tokenize(UnicodeText::FromUtf8(story->IdentifiableName))) {
            // The key is copied here, which leaves token intact to be moved into _vocab on its
            // first appearance.
            auto [it, added] = _tokenDocFreq.try_emplace(token, 0);
            ++it->second;
            if (added) {
                _vocab.push_back(std::move(token));
            }
        }
    }
    // Pointers are sorted instead of the words: _vocab must keep its first-met order, which
    // decides ties in ScoreAllStories().
    std::vector<const std::u16string*> byFrequency;
    byFrequency.reserve(_vocab.size());
    for (const std::u16string& token : _vocab) {
        byFrequency.push_back(&token);
    }
    std::stable_sort(byFrequency.begin(), byFrequency.end(), [this](const std::u16string* a, const std::u16string* b) {
        return _tokenDocFreq.at(*a) < _tokenDocFreq.at(*b);
    });
    std::string line = "[OCR] Token weights (rarer = heavier): ";
    for (std::size_t i = 0; i < byFrequency.size(); ++i) {
        if (i > 0) {
            line += ", ";
        }
        line += Platform::Format("{0}={1:F2}", UnicodeText::ToUtf8(*byFrequency[i]), TokenWeight(*byFrequency[i]));
    }
    Platform::Log::Info(line);
}

double ScannerSystem::TokenWeight(const std::u16string& token) const
{
    const auto it = _tokenDocFreq.find(token);
    const int frequency = it == _tokenDocFreq.end() ? 0 : it->second;
    // With 8 stories, a token found in 2 names weighs ln(4) + 1 = 2.39 and one found in all 8
    // weighs 1. An unknown token is treated as found in one name: ln(8) + 1 = 3.08.
    return std::log(static_cast<double>(_tokenStoryCount) / static_cast<double>(std::max(1, frequency))) + 1.0;
}

double ScannerSystem::TokenSimilarity(std::u16string_view a, std::u16string_view b) const
{
    if (a == b) {
        return 1.0;
    }
    // Short tokens match only exactly.
    if (std::min(a.size(), b.size()) < 4) {
        return 0.0;
    }
    const double threshold = static_cast<double>(TokenFuzzyThreshold);
    const double longest = static_cast<double>(std::max(a.size(), b.size()));
    // The distance is at least the length difference: skip it when even that bound falls short.
    const double difference = static_cast<double>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
    // Lengths 4 and 7 allow at most 1 - 3/7 = 0.57, which is under the default threshold of 0.7,
    // so the costlier distance is not computed.
    if (1.0 - difference / longest < threshold) {
        return 0.0;
    }
    const double x = 1.0 - static_cast<double>(Algorithms::LevenshteinDistance::Calculate(a, b)) / longest;
    // "mill" and "mall" differ by one edit in four units and keep 0.75; a ratio under the
    // threshold counts as no match at all.
    return x >= threshold ? x : 0.0;
}

std::vector<ScannerSystem::StoryScore> ScannerSystem::ScoreAllStories(std::string_view rawText, std::u16string& cleaned) const
{
    cleaned = CleanRecognisedText(UnicodeText::FromUtf8(rawText));
    const std::vector<std::u16string> ocrTokens = Tokenize(cleaned);

    // Each OCR token weighs as its most similar vocabulary word (the first of equals), if any.
    double ocrWeight = 0.0;
    for (const std::u16string& token : ocrTokens) {
        const std::u16string* best = nullptr;
        double bestSimilarity = 0.0;
        for (const std::u16string& word : _vocab) {
            const double similarity = TokenSimilarity(token, word);
            if (similarity > bestSimilarity) {
                bestSimilarity = similarity;
                best = &word;
            }
        }
        // A token that resembles no vocabulary word adds nothing, so unrelated text around the
        // plaque does not lower the token score.
        if (best) {
            ocrWeight += TokenWeight(*best);
        }
    }

    std::vector<StoryScore> scores;
    for (const auto& story : CatalogueStories()) {
        if (!story) {
            continue;
        }
        const std::u16string name = UnicodeText::FromUtf8(story->IdentifiableName);
        double storyWeight = 0.0;
        double matched = 0.0;
        for (const std::u16string& storyToken : Tokenize(name)) {
            const double weight = TokenWeight(storyToken);
            storyWeight += weight;
            double bestSimilarity = 0.0;
            for (const std::u16string& ocrToken : ocrTokens) {
                // OCR tokens are not used up: one of them may be the best match of several story
                // tokens.
                bestSimilarity = std::max(bestSimilarity, TokenSimilarity(storyToken, ocrToken));
            }
            matched += weight * bestSimilarity;
        }
        StoryScore score;
        score.Story = story;
        // With an OCR weight of 5, a story weight of 4 and 3 matched, this gives 6 / 9 = 0.67.
        // Words that belong to other stories raise ocrWeight and so lower this story's share. The
        // test avoids 0 / 0 when neither side has weight.
        score.TokenF1 = ocrWeight + storyWeight > 0.0 ? 2.0 * matched / (ocrWeight + storyWeight) : 0.0;
        score.Whole = Kelvarra::StringComparer::GetScore(cleaned, name) / 100.0;
        // A token score of 0.75 and a whole-string score of 0.5 give (0.6 + 0.1) * 100 = 70.
        score.Score = (0.8 * score.TokenF1 + 0.2 * score.Whole) * 100.0;
        // Only marks the story as reported by the tracker; the score itself is not changed by it.
        score.IsCandidate = std::any_of(_candidates.begin(), _candidates.end(),
            [&story](const Candidate& candidate) { return candidate.Story == story; });
        scores.push_back(std::move(score));
    }
    std::stable_sort(scores.begin(), scores.end(), [](const StoryScore& a, const StoryScore& b) { return a.Score > b.Score; });
    return scores;
}

void ScannerSystem::LogScores(int attempt, const OcrJob& job, const OcrResult& r, std::u16string_view cleaned,
    const std::vector<StoryScore>& scores) const
{
    // Through UTF-16 and back, so that ill-formed OCR bytes reach the log as U+FFFD.
    std::string raw;
    for (const char c : UnicodeText::ToUtf8(UnicodeText::FromUtf8(r.Text.value_or(std::string())))) {
        if (c == '\r') {
            continue;
        }
        // Written as a visible backslash and n, so the raw text stays on one line of the entry.
        if (c == '\n') {
            raw += "\\n";
        } else {
            raw.push_back(c);
        }
    }
    std::string entry = Platform::Format("[OCR] attempt {0}: crop of '{1}', mean conf {2:F0}, {3}ms", attempt, job.Label,
        r.Confidence, r.OcrMs);
    entry += "\n";
    entry += "  raw     : '" + raw + "'\n";
    entry += "  cleaned : '" + UnicodeText::ToUtf8(cleaned) + "'\n";
    for (const StoryScore& score : scores) {
        entry += Platform::Format("  {0,6:F1}  {1}{2}   (tokens {3:F0}%, whole {4:F0}%)", score.Score,
            score.Story ? score.Story->IdentifiableName : std::string(), score.IsCandidate ? "   [tracker candidate]" : "",
            score.TokenF1 * 100.0, score.Whole * 100.0);
        entry += "\n";
    }
    Platform::Log::Info(entry);
}

} // namespace KelvarraAR
