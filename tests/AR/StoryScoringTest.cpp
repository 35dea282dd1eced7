/*
 * Checks how the scanner turns OCR text into a ranked list of stories. The names in the story
 * manager's catalogue are cut into tokens and weighted by rarity; a text is then cleaned,
 * tokenised and compared with each name, and the scores are sorted and written to the log. A score
 * is 100 x (0.8 x TokenF1 + 0.2 x Whole). The weights are a table built from the catalogue, so it
 * must be rebuilt after the catalogue changes and before anything is scored. The private steps are
 * reached through ScannerSystemTestAccess.
 */
#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "AR/StoryManager.h"
#include "Support/LogCapture.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::ScannerSystem;
using KelvarraAR::Story;
using KelvarraAR::StoryManager;
using Access = KelvarraAR::ScannerSystemTestAccess;

// Each call makes a new object, even for a name used before; the candidate test depends on that.
std::shared_ptr<const Story> MakeStory(const std::string& name)
{
    auto story = std::make_shared<Story>();
    story->DisplayName = name;
    story->IdentifiableName = name;
    return story;
}

class StoryScoring : public testing::Test {
protected:
    void SetUp() override
    {
        // Every test fills this manager's catalogue, so a missing one stops the test here.
        ASSERT_TRUE(_manager);
        UseCatalogue({ "Old Mill", "Old School House", "Harbour Light" });
    }

    // Replaces the catalogue and rebuilds the weights in one go. A test that edits Stories
    // directly has to call BuildTokenWeights itself.
    void UseCatalogue(const std::vector<std::string>& names)
    {
        _manager->Stories.clear();
        for (const std::string& name : names) {
            _manager->Stories.push_back(MakeStory(name));
        }
        Access::BuildTokenWeights(_scanner);
    }

    std::vector<ScannerSystem::StoryScore> Score(const std::string& text)
    {
        // Also overwrites _cleaned with the cleaned form of the text, which the tests compare and
        // pass on to LogScores.
        return Access::ScoreAllStories(_scanner, text, _cleaned);
    }

    // Declared first, so it already captures while the manager and the scanner are created.
    Testing::LogCapture _log;
    std::shared_ptr<StoryManager> _manager { StoryManager::Create() };
    ScannerSystem _scanner;
    std::u16string _cleaned;
};

TEST_F(StoryScoring, TokenTablesWeighRareTokensHeavierAndLogThem)
{
    // A token's weight is ln(stories / stories containing it) + 1. Of 3 stories, 2 contain 'old',
    // giving ln(1.5) + 1 = 1.41; 'mill' is in one, giving ln(3) + 1 = 2.10.
    EXPECT_EQ(Access::TokenStoryCount(_scanner), 3);
    EXPECT_EQ(Access::Vocab(_scanner), (std::vector<std::u16string> { u"old", u"mill", u"school", u"house", u"harbour", u"light" }));
    EXPECT_EQ(Access::TokenDocFreq(_scanner).at(u"old"), 2);
    EXPECT_NEAR(Access::TokenWeight(_scanner, u"old"), std::log(1.5) + 1.0, 1e-12);
    EXPECT_NEAR(Access::TokenWeight(_scanner, u"mill"), 2.098612288668, 1e-9);
    // A token outside the table weighs as one found in a single story.
    EXPECT_DOUBLE_EQ(Access::TokenWeight(_scanner, u"pier"), Access::TokenWeight(_scanner, u"mill"));
    // Sorted by weight with ties in vocabulary order, which is why 'old', first in the vocabulary,
    // comes last.
    EXPECT_EQ(_log.Texts().back(),
        "[OCR] Token weights (rarer = heavier): mill=2.10, school=2.10, house=2.10, harbour=2.10, light=2.10, old=1.41");
}

