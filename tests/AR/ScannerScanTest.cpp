/*
 * Runs whole scans against scripted OCR readings and checks which story is reported, after how
 * many frames and jobs, and with which log lines. A test fills Script->Readings, enables the
 * scanner and reports images through Added, which starts the scan. Stepping frames then moves it
 * on, while Executor holds an OCR job until it is run. Results gather in Found and Log, which live
 * as long as the fixture, so loops over several cases disable the scanner and empty both between
 * scans. Script->Next also goes back to 0 there when readings were used.
 */
#include "AR/ScannerScanScene.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Testing::Reading;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// With the usual three stories this text scores 92.8 for 'Old Mill', 66.6 ahead of the runner-up.
// One such reading is enough when the tracker proposes the same story.
const Reading OldMillPlaque { "THE OLD MILL\n1862", 78.0f };
// Scores 76.5 for 'Old School House'. When the tracker saw only 'Old Mill', two such readings are
// needed to overrule it.
const Reading OldSchool { "OLD SCHOOL", 80.0f };
// Old School House leads with 53.0: under the similarity needed to vote.
const Reading Inconclusive { "SCHOOL XXXX", 80.0f };

// Wraps the usual opening of a scan, so that a test has only to choose its readings and limits.
class ScannerScan : public Testing::ScannerScanScene {
protected:
    // The scan started by the plaque of 'Old Mill' arriving as added.
    int ScanOldMill(std::vector<Reading> readings)
    {
        // Replaces the readings but leaves Script->Next alone, so a caller that scans repeatedly
        // must set it back to 0 first.
        Script->Readings = std::move(readings);
        Scanner().EnableSystem();
        Added({ Plaque() });
        return RunScan();
    }
};

// Follows one successful scan frame by frame: start, capture, waiting, result, and then silence.
TEST_F(ScannerScan, ACandidateReadOnTheFirstAttemptIsFoundOneFrameAfterTheCaptureLikeTheController)
{
    Script->Readings = { OldMillPlaque };
    // As the controller does: the scanner is disabled from inside its own event.
    OnFound = [this] { Scanner().DisableSystem(); };
    // Enabled before the log is cleared, so the severity check further down covers the scan and
    // not the start-up.
    Scanner().EnableSystem();
    Log.Clear();

    Added({ Plaque() });
    EXPECT_TRUE(Log.Contains("] candidate added: image='Old Mill' story='Old Mill' source=added"));
    EXPECT_TRUE(Log.Contains("[OCR] Scan started with 1 tracker candidate(s): 'Old Mill' (added)"));
    // The scan starts in the reporting frame; the first capture pass comes a frame later.
    EXPECT_TRUE(Access::IsScanning(Scanner()));
    // Nothing is queued yet, although the scan already counts as running.
    EXPECT_EQ(Executor->PendingCount(), 0u);
    StepAfter(0.02);
    EXPECT_EQ(Executor->PendingCount(), 1u);
    // While the job runs the routine only waits: no second capture.
    Steps(3, 0.02);
    EXPECT_EQ(Executor->PendingCount(), 1u);
    EXPECT_THAT(Found, IsEmpty());

    Executor->RunAll();
    StepAfter(0.02);
    // The job's result is picked up by the frame after it finishes, not by the job itself.
    // ElementsAre also rules out a second report.
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    // The lead is the best score minus the second best, so the runner-up stands at about 92.8 -
    // 66.6 = 26.2.
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)"));
    EXPECT_TRUE(Log.Contains("] OnPlaqueFound #1 -> 'Old Mill' reason: OCR matched a tracker candidate (score 92.8, lead 66.6, "
                             "attempt 1). subscribers=1 listening=True"));
    EXPECT_TRUE(Log.Contains("] OCR #1: ok=True conf=78 warp="));
    // Disabled from inside the event, it found nothing left to stop or clear, and warned of nothing.
    for (const auto& line : Log.Lines()) {
        EXPECT_EQ(line.Level, Platform::LogLevel::Info) << line.Text;
    }
    EXPECT_FALSE(Access::IsListening(Scanner()));
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());

    // Further frames would expose a routine that outlived the disabling, through a new job or a
    // repeated event.
    Steps(5, 0.02);
    EXPECT_EQ(Executor->PendingCount(), 0u);
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
}

// One scripted scan with its expected outcome. Reason is the text that follows the story in the
// RESULT line, and Lines holds further log texts that must appear.
struct ScanCase {
    const char* Name;
    // One entry per expected job. The list must end with the deciding reading, because its size is
    // compared with the number of jobs run.
    std::vector<Reading> Readings;
    const char* Story;
    const char* Reason;
    std::vector<const char*> Lines {};
    // Empty keeps the usual three stories.
    std::vector<std::string> Catalogue {};
};

