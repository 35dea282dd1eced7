// The main job: one whole visit on the simulated phone, as `kelvarra` runs it, and its options.
#include "Platform/Media/PngCodec.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Services/UrlOpener.h"
#include "Support/LogCapture.h"
#include "Support/WorkerThreads.h"
#include "app/CommandLine.h"
#include "app/Visit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>


namespace {

using Kelvarra::CommandLine;
using testing::ElementsAre;

// Holds plain copies, so the tests can check them after the visit and the log capture are gone.
// Opened keeps the URLs in the order they were requested; Problems keeps the text of each log line
// above or below Info level.
struct Outcome {
    Kelvarra::VisitSummary Summary;
    std::vector<std::string> Opened;
    std::vector<std::string> Problems;
};

// Runs a visit with the default story and seed. Everything it saves goes below the given folder,
// so a test that passes a fresh folder starts with no stored preferences.
Outcome RunVisit(const std::filesystem::path& folder)
{
    Kelvarra::VisitOptions options;
    options.DataFolder = folder / "data";
    options.GalleryFolder = folder / "gallery";
    Outcome outcome;
    // The handler holds a reference to the local outcome, so it must be uninstalled before this
    // function returns. Install hands back the handler it replaced, which is kept for that.
    const auto previous = Platform::UrlOpener::Install([&outcome](const std::string& url) { outcome.Opened.push_back(url); });
    {
        // Declared before the visit, so it also sees what the constructor logs, and it is
        // destroyed after the visit. The lines are copied while both are alive, which means that
        // messages from the visit's destructor do not reach Problems.
        Testing::LogCapture log;
        Kelvarra::Visit visit(options);
        // The tsan run puts the visit's jobs on real threads; the visit puts its own executor back.
        Testing::WorkerThreads::InFrontOfInstalled();
        outcome.Summary = visit.Run();
        for (const auto& line : log.Lines()) {
            if (line.Level != Platform::LogLevel::Info) {
                outcome.Problems.push_back(line.Text);
            }
        }
    }
    // By now the inner block has destroyed the visit, so a URL opened during its teardown would
    // still have been recorded.
    Platform::UrlOpener::Install(previous);
    return outcome;
}

TEST(Visit, ScansTheStoryPlacesItsObjectAndSavesAScreenshotIntoTheGallery)
{
    Testing::TemporaryFolder folder;
    const Outcome outcome = RunVisit(folder.Path());
    const Kelvarra::VisitSummary& summary = outcome.Summary;
    // An ASSERT, because the checks below make sense only for a finished visit; the summary's
    // error then explains the failure.
    ASSERT_TRUE(summary.Completed) << summary.Error;
    EXPECT_THAT(outcome.Problems, ElementsAre()) << "a clean visit logs no warning and no error";

    EXPECT_EQ(summary.Story, "The Old Mill");
    EXPECT_EQ(summary.IdentifiableName, "Old Mill");
    // Read by OCR: at least one reading, within the scanner's bound of four a scan.
    EXPECT_GE(summary.Readings, 1);
    EXPECT_LE(summary.Readings, 4);
    EXPECT_GT(summary.ScanSeconds, 0.0);
    EXPECT_LT(summary.ScanSeconds, 10.0);
    // ElementsAre fixes the number of entries as well as the text: opening the story's page twice
    // would fail here.
    EXPECT_THAT(outcome.Opened, ElementsAre("https://kelvarra.example/stories/old-mill"));

    // The screenshot: a PNG of the phone's screen in the gallery's album.
    const std::filesystem::path& shot = summary.Screenshot;
    EXPECT_EQ(shot.parent_path(), folder.Path() / "gallery" / "KelvarraQX");
    EXPECT_TRUE(shot.filename().string().starts_with("KelvarraQX_")) << shot;
    std::ifstream file(shot, std::ios::binary);
    // The extra parentheses around the first iterator are needed. Without them the line would
    // declare a function named bytes instead of reading the file.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto image = Platform::PngCodec::Decode(bytes);
    // Must stop the test on failure, as the image is dereferenced from here on.
    ASSERT_TRUE(image) << shot;
    EXPECT_EQ(image->Width, 1080);
    EXPECT_EQ(image->Height, 2340);
    // The camera's picture, not a plain fill.
    std::set<std::uint8_t> levels(image->Pixels.begin(), image->Pixels.end());
    // The set counts distinct byte values over all channels, not distinct colours. A plain fill
    // repeats one value per channel and so yields only a handful; the picture needs at least 17 to
    // pass.
    EXPECT_GT(levels.size(), 16u);

    // The onboarding and the tutorial are remembered as done.
    const Platform::FilePreferences stored(folder.Path() / "data");
    EXPECT_EQ(stored.GetInt("HasVisitedScanPage", 0), 1);
    EXPECT_EQ(stored.GetInt("SkipTutorial", 0), 1);

    // The camera's pictures are kept only by a development build; the release app records none.
    const std::filesystem::path debugFolder = folder.Path() / "data" / "ocr_debug";
    if (Platform::BuildFlags::IsDevelopment()) {
        // The order of the two conditions matters: is_empty throws for a path that does not exist,
        // and the short circuit turns that case into an ordinary test failure.
        EXPECT_TRUE(std::filesystem::exists(debugFolder) && !std::filesystem::is_empty(debugFolder)) << debugFolder;
    } else {
        EXPECT_FALSE(std::filesystem::exists(debugFolder)) << "a release build writes no " << debugFolder;
    }
}

// Each run needs its own folder. A visit stores that the onboarding and the tutorial are done, so
// a second one in the same folder would start from a different state.
TEST(Visit, TheSameOptionsGiveTheSameVisit)
{
    Testing::TemporaryFolder first;
    Testing::TemporaryFolder second;
    const Kelvarra::VisitSummary a = RunVisit(first.Path()).Summary;
    const Kelvarra::VisitSummary b = RunVisit(second.Path()).Summary;
    ASSERT_TRUE(a.Completed && b.Completed) << a.Error << b.Error;
    EXPECT_EQ(a.Frames, b.Frames);
    EXPECT_EQ(a.Readings, b.Readings);
    // Compared exactly, without a tolerance, so a duration measured on the real clock would almost
    // surely differ between the runs.
    EXPECT_EQ(a.ScanSeconds, b.ScanSeconds);
}

TEST(Visit, StopsAtTheFirstLayoutThatFailsToLoad)
{
    // A Text replaces the layout's file with that content; nullopt deletes the file, which gives
    // the not-found case.
    struct Case {
        std::string Layout;
        std::optional<std::string> Text;
        std::string Expected;
    };
    const Case cases[] = {
        { "Header", "<Layout>\n  <Element name=\"Header\">\n</Layout>\n", "Layout 'Header' line 3: malformed XML" },
        { "Navigation", std::nullopt, "Layout 'Navigation' not found" },
    };
    // The root is shared by the whole process, so it is remembered here and put back after each
    // visit.
    const std::filesystem::path previousRoot = Platform::ResourceStore::Root();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Layout);
        Testing::TemporaryFolder folder;
        const auto content = folder.Path() / "content";
        // Damages a private copy, so the real content stays intact and each case has exactly one
        // broken layout. The copy lies beside the data and gallery folders that RunVisit uses.
        std::filesystem::copy(previousRoot, content, std::filesystem::copy_options::recursive);
        const auto file = content / "Layouts" / (c.Layout + ".xml");
        if (c.Text) {
            Testing::TemporaryFolder::Write(file, *c.Text);
        } else {
            std::filesystem::remove(file);
        }
        Platform::ResourceStore::SetRoot(content);
        const Outcome outcome = RunVisit(folder.Path());
        // Restored before the checks and before the temporary folder holding the copy goes out of
        // scope.
        Platform::ResourceStore::SetRoot(previousRoot);