TEST_F(StoryScoring, RebuildingCountsATokenOncePerStory)
{
    UseCatalogue({ "Mill Mill Lane", "Mill" });
    // 'Mill Mill Lane' counts once for 'mill' and 'Mill' once more: 2 of 2 stories, so the weight
    // is ln(1) + 1 = 1.00.
    EXPECT_EQ(Access::TokenDocFreq(_scanner).at(u"mill"), 2);
    // Nothing is left of the catalogue that SetUp loaded.
    EXPECT_EQ(Access::Vocab(_scanner), (std::vector<std::u16string> { u"mill", u"lane" }));
    EXPECT_EQ(_log.Texts().back(), "[OCR] Token weights (rarer = heavier): lane=1.69, mill=1.00");
}

struct ExpectedScore {
    const char* Name;
    double Score;
    double TokenF1;
    double Whole; // NaN: not checked
};

// Expected lists the stories from the highest score to the lowest, and equal scores in catalogue
// order.
struct ScoringCase {
    const char* Text;
    const char16_t* Cleaned;
    std::vector<ExpectedScore> Expected;
};

TEST_F(StoryScoring, ScoresEveryStoryHighestFirst)
{
    // Marks values that are not checked. It needs the isnan tests below, since a comparison with
    // NaN would fail.
    const double any = std::nan("");
    const ScoringCase cases[] = {
        { "THE OLD MILL\n1862", u"THE OLD MILL 1862",
            { { "Old Mill", 92.846154, 1.0, 0.642308 }, { "Old School House", 26.199605, 0.308664, 0.075325 },
                { "Harbour Light", 2.428571, 0.0, any } } },
        { "OLD SCHOOL", u"OLD SCHOOL",
            { { "Old School House", 76.538397, any, any }, { "Old Mill", 39.830681, any, any }, { "Harbour Light", 0.0, 0.0, 0.0 } } },
        { "Harbour", u"Harbour",
            { { "Harbour Light", 67.348485, 2.0 / 3.0, 0.700758 }, { "Old School House", 4.107143, 0.0, any },
                { "Old Mill", 0.0, 0.0, 0.0 } } },
        // Parentheses survive the cleaning; 'c' and '1901' match no name.
        { "(c) 1901", u"(c) 1901", { { "Old School House", 1.914286, 0.0, any }, { "Old Mill", 0.0, 0.0, 0.0 }, { "Harbour Light", 0.0, 0.0, 0.0 } } },
        // Nothing to tokenise: every story scores 20 x Whole, and Whole of an empty text is 0.
        { " !!! -- ??? ", u"", { { "Old Mill", 0.0, 0.0, 0.0 }, { "Old School House", 0.0, 0.0, 0.0 }, { "Harbour Light", 0.0, 0.0, 0.0 } } },
        { "", u"", { { "Old Mill", 0.0, 0.0, 0.0 }, { "Old School House", 0.0, 0.0, 0.0 }, { "Harbour Light", 0.0, 0.0, 0.0 } } },
        // Ill-formed UTF-8 from the OCR becomes U+FFFD, a symbol, which the cleaning turns into a space.
        { "OLD\xFF MILL\xC3", u"OLD MILL", { { "Old Mill", 100.0, 1.0, 1.0 }, { "Old School House", any, any, any }, { "Harbour Light", any, 0.0, any } } },
    };
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto scores = Score(c.Text);
        EXPECT_EQ(_cleaned, c.Cleaned);
        // Fatal, because the loop below indexes both lists together.
        ASSERT_EQ(scores.size(), c.Expected.size());
        for (std::size_t i = 0; i < scores.size(); ++i) {
            const ExpectedScore& expected = c.Expected[i];
            EXPECT_EQ(scores[i].Story->IdentifiableName, expected.Name);
            if (!std::isnan(expected.Score)) {
                EXPECT_NEAR(scores[i].Score, expected.Score, 1e-5) << expected.Name;
            }
            if (!std::isnan(expected.TokenF1)) {
                EXPECT_NEAR(scores[i].TokenF1, expected.TokenF1, 1e-6) << expected.Name;
            }
            if (!std::isnan(expected.Whole)) {
                EXPECT_NEAR(scores[i].Whole, expected.Whole, 1e-6) << expected.Name;
            }
            // Holds for every story, including those whose single values are left unchecked above.
            EXPECT_NEAR(scores[i].Score, (0.8 * scores[i].TokenF1 + 0.2 * scores[i].Whole) * 100.0, 1e-9);
            // No candidates were added to this scanner.
            EXPECT_FALSE(scores[i].IsCandidate);
        }
    }
}