// Covers the path from a reading to a decision: discarded, inconclusive, voting for the tracker's
// story or voting for another.
TEST_F(ScannerScan, ReadingsDecideByVotesDiscardsAndFallback)
{
    // The confidence limit is 40 and inclusive; 39.9 fails but is logged rounded, hence "40 < 40".
    // The text limit is 10 characters, so the 9 of "MILL 1862" are too few. A vote needs a score
    // of 60 and a lead of 15: "SCHOOL XXXX" has lead enough with 50.8 but only 53.0 points. Two
    // identical stories tie, so their lead is 0.0 and even 92.8 points give no vote. Discarded,
    // empty and faulted readings still use up attempts.
    const std::vector<ScanCase> cases {
        { "a confidence of -1 is never discarded", { { OldMillPlaque.Text, -1.0f } }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)" },
        { "a confidence of 40 is kept", { { OldMillPlaque.Text, 40.0f } }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)" },
        { "a confidence of 39.9 is discarded", { { OldMillPlaque.Text, 39.9f }, OldMillPlaque }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 2)",
            { "[OCR] attempt 1: mean confidence 40 < 40, discarded" } },
        { "a 9-character text is discarded though it would vote", { { "MILL 1862" }, OldMillPlaque }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 2)",
            { "[OCR] attempt 1: crop of 'Old Mill', mean conf 78", "[OCR] attempt 1: only 9 characters (< 10), discarded" } },
        { "a job without text counts as an attempt", { { std::nullopt, -1.0f, false }, { " \n\t ", 90.0f }, OldMillPlaque }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 3)",
            { "[OCR] attempt 1: crop of 'Old Mill' produced no text (ok=False, conf=-1)",
                "[OCR] attempt 2: crop of 'Old Mill' produced no text (ok=True, conf=90)" } },
        { "a faulted job counts as an attempt", { { {}, 0.0f, true, "engine lost" }, OldMillPlaque }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 2)", { "[Scanner] OCR job faulted: engine lost" } },
        { "another story overrides the tracker after two agreeing readings", { OldSchool, OldSchool }, "Old School House",
            "OCR OVERRIDES the tracker (score 76.5, 2 votes, attempt 2)" },
        { "votes need not be consecutive, and one for another story takes none away",
            { OldSchool, { "HARBOUR LIGHT", 80.0f }, OldSchool }, "Old School House",
            "OCR OVERRIDES the tracker (score 76.5, 2 votes, attempt 3)" },
        { "four inconclusive readings fall back to the tracker's candidate", { Inconclusive, Inconclusive, Inconclusive, Inconclusive },
            "Old Mill", "no confident OCR after 4 run(s) (last gate: none); falling back to best tracker candidate",
            { "[OCR] attempt 1: inconclusive (top 53.0 needs >= 60, lead 50.8 needs >= 15)",
                "[OCR] attempt 4: inconclusive (top 53.0 needs >= 60, lead 50.8 needs >= 15)" } },
        { "with a single story the lead is the top score itself", { OldMillPlaque }, "Old Mill",
            "OCR matched a tracker candidate (score 92.8, lead 92.8, attempt 1)", {}, { "Old Mill" } },
        { "two stories with the same top score never vote", { OldMillPlaque, OldMillPlaque, OldMillPlaque, OldMillPlaque }, "Old Mill",
            "no confident OCR after 4 run(s) (last gate: none); falling back to best tracker candidate",
            { "[OCR] attempt 1: inconclusive (top 92.8 needs >= 60, lead 0.0 needs >= 15)" }, { "Old Mill", "Old Mill" } },
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Catalogue.empty()) {
            // Must precede the scan, since the catalogue decides both the scores and the lead.
            UseCatalogue(c.Catalogue);
        }
        const int frames = ScanOldMill(c.Readings);

        EXPECT_THAT(Found, ElementsAre(c.Story));
        EXPECT_TRUE(Log.Contains(std::string("[OCR] RESULT '") + c.Story + "': " + c.Reason)) << c.Reason;
        // Equality shows that the scan stopped at its deciding reading. Three readings, for
        // example, mean 3 jobs and 6 frames.
        EXPECT_EQ(JobsRun(), static_cast<int>(c.Readings.size()));
        // A capture frame and a completion frame per job: the scan ends in the frame that
        // evaluates its deciding (or last) job.
        EXPECT_EQ(frames, 2 * JobsRun());
        for (const char* line : c.Lines) {
            EXPECT_TRUE(Log.Contains(line)) << line;
        }
        EXPECT_EQ(Log.Count("[OCR] RESULT"), 1);

        // Disabled before the log is cleared, so lines written while stopping don't count towards
        // the next case.
        Scanner().DisableSystem();
        Found.clear();
        Log.Clear();
        // Without this the next case would not start at its own first reading.
        Script->Next = 0;
        // Undoes a case's own catalogue; the cases that name none rely on these three stories.
        UseCatalogue({ "Old Mill", "Old School House", "Harbour Light" });
    }
}

