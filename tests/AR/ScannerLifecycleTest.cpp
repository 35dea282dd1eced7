/*
 * The tests drive one scanner through enabling, tracked-image reports, scans and disabling, and
 * check it through its log, its handler counts and the stories it raises. Time and background work
 * move only by hand: a frame submits an OCR job, the executor runs it when told to, and a later
 * frame evaluates the result. Log assertions by position depend on the log being cleared just
 * before the call under test. The last test replaces the scripted readings with a fake OCR
 * library, so that the scanner's own setup and recognition path runs.
 */
#include "AR/ScannerScanScene.h"
#include "OCR/TesseractNativeApi.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/TemporaryFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Testing::Reading;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

const Reading OldMillPlaque { "THE OLD MILL\n1862", 78.0f };
// Names a story other than the tracked one. Such a reading has to win a second vote before it
// overrides the tracker, so tests that use it need two attempts in one scan.
const Reading OldSchool { "OLD SCHOOL", 80.0f };

// The memory figures differ from run to run, so only their shape is fixed: one decimal each, and
// gfx at exactly 0.0. The pattern has no anchors, which lets the tests append a suffix or search
// for it inside a longer line.
const std::string MemPattern = "mem\\[rss=[0-9]+\\.[0-9]MB heap=[0-9]+\\.[0-9]MB gfx=0\\.0MB\\]";

class ScannerLifecycle : public Testing::ScannerScanScene {
protected:
    void TearDown() override
    {
        // The session state is static and would outlive the test, while other tests expect to read
        // ARSession=None.
        Platform::ARSession::SetState(Platform::ARSessionState::None);
        ScannerScanScene::TearDown();
    }

    // One capture frame, the job's end, and the frame that evaluates it.
    void OneAttempt()
    {
        // The job is only queued by this frame. Without the second frame its result would exist
        // but would not have been looked at.
        StepAfter(0.02);
        Executor->RunAll();
        StepAfter(0.02);
    }
};

TEST_F(ScannerLifecycle, EnableAndDisableLogTheTrackingTheCountersAndTheMemory)
{
    // Two frames of 0.5 s give frame 2 at 1.0 s. The clock then moves 0.256 s without a frame, so
    // the log prefix reads f2 with 1.256 rounded to t1.26.
    Steps(2, 0.5);
    Clock->Advance(0.256);
    Platform::ARSession::SetState(Platform::ARSessionState::Tracking);
    Log.Clear();

    Scanner().EnableSystem();
    // The enable is counted before the first line is written, so even the "begin" line shows
    // enable=1.
    const std::string counters = "counters[enable=1 disable=0 events=0 cpuAcq=0 cpuDisp=0 cpuFail=0 texCreated=0 texDestroyed=0 ocr=0 found=0]";
    const auto lines = Log.Texts();
    // An assertion rather than an expectation, because the lines are indexed below and a shorter
    // list would be read past its end.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_THAT(lines[0], StartsWith("[Scanner][f2][t1.26] EnableSystem() #1 begin. imageManager[enabled=True subsystemRunning=True "
                                     "libraryCount= trackables=0] ARSession=Tracking "
        + counters + " mem[rss="));
    // The start of the line is compared literally and its end by this pattern; between them they
    // cover the whole line despite the varying memory figures.
    EXPECT_THAT(lines[0], ContainsRegex(MemPattern + " tex2D=0$"));
    EXPECT_EQ(lines[1], "[Scanner][f2][t1.26] Reset() begin. imageManager[enabled=True subsystemRunning=True libraryCount= trackables=0] "
                        "ARSession=Tracking");
    // The library count is empty before the reset and 3 after it: the tracking has no library
    // until the reset hands it one.
    EXPECT_EQ(lines[2], "[Scanner][f2][t1.26] Reset() end. imageManager[enabled=True subsystemRunning=True libraryCount=3 trackables=0] "
                        "ARSession=Tracking");
    EXPECT_THAT(lines[3], StartsWith("[OCR] Token weights (rarer = heavier): mill=2.10, "));
    // The one subscriber is the handler that the scene's SetUp attached.
    EXPECT_EQ(lines[4], "[Scanner][f2][t1.26] EnableSystem() #1 done - listening. OnPlaqueFound subscribers=1");
    // The tracking restarted with a copy of the authored library.
    EXPECT_EQ(Tracking->LibraryChanges(), 1);
    ASSERT_TRUE(Tracking->ReferenceLibrary());
    EXPECT_EQ(Tracking->ReferenceLibrary()->Images().size(), 3u);
    EXPECT_TRUE(Tracking->Enabled());

    Log.Clear();
    Added({ Plaque() });
    Scanner().DisableSystem();
    // Publishing the plaque starts a scan that logs lines of its own, so the disable line is taken
    // from the end of the log.
    const std::string line = Log.Texts().back();
    EXPECT_THAT(line, StartsWith("[Scanner][f2][t1.26] DisableSystem() #1 done. imageManager[enabled=True subsystemRunning=True "
                                 "libraryCount=3 trackables=1] ARSession=Tracking counters[enable=1 disable=1 events=1 "));
    EXPECT_THAT(line, ContainsRegex(MemPattern + " tex2D=0$"));
    EXPECT_FALSE(Access::IsListening(Scanner()));
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());
    // A disabled scanner hears no reports.
    Log.Clear();
    // Even the summary line is absent, which shows that the report did not reach the scanner's
    // handler.
    Added({ Plaque() });
    EXPECT_THAT(Log.Texts(), IsEmpty());
}