// The OCR side of the F1 weighs each OCR token as the vocabulary word it matches best, the first of
// equally similar words; W_ocr is the same for every story, so one story's F1 shows it.
TEST_F(StoryScoring, AnOcrTokenWeighsAsItsBestVocabularyWordTheFirstOfEquals)
{
    // A story that was not scored fails the test here and yields NaN, which the caller's
    // comparison cannot accept either.
    const auto f1Of = [](const std::vector<ScannerSystem::StoryScore>& scores, const std::string& name) {
        for (const auto& score : scores) {
            if (score.Story->IdentifiableName == name) {
                return score.TokenF1;
            }
        }
        ADD_FAILURE() << name << " not scored";
        return std::nan("");
    };
    // The weights of a token found in one of two stories (1.69), one of three (2.10) and two of
    // three (1.41).
    const double rareOfTwo = std::log(2.0) + 1.0;
    const double rareOfThree = std::log(3.0) + 1.0;
    const double commonOfThree = std::log(1.5) + 1.0;
    struct Case {
        std::vector<std::string> Catalogue;
        const char* Text;
        const char* Story;
        double TokenF1;
    };
    // In the first case 'milll' is 0.8 like 'mill', so the matched weight is 0.8 x 1 + 1.69 and
    // both sides weigh 1 + 1.69, giving 0.926. In the last two only the catalogue order differs:
    // 'mill' weighs 1.41 when 'mille' is met first (F1 0.599) and 2.10 when 'mills' is (F1 0.533).
    const Case cases[] = {
        // 'milll' weighs as 'mill' (1, in both names), not as itself (absent, so as rare as 'house').
        { { "Mill House", "Mill Lane" }, "Milll House", "Mill House", 2.0 * (0.8 + rareOfTwo) / (2.0 * (1.0 + rareOfTwo)) },
        { { "Mill House", "Mill Lane" }, "Milll House", "Mill Lane", 2.0 * 0.8 / (2.0 * (1.0 + rareOfTwo)) },
        // 'mill' is 0.8 like both 'mille' (in two names) and 'mills' (in one): the one met first counts.
        { { "Mille Road", "Mills Lane", "Mille Gate" }, "MILL", "Mills Lane", 1.6 * rareOfThree / (commonOfThree + 2.0 * rareOfThree) },
        { { "Mills Lane", "Mille Road", "Mille Gate" }, "MILL", "Mills Lane", 1.6 * rareOfThree / (3.0 * rareOfThree) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Text << " against " << c.Catalogue.front() << " first, for " << c.Story);
        UseCatalogue(c.Catalogue);
        EXPECT_NEAR(f1Of(Score(c.Text), c.Story), c.TokenF1, 1e-12);
    }
}

TEST_F(StoryScoring, SingleStoryCatalogues)
{
    UseCatalogue({ "Old Mill" });
    // With a single story every name token is in all stories, so ln(1) + 1 = 1.
    EXPECT_DOUBLE_EQ(Access::TokenWeight(_scanner, u"old"), 1.0);
    auto scores = Score("OLD MILL");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_DOUBLE_EQ(scores[0].TokenF1, 1.0);
    EXPECT_DOUBLE_EQ(scores[0].Whole, 1.0);
    EXPECT_DOUBLE_EQ(scores[0].Score, 100.0);

    // Both name tokens resemble the one OCR token, so the F1 passes 1 and is kept unclamped.
    UseCatalogue({ "Harbour Harbor" });
    scores = Score("Harbour");
    ASSERT_EQ(scores.size(), 1u);
    // 'harbour' matches fully and 'harbor' by 6/7, each weighing 1: 2 x (1 + 6/7) / (1 + 2) =
    // 1.238.
    EXPECT_NEAR(scores[0].TokenF1, 1.238095238095, 1e-9);
    EXPECT_NEAR(scores[0].Whole, 0.719230769231, 1e-9);
    EXPECT_NEAR(scores[0].Score, 113.432234432234, 1e-9);
    _log.Clear();
    Access::LogScores(_scanner, 1, {}, {}, _cleaned, scores);
    // The log shows the values above 100 as they are, too.
    EXPECT_TRUE(_log.Contains("\n   113.4  Harbour Harbor   (tokens 124%, whole 72%)\n"));
}

