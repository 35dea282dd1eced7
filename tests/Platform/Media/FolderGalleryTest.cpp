/*
 * Checks a gallery that keeps its pictures in a folder on disk: permission answers, album paths,
 * names already taken, failures and the gallery in use. Requests are made between frames and their
 * callbacks arrive when the next frame is stepped, so the tests look at the results both before
 * and after a step. Every test works below its own temporary folder, with one source picture
 * written in the set-up and the permission granted. Invalid names are the exception to the
 * callback: they throw at the call.
 */
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace {

using namespace Platform;
using Testing::TemporaryFolder;

class FolderGalleryTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // Saving needs this permission; a test of its refusal makes a gallery of its own.
        gallery.SetPermission(GalleryPermission::Granted);
        TemporaryFolder::Write(source, "picture");
    }

    struct Result {
        bool Success { false };
        std::optional<std::string> Path;
        bool OnMainThread { false };
    };

    void Save(std::string_view fileName, const std::filesystem::path& file)
    {
        gallery.SaveImage(file, "KelvarraQX", fileName, [this](bool success, const std::optional<std::string>& path) {
            // Each callback adds an entry, so the size of the list also tells whether a save
            // called back twice.
            results.push_back({ success, path, MainThread::IsCurrent() });
        });
    }

    // Must stay the first of these members: the source path and the gallery's root are both built
    // from it, and members are initialised in the order they are declared.
    TemporaryFolder folder;
    std::filesystem::path source { folder.Path() / "temp.png" };
    FolderGallery gallery { folder.Path() / "gallery" };
    std::vector<Result> results;
};

TEST_F(FolderGalleryTest, AnswersThePermissionItIsSetToInTheNextFrame)
{
    for (const GalleryPermission permission : { GalleryPermission::Denied, GalleryPermission::Granted, GalleryPermission::ShouldAsk }) {
        gallery.SetPermission(permission);
        std::vector<GalleryPermission> answers;
        gallery.RequestImageWritePermission([&](GalleryPermission answer) { answers.push_back(answer); });
        // The answer never comes inside the request itself, even though the permission is already
        // known.
        EXPECT_TRUE(answers.empty());
        Steps(1);
        EXPECT_EQ(answers, (std::vector { permission }));
    }
}

TEST_F(FolderGalleryTest, CopiesTheFileIntoTheAlbumFolderAndCallsBackOnce)
{
    Save("KelvarraQX_20240131T154502.png", source);
    EXPECT_TRUE(results.empty());
    Steps(1);
    const auto saved = folder.Path() / "gallery" / "KelvarraQX" / "KelvarraQX_20240131T154502.png";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Success);
    EXPECT_EQ(results[0].Path, saved.string());
    EXPECT_TRUE(results[0].OnMainThread);
    EXPECT_EQ(TemporaryFolder::Read(saved), "picture");
    EXPECT_TRUE(std::filesystem::exists(source)) << "the caller deletes its own file";
    // Listing the whole album, and not only looking for the picture, also catches a temporary file
    // left beside it.
    std::vector<std::filesystem::path> album;
    for (const auto& entry : std::filesystem::directory_iterator(saved.parent_path())) {
        album.push_back(entry.path());
    }
    EXPECT_EQ(album, std::vector<std::filesystem::path> { saved }) << "nothing else is left in the album";
    // Two more frames show that the callback is not repeated.
    Steps(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FolderGalleryTest, ASecondItemOfTheSameNameIsKeptBesideTheFirst)
{
    Save("shot.png", source);
    Steps(1);
    // The source gets new content before the second save, so the content tells the first picture
    // from the later ones.
    TemporaryFolder::Write(source, "second");
    // Both saves are asked for before the same step, so they must not be given the same free name:
    // they become "shot (1).png" and "shot (2).png".
    Save("shot.png", source);
    Save("shot.png", source);
    Steps(1);
    const auto album = folder.Path() / "gallery" / "KelvarraQX";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].Path, (album / "shot (1).png").string());
    EXPECT_EQ(results[2].Path, (album / "shot (2).png").string());
    // The first picture keeps its name and its content; a later save does not overwrite it.
    EXPECT_EQ(TemporaryFolder::Read(album / "shot.png"), "picture");
    EXPECT_EQ(TemporaryFolder::Read(album / "shot (1).png"), "second");
}