TEST_F(ScannerLifecycle, UnbalancedCallsWarnAndAnEnableTwiceLeavesNothingSubscribedAfterOneDisable)
{
    // The unmatched call still counts, hence disable=1 with enable=0 in the warning.
    Scanner().DisableSystem();
    ASSERT_FALSE(Log.Lines().empty());
    EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Warning);
    EXPECT_THAT(Log.Lines()[0].Text,
        StartsWith("[Scanner][f0][t0.00] DisableSystem() called while NOT listening (unbalanced Enable/Disable). counters[enable=0 "
                   "disable=1 "));

    // The capture scene has a handler of its own on this event, so the scanner's subscription is
    // measured against this baseline and not against zero.
    const std::size_t cameraHandlers = Capture.Manager->OnFrameReceived.Count();
    Scanner().EnableSystem();
    Log.Clear();
    Scanner().EnableSystem();
    ASSERT_FALSE(Log.Lines().empty());
    EXPECT_EQ(Log.Lines()[0].Level, Platform::LogLevel::Warning);
    EXPECT_THAT(Log.Lines()[0].Text, StartsWith("[Scanner][f0][t0.00] EnableSystem() called while ALREADY listening -> "
                                                "OnTrackedImagesChanged will be double-subscribed! counters[enable=2 disable=1 "));
    // Despite the warning's text, the second enable leaves one handler on each event, which is why
    // a single disable below is enough to remove them.
    EXPECT_EQ(Tracking->OnTrackedImagesChanged.Count(), 1u);
    EXPECT_EQ(Capture.Manager->OnFrameReceived.Count(), cameraHandlers + 1);
    EXPECT_TRUE(Access::IsListening(Scanner()));

    Scanner().DisableSystem();
    EXPECT_EQ(Tracking->OnTrackedImagesChanged.Count(), 0u);
    EXPECT_EQ(Capture.Manager->OnFrameReceived.Count(), cameraHandlers);
    Added({ Plaque() });
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Counters(Scanner()), StartsWith("counters[enable=2 disable=2 events=0 "));
}