TEST_F(StoryScoring, EmptyCatalogue)
{
    UseCatalogue({});
    // The count is 1 and not 0 without any story, which keeps the logarithm in the weight defined.
    EXPECT_EQ(Access::TokenStoryCount(_scanner), 1);
    EXPECT_TRUE(Access::Vocab(_scanner).empty());
    EXPECT_EQ(_log.Texts().back(), "[OCR] Token weights (rarer = heavier): ");
    EXPECT_TRUE(Score("THE OLD MILL").empty());
    // The text is cleaned even when there is nothing to score it against.
    EXPECT_EQ(_cleaned, u"THE OLD MILL");
}

TEST_F(StoryScoring, EqualScoresKeepCatalogueOrder)
{
    // Enough stories that an unstable sort would shuffle the ties.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i) {
        names.push_back("Story " + std::to_string(i));
    }
    UseCatalogue(names);
    // Cleans to an empty text, so all 40 stories score 0 and only the sort decides their order.
    const auto scores = Score("???");
    ASSERT_EQ(scores.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(scores[i].Story->IdentifiableName, names[i]);
    }
}

TEST_F(StoryScoring, AnEmptyCatalogueEntryIsSkipped)
{
    // Puts a null between two stories. Both the table and the scoring have to step over it: the
    // story count stays 3, and three scores come back.
    _manager->Stories.insert(_manager->Stories.begin() + 1, nullptr);
    Access::BuildTokenWeights(_scanner);
    EXPECT_EQ(Access::TokenStoryCount(_scanner), 3);
    EXPECT_EQ(Score("OLD MILL").size(), 3u);
}

TEST_F(StoryScoring, CandidatesAreMarkedByStoryIdentity)
{
    // A different story object with the same name is not the candidate's story.
    Access::Candidates(_scanner).push_back({ nullptr, _manager->Stories[0], "added" });
    // Harbour Light is scored last, and its entry there stays unmarked because this candidate
    // holds another object of that name.
    Access::Candidates(_scanner).push_back({ nullptr, MakeStory("Harbour Light"), "updated" });
    const auto scores = Score("THE OLD MILL\n1862");
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_TRUE(scores[0].IsCandidate);
    EXPECT_FALSE(scores[1].IsCandidate);
    EXPECT_FALSE(scores[2].IsCandidate);
}

