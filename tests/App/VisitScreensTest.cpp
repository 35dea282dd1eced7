// `kelvarra --screens`: the screen at each step of a visit, in order, and the storyboard.
#include "Platform/Media/PngCodec.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Services/UrlOpener.h"
#include "Support/LogCapture.h"
#include "app/CommandLine.h"
#include "app/Storyboard.h"
#include "app/Visit.h"
#include "app/VisitScreens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

std::optional<Platform::PngCodec::Image> ReadPng(const std::filesystem::path& path)
{
    // A missing file does not throw here: the stream yields no bytes and Decode is given an empty
    // vector. Binary mode keeps the bytes as they are.
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return Platform::PngCodec::Decode(bytes);
}

// Runs a whole visit with its data and gallery below the given folder. An empty screens path means
// a visit without pictures.
Kelvarra::VisitSummary RunVisit(const std::filesystem::path& folder, const std::filesystem::path& screens)
{
    Kelvarra::VisitOptions options;
    options.DataFolder = folder / "data";
    options.GalleryFolder = folder / "gallery";
    options.ScreensFolder = screens;
    // Links that the visit opens go to a function that does nothing, so no browser starts on the
    // machine running the test. The previous opener is put back after the run.
    const auto previous = Platform::UrlOpener::Install([](const std::string&) { });
    Testing::LogCapture log;
    Kelvarra::Visit visit(options);
    const Kelvarra::VisitSummary summary = visit.Run();
    Platform::UrlOpener::Install(previous);
    return summary;
}

TEST(VisitScreens, AVisitWritesTheScreenAtEachStepInOrderAndAStoryboardWithoutChangingTheVisit)
{
    Testing::TemporaryFolder folder;
    const auto screens = folder.Path() / "screens";
    // The two visits of this test get folders of their own, "with" and "without", so the second
    // cannot find data left by the first and the frame counts stay comparable.
    const Kelvarra::VisitSummary summary = RunVisit(folder.Path() / "with", screens);
    ASSERT_TRUE(summary.Completed) << summary.Error;
    EXPECT_EQ(summary.Storyboard, screens / "storyboard.png");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(screens)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order. The two-digit numbers make the sorted order
    // the order of the steps, and "storyboard" sorts after the digits. The match is exact, so a
    // stray extra file fails it as well.
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names,
        testing::ElementsAre("01_loading.png", "02_splash.png", "03_onboarding-1.png", "04_onboarding-2.png", "05_onboarding-3.png",
            "06_onboarding-4.png", "07_onboarding-5.png", "08_tutorial-page-1.png", "09_tutorial-page-2.png", "10_scanning.png",
            "11_the-plaque-found.png", "12_tap-to-place.png", "13_the-story-page-with-its-object.png", "14_the-screenshot-toast.png",
            "15_home-with-the-story-s-sheet.png", "16_about.png", "17_more-information.png", "18_more-information-the-next-category.png",
            "19_privacy-policy.png", "storyboard.png"));
    for (const char* step : { "02_splash.png", "14_the-screenshot-toast.png" }) {
        const auto image = ReadPng(screens / step);
        ASSERT_TRUE(image) << step;
        EXPECT_EQ(image->Width, 1080);
        EXPECT_EQ(image->Height, 2340);
    }
    const auto board = ReadPng(summary.Storyboard);
    ASSERT_TRUE(board);
    // Six to a row: 19 screens in four rows.
    EXPECT_EQ(board->Width, 32 + 6 * (Kelvarra::Storyboard::ThumbnailWidth + 32));
    // Thumbnails of these screens are 468 high, so four rows need 1872 for the pictures alone; the
    // space around them must make the board higher than that.
    EXPECT_GT(board->Height, 4 * 468);

    const Kelvarra::VisitSummary plain = RunVisit(folder.Path() / "without", {});
    ASSERT_TRUE(plain.Completed) << plain.Error;
    // Equal frame counts show that taking a picture does not step the visit forward.
    EXPECT_EQ(plain.Frames, summary.Frames) << "the pictures do not change the visit";
    EXPECT_TRUE(plain.Storyboard.empty());
}