TEST_F(ScannerLifecycle, TrackedImagesOfStoriesBecomeCandidatesOncePerImage)
{
    // No capture succeeds, so the scan that starts keeps running and changes nothing.
    Access::TesseractReady(Scanner()) = false;
    Scanner().EnableSystem();
    const auto limitedMill = PlaqueNamed("Old Mill", Platform::TrackingState::Limited);
    // Set here to show up in the log; the other images keep the zero size copied from the scene's
    // image, as the 'Town Hall' line shows.
    limitedMill->Size = { 0.3f, 0.2f };
    const auto townHall = PlaqueNamed("Town Hall");
    const auto school = PlaqueNamed("Old School House", Platform::TrackingState::Limited);
    // A separate object with the same reference name as the first: candidates are told apart by
    // image, not by name.
    const auto secondMill = PlaqueNamed("Old Mill");
    Log.Clear();

    // An added image is a candidate whatever its tracking state; an image of no story is not.
    Added({ limitedMill, townHall });
    EXPECT_TRUE(Log.Contains("] OnTrackedImagesChanged #1: added=2 updated=0 removed=0 resolved=False listening=True counters[enable=1 "));
    EXPECT_TRUE(Log.Contains("] ADDED image='Old Mill' trackingState=Limited size=(0.30, 0.20)"));
    EXPECT_TRUE(Log.Contains("] ADDED image='Town Hall' trackingState=Tracking size=(0.00, 0.00)"));
    EXPECT_TRUE(Log.Contains("] candidate added: image='Old Mill' story='Old Mill' source=added"));
    EXPECT_EQ(Log.Count("candidate added"), 1);
    EXPECT_TRUE(Log.Contains("[OCR] Scan started with 1 tracker candidate(s): 'Old Mill' (added)"));
    EXPECT_TRUE(Access::IsScanning(Scanner()));

    // An updated image counts only in full tracking; one already listed adds nothing.
    Updated({ school, limitedMill });
    Added({ limitedMill });
    // The same image was passed over while Limited. Its candidate comes from the next update, so
    // its source is "updated" and it stands second in the list.
    school->TrackingState = Platform::TrackingState::Tracking;
    Updated({ school, limitedMill });
    // Two images of one story are two candidates; a removed image's candidate stays.
    Added({ secondMill });
    Removed({ limitedMill });

    const auto& candidates = Access::Candidates(Scanner());
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].Image, limitedMill);
    EXPECT_EQ(candidates[1].Image, school);
    EXPECT_EQ(candidates[1].Source, "updated");
    EXPECT_EQ(candidates[1].Story->IdentifiableName, "Old School House");
    EXPECT_EQ(candidates[2].Image, secondMill);
    EXPECT_EQ(candidates[2].Story, candidates[0].Story);
    EXPECT_EQ(Log.Count("[OCR] Scan started"), 1);
    // Reports without added or removed images are summarised only every 30th time.
    EXPECT_EQ(Log.Count("] OnTrackedImagesChanged #"), 4);
    // The six reports so far were added, updated, added, updated, added and removed, so numbers 1,
    // 3, 5 and 6 were summarised. The loop sends 7 to 29, all plain updates, and the count must
    // stay at 4 until number 30.
    for (int report = 7; report < 30; ++report) {
        Updated({ school });
    }
    EXPECT_EQ(Log.Count("] OnTrackedImagesChanged #"), 4);
    Updated({ school });
    EXPECT_TRUE(Log.Contains("] OnTrackedImagesChanged #30: added=0 updated=1 removed=0 resolved=False listening=True "));
}

TEST_F(ScannerLifecycle, AfterTheEventReportsAreOnlySummarisedUntilTheNextEnable)
{
    // One reading for each of the two scans; a job without a scripted reading would throw.
    Script->Readings = { OldMillPlaque, OldMillPlaque };
    Scanner().EnableSystem();
    Added({ Plaque() });
    RunScan();
    ASSERT_THAT(Found, ElementsAre("Old Mill"));
    EXPECT_TRUE(Access::PlaqueResolved(Scanner()));
    EXPECT_TRUE(Access::IsListening(Scanner()));

    Log.Clear();
    Added({ PlaqueNamed("Old School House") });
    // Exactly one line: no ADDED line and no candidate line follow the summary once the plaque is
    // resolved.
    EXPECT_THAT(Log.Texts(), ElementsAre(testing::HasSubstr("] OnTrackedImagesChanged #2: added=1 updated=0 removed=0 resolved=True "
                                                           "listening=True counters[")));
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());

    // A disable keeps the resolution; the next enable clears it.
    Scanner().DisableSystem();
    EXPECT_TRUE(Access::PlaqueResolved(Scanner()));
    Scanner().EnableSystem();
    EXPECT_FALSE(Access::PlaqueResolved(Scanner()));
    Added({ Plaque() });
    RunScan();
    EXPECT_THAT(Found, ElementsAre("Old Mill", "Old Mill"));
    EXPECT_TRUE(Log.Contains("] OnPlaqueFound #2 -> 'Old Mill'"));
}

TEST_F(ScannerLifecycle, AJobOfADisabledScanEndsInTheBackgroundWithoutASecondJobAcrossReEnable)
{
    // The first reading is used up by the abandoned job, the second by the new scan.
    Script->Readings = { OldMillPlaque, OldMillPlaque };
    Scanner().EnableSystem();
    Added({ Plaque() });
    StepAfter(0.02);
    ASSERT_EQ(Executor->PendingCount(), 1u);

    Scanner().DisableSystem();
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());
    // Disabling ends the scan but does not withdraw the queued job, so the running flag must
    // survive until the job has ended.
    EXPECT_TRUE(Access::IsOcrJobRunning(Scanner()));

    // The new scan makes no attempt while the old job runs.
    Scanner().EnableSystem();
    Added({ Plaque() });
    ASSERT_TRUE(Access::IsScanning(Scanner()));
    Steps(4, 0.02);
    EXPECT_EQ(Executor->PendingCount(), 1u);
    EXPECT_EQ(JobsRun(), 0);
    // No gate line means that the capture was not even tried, rather than tried and refused.
    EXPECT_FALSE(Log.Contains("] scan gate ("));

    // The old job ends; its result is dropped, and the new scan captures in the next frame.
    ASSERT_TRUE(Executor->RunNext());
    EXPECT_EQ(JobsRun(), 1);
    StepAfter(0.02);
    EXPECT_FALSE(Log.Contains("] OCR #1:"));
    EXPECT_THAT(Found, IsEmpty());
    EXPECT_EQ(Executor->PendingCount(), 1u);

    Executor->RunAll();
    StepAfter(0.02);
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    // The OCR number counts the scanner's jobs across scans, so the dropped job was #1 and this
    // one is #2. The attempt number starts again with each scan and is 1 here.
    EXPECT_TRUE(Log.Contains("] OCR #2: ok=True"));
    EXPECT_EQ(Log.Count("[OCR] attempt 1: crop of 'Old Mill', mean conf"), 1);
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)"));
}