        const Kelvarra::VisitSummary& summary = outcome.Summary;
        EXPECT_FALSE(summary.Completed);
        // Only the start is compared, which leaves room for further detail after the expected
        // text.
        EXPECT_THAT(summary.Error, testing::StartsWith("The visit stopped at a layout that failed to load: " + c.Expected));
        // Right after the main scene came up, far from the frame cap.
        EXPECT_LT(summary.Frames, Kelvarra::Visit::MaxFrames / 5);
        EXPECT_THAT(outcome.Problems, testing::Contains(testing::HasSubstr(c.Expected)));
    }
}

TEST(Visit, FailsWhenTheOcrNeverInitialisedInsteadOfTrustingTheTrackerAlone)
{
    // No language data in the package: nothing can be installed, and the engine cannot start.
    Testing::TemporaryFolder folder;
    Testing::TemporaryFolder emptyPackage;
    // Has to be set before the visit is constructed inside RunVisit, and is cleared straight after
    // it so that later tests do not look in this test's folder.
    Platform::Folders::SetPackagedDataPath(emptyPackage.Path());
    const Outcome outcome = RunVisit(folder.Path());
    Platform::Folders::SetPackagedDataPath({});

    EXPECT_FALSE(outcome.Summary.Completed);
    EXPECT_THAT(outcome.Summary.Error, testing::StartsWith("The OCR never initialised, so the plaque of 'Old Mill' was not read"));
    EXPECT_EQ(outcome.Summary.Screenshot, std::filesystem::path()) << "the visit stops there";
    const std::string installed = (folder.Path() / "data" / "tessdata" / "eng.traineddata").string();
    // Both parts must occur in the same logged line. The path is the one below the visit's data
    // folder, not the packaged one.
    EXPECT_THAT(outcome.Problems, testing::Contains(testing::AllOf(testing::StartsWith("TessAPIInit failed"), testing::HasSubstr(installed))));
}