// Pins both limits as inclusive by setting them to the exact scores of a reading, then to the next
// larger double.
TEST_F(ScannerScan, AnAttemptVotesFromExactlyTheSimilarityAndTheMargin)
{
    // Called directly because the scores are needed before the scanner is first enabled.
    Access::BuildTokenWeights(Scanner());
    std::u16string cleaned;
    const auto scores = Access::ScoreAllStories(Scanner(), *OldMillPlaque.Text, cleaned);
    // The scores come back best first, so the first two entries give the top score and the lead.
    const double top = scores[0].Score;
    const double lead = scores[0].Score - scores[1].Score;
    // Only the direction for nextafter: towards infinity it yields the smallest double above its
    // argument.
    const double above = std::numeric_limits<double>::infinity();
    struct Case {
        double Similarity;
        double Margin;
        bool Votes;
    };
    // Equal to both limits votes. Raising either limit by one representable step is enough to stop
    // the vote.
    for (const Case& c : { Case { top, lead, true }, Case { std::nextafter(top, above), lead, false },
             Case { top, std::nextafter(lead, above), false } }) {
        SCOPED_TRACE(testing::Message() << "similarity " << c.Similarity << " margin " << c.Margin);
        Scanner().MinimumTextSimilarity = c.Similarity;
        Scanner().MinimumMarginToOverride = c.Margin;
        // With a single attempt a reading that doesn't vote leads straight to the fallback.
        Scanner().MaxOcrAttempts = 1;
        ScanOldMill({ OldMillPlaque });

        // Holds in all three cases, since the fallback also picks 'Old Mill'. Only the log lines
        // below tell a vote from a fallback.
        EXPECT_THAT(Found, ElementsAre("Old Mill"));
        EXPECT_EQ(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate"), c.Votes);
        EXPECT_EQ(Log.Contains("[OCR] attempt 1: inconclusive"), !c.Votes);

        Scanner().DisableSystem();
        Found.clear();
        Log.Clear();
        Script->Next = 0;
    }
}

// Both limits are tested before the first capture and within the call to Added, so the result is
// there without a frame being stepped.
TEST_F(ScannerScan, WithoutAttemptsOrTimeTheScanEndsInsideTheReportThatStartedIt)
{
    for (const bool noAttempts : { true, false }) {
        SCOPED_TRACE(noAttempts ? "MaxOcrAttempts 0" : "MaxScanSeconds 0");
        // Just one limit is zero at a time; the other stays at 4 attempts or 3 seconds, so it
        // can't be what ends the scan.
        Scanner().MaxOcrAttempts = noAttempts ? 0 : 4;
        Scanner().MaxScanSeconds = noAttempts ? 3.0f : 0.0f;
        Scanner().EnableSystem();

        // Two candidates show that the first reported wins when nothing was scored.
        Added({ Plaque(), PlaqueNamed("Old School House") });
        EXPECT_THAT(Found, ElementsAre("Old Mill"));
        EXPECT_TRUE(Log.Contains("[Scanner] OCR never ran; every attempt was rejected. Gate rejections: none recorded. Last: none"));
        EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': no confident OCR after 0 run(s) (last gate: none); falling back to best "
                                 "tracker candidate"));
        EXPECT_FALSE(Access::IsScanning(Scanner()));
        EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());
        Steps(3, 0.02);
        EXPECT_EQ(Executor->PendingCount(), 0u);

        Scanner().DisableSystem();
        Found.clear();
        Log.Clear();
    }
}

// Two candidates that fail for different reasons keep OCR from ever running, until the time limit
// forces the fallback.
TEST_F(ScannerScan, RejectedCapturesFallBackToTheEarliestCandidateWhenTheTimeRunsOut)
{
    const auto limited = PlaqueNamed("Old Mill", Platform::TrackingState::Limited);
    const auto removed = PlaqueNamed("Old School House");
    Scanner().EnableSystem();
    Added({ limited, removed });
    // A removed image's candidate stays and fails every pass.
    Removed({ removed });
    // The loop below relies on both candidates still being tried in each pass.
    ASSERT_EQ(Access::Candidates(Scanner()).size(), 2u);

    // Passes at 0.5 s to 3.0 s; the deadline is tested before each one.
    for (int frame = 1; frame <= 5; ++frame) {
        StepAfter(0.5);
        ASSERT_THAT(Found, IsEmpty()) << "frame " << frame;
    }
    // The sixth pass still runs at 3.0 s and the scan then ends in the same frame, hence 6
    // rejections per candidate and not 5.
    StepAfter(0.5);
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    EXPECT_EQ(Executor->PendingCount(), 0u);
    // Reasons alternate, so each is logged again whenever it changes.
    EXPECT_EQ(Log.Count("] scan gate ('Old Mill'): trackingState=Limited"), 6);
    EXPECT_EQ(Log.Count("] scan gate ('Old School House'): tracked image destroyed"), 6);
    // The totals group reasons by their shortened key, so 'trackingState=Limited' is counted as
    // 'trackingState', while "Last" gives the full text.
    EXPECT_TRUE(Log.Contains("[Scanner] OCR never ran; every attempt was rejected. Gate rejections: trackingState x6, tracked image "
                             "destroyed x6. Last: tracked image destroyed"));
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': no confident OCR after 0 run(s) (last gate: tracked image destroyed); falling "
                             "back to best tracker candidate"));
}