TEST_F(ScannerLifecycle, EnablingDuringAScanDropsItWithItsVotes)
{
    // One reading for the scan that is dropped and two for the scan that replaces it.
    Script->Readings = { OldSchool, OldSchool, OldSchool };
    Scanner().EnableSystem();
    Added({ Plaque() });
    OneAttempt();
    ASSERT_TRUE(Access::IsScanning(Scanner()));

    Scanner().EnableSystem();
    EXPECT_FALSE(Access::IsScanning(Scanner()));
    EXPECT_THAT(Access::Candidates(Scanner()), IsEmpty());

    // Fresh votes: the first reading of the new scan only counts one.
    Added({ Plaque() });
    OneAttempt();
    EXPECT_THAT(Found, IsEmpty());
    OneAttempt();
    EXPECT_THAT(Found, ElementsAre("Old School House"));
    // Had the dropped scan's vote survived, the first new reading would have been the second vote
    // and the event would have come on attempt 1.
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old School House': OCR OVERRIDES the tracker (score 76.5, 2 votes, attempt 2)"));
}

TEST_F(ScannerLifecycle, LogFragmentsDescribeMemoryAndMissingTrackingParts)
{
    EXPECT_THAT(Access::MemSnapshot(true), MatchesRegex(MemPattern + " tex2D=0"));
    EXPECT_THAT(Access::MemSnapshot(false), MatchesRegex(MemPattern));
    // The process holds at least a mebibyte.
    EXPECT_GE(std::stof(Access::MemSnapshot(false).substr(8)), 1.0f);

    // With no subsystem its running state is logged as an empty value, not as False.
    Tracking->SetHasSubsystem(false);
    EXPECT_EQ(Access::ManagerState(Scanner()), "imageManager[enabled=True subsystemRunning= libraryCount= trackables=0] ARSession=None");

    // Without scene references the scanner still enables and disables, and says what is missing.
    ScannerSystem bare;
    Log.Clear();
    bare.EnableSystem();
    EXPECT_TRUE(Log.Contains("] Reset() begin. imageManager[none] ARSession=None"));
    EXPECT_TRUE(Log.Contains("] Reset(): no image tracking is set; nothing to restart."));
    bare.DisableSystem();
    EXPECT_FALSE(Access::IsListening(bare));

    Scanner().SetSourceLibrary(nullptr);
    Log.Clear();
    Scanner().Reset();
    EXPECT_TRUE(Log.Contains("] Reset(): no source reference-image library is set; the tracking keeps its library."));
    EXPECT_TRUE(Tracking->Enabled());
}

// Just enough of the OCR library for an engine that reads 'Old Mill'.
using Engine = TesseractNativeApi::Engine;
// Only its address matters: it serves as a non-null engine handle, and none of the fake functions
// reads through it.
char EngineToken = 0;

// Erases the function's type, so each fake's parameters and return type must match what the caller
// casts the pointer back to. The unary plus at the call sites turns a captureless lambda into the
// plain function pointer that this cast needs.
template <typename Function>
void* Address(Function function)
{
    return reinterpret_cast<void*>(function);
}