TEST_F(FolderGalleryTest, AFailedSaveCallsBackWithFalseAfterAnErrorWithItsReasonAndPath)
{
    // A plain file where a gallery expects its root folder, so no album can be made below it.
    TemporaryFolder::Write(folder.Path() / "a-file", "");
    const auto album = [&](const std::string& root) { return (folder.Path() / root / "KelvarraQX").string(); };
    struct Case {
        const char* Name;
        std::string Root; // the gallery's folder, under the test's
        std::filesystem::path File;
        GalleryPermission Permission;
        std::vector<std::string> Parts; // of the one error line
    };
    // Each case breaks one thing: the source, the permission, the root or the album. The parts
    // name the path at fault and the reason, which for the file system's own failures is the
    // system's error text.
    const Case cases[] = {
        { "missing file", "gallery", folder.Path() / "missing.png", GalleryPermission::Granted,
            { (folder.Path() / "missing.png").string(), "No such file or directory" } },
        { "no permission", "gallery", source, GalleryPermission::ShouldAsk, { source.string(), album("gallery"), "the write permission is ShouldAsk" } },
        { "the gallery is a file", "a-file", source, GalleryPermission::Granted, { album("a-file"), "Not a directory" } },
        { "the album is a file", "album-file", source, GalleryPermission::Granted, { album("album-file"), "Not a directory" } },
    };
    // Here the root is a proper folder, but a plain file already has the album's name.
    std::filesystem::create_directories(folder.Path() / "album-file");
    TemporaryFolder::Write(folder.Path() / "album-file" / "KelvarraQX", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FolderGallery failing(folder.Path() / c.Root);
        failing.SetPermission(c.Permission);
        // The list is shared by all cases, and the size check below expects the entry of this case
        // alone.
        results.clear();
        Testing::LogCapture log;
        failing.SaveImage(c.File, "KelvarraQX", "shot.png", [this](bool success, const std::optional<std::string>& path) {
            // The thread is not looked at in this test, so the last field is simply set.
            results.push_back({ success, path, true });
        });
        Steps(1);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].Success);
        EXPECT_EQ(results[0].Path, std::nullopt);
        const auto lines = log.Lines();
        // Exactly one line: a failure that was logged twice, or logged and followed by another
        // message, would fail here.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, LogLevel::Error);
        const std::string& line = lines[0].Text;
        EXPECT_TRUE(line.starts_with("[FolderGallery] '" + c.File.string() + "' was not saved into '")) << line;
        for (const std::string& part : c.Parts) {
            EXPECT_NE(line.find(part), std::string::npos) << line << "\nlacks: " << part;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gallery" / "KelvarraQX" / "shot.png"));
}

// The disk fills up halfway through the copy (a file size limit stands in for it).
TEST_F(FolderGalleryTest, APictureReachesTheAlbumWholeOrNotAtAll)
{
    // The picture has 256 KiB and the limit below is 64 KiB, so writing fails after a quarter of
    // it, when part of the file is already on disk.
    TemporaryFolder::Write(source, std::string(256 * 1024, 'p'));
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG instead, and the gallery gets an error it can handle.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    Testing::LogCapture log;
    // The limit spans both the request and the frame after it, so it holds during the copy.
    Save("shot.png", source);
    Steps(1);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Signal and limit belong to the whole process, so both are put back before the first check
    // that could leave the test early.
    std::signal(SIGXFSZ, previousSignal);

    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].Success);
    EXPECT_TRUE(log.Contains("File too large")) << "the reason is logged";
    std::vector<std::string> left;
    // With an error code the iterator does not throw if the album folder does not exist; it is
    // then at its end and the list stays empty, which is as good an outcome.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "gallery" / "KelvarraQX", error)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_TRUE(left.empty()) << "no half picture and no partial file: " << (left.empty() ? "" : left[0]);

    // With the limit gone the same name is free again: the picture is saved as "shot.png" and not
    // under a numbered name.
    Save("shot.png", source);
    Steps(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].Success);
    EXPECT_EQ(TemporaryFolder::Read(folder.Path() / "gallery" / "KelvarraQX" / "shot.png").size(), 256u * 1024u);
}

TEST_F(FolderGalleryTest, RefusesNamesThatLeaveTheAlbum)
{
    // A refused call throws to its caller, so the callback must not run as well; the step after
    // the loop would bring out one that had been queued.
    const auto done = [](bool, const std::optional<std::string>&) { ADD_FAILURE() << "a refused call never calls back"; };
    for (const auto& [album, fileName] : std::vector<std::pair<std::string, std::string>> {
             { "KelvarraQX", "../escape.png" }, { "..", "shot.png" }, { "a/b", "shot.png" }, { "KelvarraQX", "" }, { "", "shot.png" } }) {
        EXPECT_THROW(gallery.SaveImage(source, album, fileName, done), std::invalid_argument) << album << " " << fileName;
    }
    Steps(1);
    // The names are checked before anything is created: not even the gallery's root folder exists.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gallery"));
}

TEST_F(FolderGalleryTest, InstallingNoneRestoresTheDefaultGallery)
{
    auto mine = std::make_shared<FolderGallery>(folder.Path());
    // The gallery in use is shared state, so the one found here is kept and put back at the end.
    const auto previous = Gallery::Install(mine);
    EXPECT_EQ(Gallery::Current(), mine);
    Gallery::Install(nullptr);
    // The cast shows that the fallback is a folder gallery too, and that it starts with the
    // permission granted.
    auto fallback = std::dynamic_pointer_cast<FolderGallery>(Gallery::Current());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Permission(), GalleryPermission::Granted);
    Gallery::Install(previous);
}

} // namespace