TEST(VisitScreens, AFolderThatCannotBeMadeIsRefusedBeforeTheVisitStarts)
{
    Testing::TemporaryFolder folder;
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // visit is made. A folder below a plain file cannot be created by any user, root included.
    std::ofstream(folder.Path() / "file") << "not a folder";
    Kelvarra::VisitOptions options;
    options.DataFolder = folder.Path() / "data";
    options.ScreensFolder = folder.Path() / "file" / "screens";
    // The constructor itself has to throw; Run is never called.
    EXPECT_THROW(Kelvarra::Visit visit(options), std::runtime_error);
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    // Lists the top level only, sorted. A missing folder makes the iterator throw, so callers
    // check that it exists first where it may be gone.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A link planted under a coming picture's name, to a file or to nowhere, is replaced by the
// picture: what it points at is not touched.
TEST(VisitScreens, APlantedSymlinkIsReplacedNotFollowed)
{
    Testing::TemporaryFolder folder;
    const auto screens = folder.Path() / "screens";
    const auto victim = folder.Path() / "victim.txt";
    Testing::TemporaryFolder::Write(victim, "keep");
    // This comes before the links because its constructor makes the screens folder, and a link
    // cannot be created in a folder that does not exist.
    Kelvarra::VisitScreens pictures(screens);
    std::filesystem::create_symlink(victim, screens / "01_loading.png");
    // The target of this link does not exist. Opening the link for writing would create it, which
    // is what the check on "made-elsewhere" rules out.
    std::filesystem::create_symlink(folder.Path() / "made-elsewhere", screens / "02_splash.png");
    std::filesystem::create_symlink(victim, screens / "storyboard.png");

    EXPECT_EQ(pictures.Capture("Loading", nullptr, nullptr), screens / "01_loading.png");
    EXPECT_EQ(pictures.Capture("Splash", nullptr, nullptr), screens / "02_splash.png");
    EXPECT_EQ(pictures.WriteStoryboard(), screens / "storyboard.png");

    EXPECT_TRUE(Testing::TemporaryFolder::Read(victim) == "keep") << "the link's target is written through";
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "made-elsewhere"));
    EXPECT_THAT(Names(screens), testing::ElementsAre("01_loading.png", "02_splash.png", "storyboard.png"));
    for (const char* name : { "01_loading.png", "02_splash.png", "storyboard.png" }) {
        SCOPED_TRACE(name);
        // symlink_status looks at the entry itself. Plain status would follow a link and report a
        // regular file for one that points at the victim.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(screens / name)));
        EXPECT_TRUE(ReadPng(screens / name));
    }
    // The mask keeps just the one bit under test. A picture written under owner-only rights and
    // then moved into place would fail here.
    EXPECT_EQ(std::filesystem::status(screens / "01_loading.png").permissions() & std::filesystem::perms::others_read,
        std::filesystem::perms::others_read)
        << "readable as a new file normally is";
}

// A picture that cannot be written whole leaves nothing under its name nor beside it, and the
// error names the file.
TEST(VisitScreens, AFailedWriteLeavesNoFileAndNamesIt)
{
    // Break runs after the VisitScreens object is made and before the capture, and Mend undoes
    // what would outlast the case. Left is what may remain in the screens folder afterwards.
    struct Case {
        const char* What;
        std::function<void(const std::filesystem::path& screens)> Break;
        std::function<void()> Mend;
        std::vector<std::string> Left;
    };
    const rlimit unlimited { RLIM_INFINITY, RLIM_INFINITY };
    std::vector<Case> cases {
        { "the disk fills up in the middle of the picture",
            [](const std::filesystem::path&) {
                // By default this signal ends the process when a file grows past the limit.
                // Ignored, it lets the write fail with an error that the code can report.
                std::signal(SIGXFSZ, SIG_IGN);
                // Only the soft limit is lowered, to 1000 bytes. The hard limit stays unlimited,
                // because a process without privileges may raise its soft limit again only up to
                // the hard one.
                const rlimit small { 1000, RLIM_INFINITY };
                setrlimit(RLIMIT_FSIZE, &small);
            },
            [unlimited] { setrlimit(RLIMIT_FSIZE, &unlimited); }, {} },
        { "a folder stands under the name",
            [](const std::filesystem::path& screens) { std::filesystem::create_directories(screens / "01_loading.png" / "inside"); },
            [] { }, { "01_loading.png" } },
        { "the folder is gone", [](const std::filesystem::path& screens) { std::filesystem::remove_all(screens); }, [] { }, {} },
    };
    // Root may write whatever the permission bits say, so for root the capture would succeed and
    // the case would prove nothing.
    if (::geteuid() != 0) {
        cases.push_back({ "the folder refuses writes",
            [](const std::filesystem::path& screens) { std::filesystem::permissions(screens, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec); },
            [] { }, {} });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Testing::TemporaryFolder folder;
        const auto screens = folder.Path() / "screens";
        Kelvarra::VisitScreens pictures(screens);
        c.Break(screens);
        try {
            pictures.Capture("Loading", nullptr, nullptr);
            // Reached when Capture returns normally, which would otherwise let the case pass
            // without an error having been seen.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("The screen could not be written to '" + (screens / "01_loading.png").string() + "'"));
        }
        // Mended before the checks, since the file size limit holds for the whole process and
        // would also hit other files written later.
        c.Mend();
        // In the case of the removed folder there is nothing to list, and Names would throw. If
        // the folder has been made again, it must be empty.
        if (std::filesystem::exists(screens)) {
            std::filesystem::permissions(screens, std::filesystem::perms::owner_all);
            EXPECT_EQ(Names(screens), c.Left);
        }
        // A failed picture must not be recorded among the written files either.
        EXPECT_TRUE(pictures.Files().empty());
    }
}