// Tokens come out in lower case, each once, in the order they were first met: the six words of the
// third case give three tokens. An underscore splits like any other sign.
TEST(StoryScoringTokens, TokenizeSplitsAtEverythingButLettersAndDigits)
{
    struct Case {
        std::u16string Text;
        std::vector<std::u16string> Expected;
    };
    const Case cases[] = {
        { u"", {} },
        { u" \t\n ", {} },
        { u"The OLD mill, the Old MILL!", { u"the", u"old", u"mill" } },
        // Accents stay, nothing is decomposed; single characters are tokens.
        { u"Über-Straße 12a (c) 1901", { u"über", u"straße", u"12a", u"c", u"1901" } },
        { u"Αθήνα_2024", { u"αθήνα", u"2024" } },
        // Judged per UTF-16 unit: the halves of a pair are not letters.
        { u"ab\U0001D400cd", { u"ab", u"cd" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Access::Tokenize(c.Text), c.Expected);
    }
}

// Similarity is 1 - edits / length of the longer token: 'milll' and 'mill' differ by one edit in
// five, so 0.8. Anything below the threshold counts as 0. The comparison is case-sensitive ('Mill'
// and 'mill' give 0.75), so it relies on Tokenize having lowered the case.
TEST(StoryScoringTokens, TokenSimilarity)
{
    ScannerSystem scanner;
    struct Case {
        std::u16string A;
        std::u16string B;
        double Expected;
    };
    const Case cases[] = {
        { u"c", u"c", 1.0 },
        { u"mill", u"mill", 1.0 },
        // Short tokens match only exactly.
        { u"mil", u"mill", 0.0 },
        { u"milll", u"mill", 0.8 },
        // Exactly 0.7 (three edits over ten) passes the default threshold; 0.6 does not.
        { u"abcdefghij", u"abcdefgxyz", 0.7 },
        { u"abcdefghij", u"abcdefwxyz", 0.0 },
        { u"harbour", u"harbor", 6.0 / 7.0 },
        { u"Mill", u"mill", 0.75 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Access::TokenSimilarity(scanner, c.A, c.B), c.Expected, 1e-12);
        // Compared exactly, since swapping the tokens must not change even the last digit.
        EXPECT_EQ(Access::TokenSimilarity(scanner, c.A, c.B), Access::TokenSimilarity(scanner, c.B, c.A));
    }
    // The threshold is read at each call: 0.8 now falls below it, while 6/7 = 0.857 still passes.
    scanner.TokenFuzzyThreshold = 0.85f;
    EXPECT_EQ(Access::TokenSimilarity(scanner, u"milll", u"mill"), 0.0);
    EXPECT_NEAR(Access::TokenSimilarity(scanner, u"harbour", u"harbor"), 6.0 / 7.0, 1e-12);
}

TEST_F(StoryScoring, LogScoresWritesTheAttemptAsOneEntry)
{
    // Added before scoring, because the mark is set on the score and LogScores only prints it.
    Access::Candidates(_scanner).push_back({ nullptr, _manager->Stories[0], "added" });
    ScannerSystem::OcrResult result;
    result.Ok = true;
    result.Text = "THE OLD MILL\r\n1862";
    result.Confidence = 78.4f;
    result.OcrMs = 412;
    ScannerSystem::OcrJob job;
    job.Label = "Old Mill";
    const auto scores = Score(*result.Text);
    // Building the weights in SetUp has logged already; clearing leaves just this attempt to
    // count.
    _log.Clear();
    Access::LogScores(_scanner, 2, job, result, _cleaned, scores);
    ASSERT_EQ(_log.Lines().size(), 1u);
    EXPECT_EQ(_log.Lines()[0].Level, Platform::LogLevel::Info);
    // The line break in the raw text is written as a visible \n, so the text stays on one line.
    // Confidence and percentages are rounded: 78.4 becomes 78 and a TokenF1 of 0.308664 becomes
    // 31%.
    EXPECT_EQ(_log.Texts()[0],
        "[OCR] attempt 2: crop of 'Old Mill', mean conf 78, 412ms\n"
        "  raw     : 'THE OLD MILL\\n1862'\n"
        "  cleaned : 'THE OLD MILL 1862'\n"
        "    92.8  Old Mill   [tracker candidate]   (tokens 100%, whole 64%)\n"
        "    26.2  Old School House   (tokens 31%, whole 8%)\n"
        "     2.4  Harbour Light   (tokens 0%, whole 12%)\n");
}

TEST_F(StoryScoring, LogScoresWithoutTextOrConfidence)
{
    // Only Text is set, so the entry shows the defaults of the other fields. With an empty score
    // list it ends after the cleaned line.
    ScannerSystem::OcrResult result;
    result.Text = "bad \xC3(";
    _log.Clear();
    Access::LogScores(_scanner, 1, {}, result, u"", {});
    ASSERT_EQ(_log.Lines().size(), 1u);
    // No label, confidence -1, and the ill-formed byte written as U+FFFD.
    EXPECT_EQ(_log.Texts()[0], "[OCR] attempt 1: crop of '', mean conf -1, 0ms\n  raw     : 'bad \xEF\xBF\xBD('\n  cleaned : ''\n");
}

} // namespace