TEST_F(ScannerScan, ARepeatedRejectionIsLoggedOnce)
{
    // Makes the gate refuse every capture for one unchanging reason.
    Access::TesseractReady(Scanner()) = false;
    Scanner().EnableSystem();
    Added({ Plaque() });
    // Steps of 0.1 s use up the 3 seconds in 30 frames. All 30 rejections are counted, yet one
    // line is logged because the reason never changes.
    const int frames = RunScan(200, 0.1);
    EXPECT_EQ(frames, 30);
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    EXPECT_EQ(Log.Count("] scan gate ('Old Mill'): Tesseract not ready"), 1);
    EXPECT_TRUE(Log.Contains("Gate rejections: Tesseract not ready x30. Last: Tesseract not ready"));
}

// The time limit stops new captures but doesn't abandon a job already under way.
TEST_F(ScannerScan, AJobStillRunningAtTheDeadlineIsAwaitedAndEvaluated)
{
    Script->Readings = { OldMillPlaque };
    Scanner().EnableSystem();
    Added({ Plaque() });
    StepAfter(0.02);
    ASSERT_EQ(Executor->PendingCount(), 1u);
    // Five seconds pass, well beyond the limit, and the scan must neither fall back nor report.
    Steps(5, 1.0);
    EXPECT_THAT(Found, IsEmpty());

    // The late reading is judged like a punctual one: the result is a match, not the fallback.
    Executor->RunAll();
    StepAfter(0.02);
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)"));
}

// Scores too low to vote still steer the fallback, provided the reading was evaluated at all.
TEST_F(ScannerScan, TheFallbackTakesTheCandidateWhoseStoryScoredBest)
{
    struct Case {
        const char* Name;
        Reading Read;
        const char* Story;
    };
    // The first reading gives 'Old School House' 53.0 points, so that candidate beats the earlier
    // 'Old Mill'. The same text at confidence 10 is discarded unscored, which leaves the order of
    // arrival to decide.
    const Case cases[] {
        { "Old School House scored best", Inconclusive, "Old School House" },
        { "nothing was evaluated: the earliest candidate", { Inconclusive.Text, 10.0f }, "Old Mill" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Four copies, one for each attempt, so the scan runs out of attempts without a vote.
        Script->Readings.assign(4, c.Read);
        Scanner().EnableSystem();
        Added({ Plaque(), PlaqueNamed("Old School House") });
        RunScan();

        EXPECT_THAT(Found, ElementsAre(c.Story));
        EXPECT_EQ(JobsRun(), 4);
        // The captures took the candidates in turn.
        EXPECT_EQ(Log.Count("[OCR] attempt 1: crop of 'Old Mill', mean conf"), 1);
        EXPECT_EQ(Log.Count("[OCR] attempt 2: crop of 'Old School House', mean conf"), 1);

        Scanner().DisableSystem();
        Found.clear();
        Log.Clear();
        Script->Next = 0;
    }
}

// The key leaves out measured values, so that rejections differing only in their numbers add up
// under one heading.
TEST_F(ScannerScan, GateReasonsCountUnderTheirTextBeforeAnyParenthesisOrEqualsSign)
{
    struct Case {
        const char* Reason;
        const char* Key;
    };
    // The text is cut at the first '(' or '=' and trimmed: 'camera moving (speed=0.31m/s ...'
    // becomes 'camera moving'. 'view angle 70 > 65' has neither sign and stays whole, numbers
    // included. '  (' leaves an empty key.
    for (const Case& c : { Case { "camera moving (speed=0.31m/s ang=12deg/s)", "camera moving" },
             Case { "trackingState=Limited", "trackingState" }, Case { "region too small (180px < 250px)", "region too small" },
             Case { "view angle 70 > 65", "view angle 70 > 65" }, Case { "  (", "" } }) {
        EXPECT_EQ(Access::GateReasonKey(c.Reason), c.Key) << c.Reason;
    }
}

} // namespace