TEST(VisitScreens, CommandLineTakesTheFolder)
{
    const std::vector<std::string_view> given { "--screens=/tmp/s" };
    const auto parsed = Kelvarra::CommandLine::Parse(given);
    EXPECT_EQ(parsed.What, Kelvarra::CommandLine::Action::Run);
    EXPECT_EQ(parsed.Options.ScreensFolder, "/tmp/s");
    // An empty path in the options means no pictures at all, so an empty value on the command line
    // is refused instead of quietly turning the feature off.
    const std::vector<std::string_view> empty { "--screens=" };
    const auto refused = Kelvarra::CommandLine::Parse(empty);
    EXPECT_EQ(refused.What, Kelvarra::CommandLine::Action::Fail);
    EXPECT_THAT(refused.Error, testing::HasSubstr("--screens needs a folder"));
    EXPECT_THAT(Kelvarra::CommandLine::Usage(), testing::HasSubstr("--screens=FOLDER"));
}

TEST(VisitScreens, FileNamesComeFromTheCaptions)
{
    struct Case {
        const char* Caption;
        const char* Stem;
    };
    // Letters become lower case and a run of other characters becomes one hyphen: ", " gives a
    // single one, and "story's" gives "story-s". Hyphens do not start a name, so "Étape 1" loses
    // its first letter and becomes "tape-1". A caption with nothing usable falls back to "screen".
    for (const Case c : { Case { "Loading", "loading" }, Case { "More information, the next category", "more-information-the-next-category" },
             Case { "Home with the story's sheet", "home-with-the-story-s-sheet" }, Case { "  ", "screen" }, Case { "Étape 1", "tape-1" } }) {
        EXPECT_EQ(Kelvarra::VisitScreens::FileStem(c.Caption), c.Stem) << c.Caption;
    }
}

TEST(Storyboard, PutsTheScreensInRowsAndLeavesOutBrokenOnes)
{
    std::vector<Kelvarra::Storyboard::Picture> pictures;
    // Four bytes for a pixel, all 255, make an opaque white picture of 108 by 234, the proportions
    // of the 1080 by 2340 screen.
    const std::vector<std::uint8_t> white(108 * 234 * 4, 255);
    // Seven is one more than a row holds, so a second row is begun.
    for (int i = 0; i < 7; ++i) {
        pictures.push_back(Kelvarra::Storyboard::Thumbnail("Step", white, 108, 234));
    }
    ASSERT_EQ(pictures.front().Width, Kelvarra::Storyboard::ThumbnailWidth);
    EXPECT_EQ(pictures.front().Height, 468);
    // A size without pixel data is the broken picture. It goes in last and must neither disturb
    // the width nor stop the board from being made.
    pictures.push_back({ "Broken", 10, 10, {} });
    const auto board = Kelvarra::Storyboard::Compose(pictures, "A visit");
    EXPECT_EQ(board.Width, 32 + 6 * (Kelvarra::Storyboard::ThumbnailWidth + 32));
    // The casts come before the multiplication, so the product is worked out in size_t and not in
    // a narrower type.
    EXPECT_EQ(board.Rgba.size(), static_cast<std::size_t>(board.Width) * static_cast<std::size_t>(board.Height) * 4);
    const auto one = Kelvarra::Storyboard::Compose({ pictures.front() }, "A visit");
    EXPECT_LT(one.Height, board.Height) << "seven screens take two rows, one screen one";
    EXPECT_TRUE(Kelvarra::Storyboard::Compose({}, "A visit").Rgba.empty());
    // A source width of zero gives a thumbnail without pixels instead of an error, the same kind
    // of picture as the broken one above.
    EXPECT_TRUE(Kelvarra::Storyboard::Thumbnail("Broken", white, 0, 234).Rgba.empty());
}

} // namespace