void* FakeOcrEntry(const char* name)
{
    // Static because the returned pointer is read after the fake has returned. It also means that
    // TessDeleteText has nothing to free.
    static std::string text;
    static const std::map<std::string, void*> entries {
        { "TessBaseAPICreate", Address(+[]() { return reinterpret_cast<Engine*>(&EngineToken); }) },
        { "TessBaseAPIInit3", Address(+[](Engine*, const char*, const char*) { return 0; }) },
        { "TessBaseAPISetPageSegMode", Address(+[](Engine*, int) { }) },
        { "TessBaseAPISetImage", Address(+[](Engine*, const unsigned char*, int, int, int, int) { }) },
        { "TessBaseAPIRecognize", Address(+[](Engine*, void*) { return 0; }) },
        { "TessBaseAPIMeanTextConf", Address(+[](Engine*) { return 78; }) },
        { "TessBaseAPIGetUTF8Text", Address(+[](Engine*) {
             text = "THE OLD MILL\n1862";
             return text.data();
         }) },
        { "TessDeleteText", Address(+[](const char*) { }) },
        { "TessBaseAPIClear", Address(+[](Engine*) { }) },
        { "TessBaseAPIEnd", Address(+[](Engine*) { }) },
        { "TessBaseAPIDelete", Address(+[](Engine*) { }) },
    };
    const auto entry = entries.find(name);
    // An unknown name gives null, as a failed symbol lookup would.
    return entry == entries.end() ? nullptr : entry->second;
}

TEST_F(ScannerLifecycle, TheFirstFrameSetsUpTheOcrThatTheScanReadsThrough)
{
    Testing::TemporaryFolder folder;
    Platform::Folders::SetPersistentDataPath(folder.Path());
    // Already installed, as packaged: the setup runs at once.
    std::filesystem::create_directories(folder.Path() / "tessdata");
    // The content is arbitrary, since the fake engine's init ignores its path and language
    // arguments.
    Testing::TemporaryFolder::Write(folder.Path() / "tessdata" / "eng.traineddata", "data");
    Testing::TemporaryFolder package;
    std::filesystem::copy(folder.Path() / "tessdata", package.Path() / "tessdata");
    Platform::Folders::SetPackagedDataPath(package.Path());

    const auto holder = Platform::GameObject::Create("Scanner");
    // A scanner of its own, because the scene's is marked as ready by hand and would bypass the
    // setup tested here.
    const auto scanner = holder->AddComponent<ScannerSystem>(std::make_shared<TesseractNativeApi>(FakeOcrEntry));
    scanner->SaveDebugImages = false;
    scanner->SetCameraManager(Capture.Manager);
    scanner->SetImageManager(Tracking);
    scanner->OnPlaqueFound.Subscribe([this](ScannerSystem&, const KelvarraAR::StoryEventArgs& e) { Found.push_back(e.Story->IdentifiableName); });
    // A frame in which no time passes, hence f1 with t0.00 in the expected lines.
    StepAfter(0.0);
    EXPECT_TRUE(Access::TesseractReady(*scanner));
    EXPECT_THAT(Log.Texts(), testing::Contains(MatchesRegex("\\[Scanner\\]\\[f1\\]\\[t0\\.00\\] First frame: starting the OCR setup\\. "
        + MemPattern + " tex2D=0")));
    EXPECT_THAT(Log.Texts(), testing::Contains(MatchesRegex("\\[Scanner\\]\\[f1\\]\\[t0\\.00\\] Tesseract setup complete\\. "
        + MemPattern + " tex2D=0")));
    // The camera configuration choice started too.
    EXPECT_TRUE(Log.Contains("[Scanner] No camera configurations reported; keeping the default CPU image resolution."));

    scanner->EnableSystem();
    // The scene published its display matrix before this scanner subscribed to camera frames, so
    // it is sent again after the enable.
    Capture.Manager->PublishFrame({ Testing::ScannerCaptureScene::FlipVDisplayMatrix() });
    Added({ Plaque() });
    // RunScan cannot be used here: it asks the scene's scanner whether it is scanning, and that
    // one is idle. A job run at the end of one pass is evaluated by the frame of the next.
    for (int frame = 0; frame < 10 && Found.empty(); ++frame) {
        StepAfter(0.02);
        Executor->RunAll();
    }
    EXPECT_THAT(Found, ElementsAre("Old Mill"));
    EXPECT_TRUE(Log.Contains("[OCR] RESULT 'Old Mill': OCR matched a tracker candidate (score 92.8, lead 66.6, attempt 1)"));

    Log.Clear();
    holder->DestroyImmediate();
    // The acquired and disposed image counts are equal, so the one camera image taken was also
    // released.
    EXPECT_THAT(Log.Texts(), testing::Contains(testing::EndsWith("] Destroyed. Final counters[enable=1 disable=0 events=1 cpuAcq=1 "
                                                                 "cpuDisp=1 cpuFail=0 texCreated=0 texDestroyed=0 ocr=1 found=1]")));
    // The folder paths are global and would otherwise point later tests at temporary folders that
    // no longer exist.
    Platform::Folders::SetPersistentDataPath({});
    Platform::Folders::SetPackagedDataPath({});
}

} // namespace