// Calls RecognitionError directly, without running a visit. A missing OCR takes precedence over
// the name: 'Harbour Light' with the OCR not ready reports the OCR, not the mismatch.
TEST(Visit, ARecognitionCountsOnlyWhenTheOcrStartedAndNamedTheScannedStory)
{
    struct Case {
        const char* Recognised;
        bool OcrReady;
        std::string Error;
    };
    const Case cases[] = {
        { "Old Mill", true, "" },
        { "Old School House", true, "The app recognised 'Old School House', not 'Old Mill' whose plaque was scanned" },
        { "Old Mill", false, "The OCR never initialised, so the plaque of 'Old Mill' was not read (the app named 'Old Mill' from the "
                             "image tracking alone)" },
        { "Harbour Light", false, "The OCR never initialised, so the plaque of 'Old Mill' was not read (the app named 'Harbour Light' "
                                  "from the image tracking alone)" },
    };
    for (const Case& c : cases) {
        Kelvarra::VisitSummary summary;
        summary.IdentifiableName = c.Recognised;
        // The display name is not what identifies the story.
        summary.Story = "Old Mill";
        EXPECT_EQ(Kelvarra::Visit::RecognitionError("Old Mill", summary, c.OcrReady), c.Error) << c.Recognised << " " << c.OcrReady;
    }
}

