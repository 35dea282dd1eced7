// Whole scans on the simulated device through the real OCR library: from ArState Scanning to the
// recognised story, as the tracker and the plaque's text agree, disagree, or the text cannot be read.
#include "EndToEnd/EndToEndScene.h"

#include <optional>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using KelvarraAR::ARState;
using Platform::CameraPath;
using testing::StartsWith;

struct ScanCase {
    const char* Name;
    // The view angle, degrees.
    float Angle;
    // The reference image the tracker reports the plaque as; none: its own.
    std::optional<std::string> TrackedAs;
    const char* Candidates;
    const char* Result;
    const char* Ending;
    // Seconds of the manual clock from asking for the scan to the recognised story; with
    // PastBudget, counted from the end of the scene's scan budget.
    double AtLeast;
    double AtMost;
    bool PastBudget { false };
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.Name; }

class ScanThroughOcr : public Testing::EndToEndScene, public testing::WithParamInterface<ScanCase> { };

TEST_P(ScanThroughOcr, TheOldMillPlaqueIsRecognised)
{
    const ScanCase& c = GetParam();
    // The Old Mill alone, so that a steep view of it shows no other plaque.
    Platform::Site site = AuthoredSite();
    site.Plaques.resize(1);
    site.Plaques[0].TrackedAs = c.TrackedAs;
    Build(site, CameraPath::Still(CameraPath::LookAt(site.Plaques[0], 1.0f, c.Angle)));
    Log.Clear();

    const double asked = Now();
    UI().ArState.SetValue(ARState::Scanning);
    const int frames = RunUntil([this] { return UI().CurrentStory.Value() != nullptr; }, 100);
    ASSERT_TRUE(UI().CurrentStory.Value()) << "no story after " << frames << " frames";
    EXPECT_EQ(UI().CurrentStory.Value()->IdentifiableName, "Old Mill");
    EXPECT_EQ(UI().ArState.Value(), ARState::Placing);
    const double budget = c.PastBudget ? static_cast<double>(Scene->Scanner->MaxScanSeconds) : 0.0;
    EXPECT_GE(Now() - asked, budget + c.AtLeast);
    EXPECT_LE(Now() - asked, budget + c.AtMost);

    EXPECT_TRUE(Log.Contains(std::string("[OCR] Scan started with 1 tracker candidate(s): ") + c.Candidates));
    std::optional<std::string> result;
    for (const std::string& text : Log.Texts()) {
        if (text.starts_with("[OCR] RESULT ")) {
            EXPECT_FALSE(result) << "one result per scan: " << text;
            result = text;
        }
    }
    ASSERT_TRUE(result);
    EXPECT_THAT(*result, StartsWith(std::string("[OCR] RESULT 'Old Mill': ") + c.Result));
    EXPECT_THAT(*result, testing::EndsWith(c.Ending));
}

INSTANTIATE_TEST_SUITE_P(Plaques, ScanThroughOcr,
    testing::Values(
        // Accepted on the first reading, a frame or two after AR is on.
        ScanCase { "SeenAndTrackedAsTheOldMill", 0.0f, std::nullopt, "'Old Mill' (added)", "OCR matched a tracker candidate (", ", attempt 1)", 0.1, 0.8 },
        // The tracker is wrong: the text overrides it after two agreeing readings.
        ScanCase { "TrackedAsTheOldSchoolHouse", 0.0f, "Old School House", "'Old School House' (added)", "OCR OVERRIDES the tracker (",
            ", 2 votes, attempt 2)", 0.1, 1.0 },
        // Too steep for a capture: once the scan's time has run out, the tracker's candidate.
        ScanCase { "TooSteepToRead", 70.0f, std::nullopt, "'Old Mill' (added)",
            "no confident OCR after 0 run(s) (last gate: view angle 70 > 65); ",
            "falling back to best tracker candidate", 0.0, 0.5, true }),
    [](const testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.Name); });

} // namespace