TEST(CommandLine, ReadsTheOptionsAndRefusesWhatItDoesNotKnow)
{
    struct Case {
        std::vector<std::string_view> Arguments;
        CommandLine::Action What;
        std::string ErrorPart;
    };
    // Values must be attached with an equals sign, so '--seed 7' fails at '--seed'. The 20-digit
    // seed exceeds the largest 64-bit value, 18446744073709551615, and must be refused rather than
    // wrapped. '--storyline' shows that a known option's name as a prefix is not enough.
    const Case cases[] = {
        { {}, CommandLine::Action::Run, "" },
        { { "--help" }, CommandLine::Action::Help, "" },
        { { "--story=Harbour Light", "--seed=42", "--print-urls", "--data-dir=/tmp/d", "--gallery-dir=/tmp/g" }, CommandLine::Action::Run, "" },
        { { "--story=Atlantis" }, CommandLine::Action::Fail, "Unknown story 'Atlantis'" },
        { { "--story" }, CommandLine::Action::Fail, "--story needs a value: --story=NAME" },
        { { "--data-dir" }, CommandLine::Action::Fail, "--data-dir needs a value: --data-dir=FOLDER" },
        { { "--gallery-dir" }, CommandLine::Action::Fail, "--gallery-dir needs a value: --gallery-dir=FOLDER" },
        { { "--seed", "7" }, CommandLine::Action::Fail, "--seed needs a value: --seed=N" },
        { { "--screens" }, CommandLine::Action::Fail, "--screens needs a value: --screens=FOLDER" },
        { { "--window", "--scale" }, CommandLine::Action::Fail, "--scale needs a value: --scale=F" },
        { { "--print-urls=yes" }, CommandLine::Action::Fail, "Unknown option '--print-urls=yes'" },
        { { "--seed=-1" }, CommandLine::Action::Fail, "--seed needs a whole number" },
        { { "--seed=12x" }, CommandLine::Action::Fail, "--seed needs a whole number" },
        { { "--seed=99999999999999999999" }, CommandLine::Action::Fail, "--seed needs a whole number" },
        { { "--data-dir=" }, CommandLine::Action::Fail, "--data-dir needs a folder" },
        { { "--gallery-dir=" }, CommandLine::Action::Fail, "--gallery-dir needs a folder" },
        { { "--storyline=Old Mill" }, CommandLine::Action::Fail, "Unknown option '--storyline=Old Mill'" },
        { { "extra" }, CommandLine::Action::Fail, "Unknown option 'extra'" },
    };
    for (const Case& c : cases) {
        const auto result = CommandLine::Parse(c.Arguments);
        // The first case has no arguments, and calling front on an empty vector is undefined,
        // hence the condition.
        EXPECT_EQ(result.What, c.What) << (c.Arguments.empty() ? "(none)" : c.Arguments.front());
        EXPECT_THAT(result.Error, testing::HasSubstr(c.ErrorPart));
    }
    // The table only checks that these arguments are accepted; here the parsed values are checked
    // too.
    const std::vector<std::string_view> all { "--story=Harbour Light", "--seed=42", "--print-urls", "--data-dir=/tmp/d", "--gallery-dir=/tmp/g" };
    const auto options = CommandLine::Parse(all).Options;
    EXPECT_EQ(options.Story, "Harbour Light");
    EXPECT_EQ(options.Seed, 42u);
    EXPECT_TRUE(options.PrintUrls);
    EXPECT_EQ(options.DataFolder, "/tmp/d");
    EXPECT_EQ(options.GalleryFolder, "/tmp/g");
    const std::string usage = CommandLine::Usage();
    for (const char* option : { "--story=", "--data-dir=", "--gallery-dir=", "--seed=", "--print-urls", "--help" }) {
        EXPECT_THAT(usage, testing::HasSubstr(option));
    }
}

// The README shows what `kelvarra --help` prints, word for word.
TEST(CommandLine, TheReadmeShowsTheHelpAsTheProgramPrintsIt)
{
    std::ifstream file(std::filesystem::path(KELVARRA_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(file) << "README.md not found";
    const std::string readme { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    // The help must fill a fenced block with no language tag, and the closing fence follows its
    // last character directly. Any change to the usage text therefore needs the same change in the
    // README.
    EXPECT_THAT(readme, testing::HasSubstr("```\n" + CommandLine::Usage() + "```\n"));
}

} // namespace
