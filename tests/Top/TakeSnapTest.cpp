/*
 * Takes TakeSnap through its whole course: permission, rendering, read-back, writing a PNG on a
 * worker, the gallery's save and the final event. The fixture installs its own clock, workers,
 * gallery, renderer and cache folder, so a test decides when each stage runs: a step advances the
 * loop, and RunAll then executes the jobs that were queued. Events are recorded together with the
 * log as it stood when they were raised. Tests that must stop between the save request and its
 * answer swap in HeldGallery.
 */
#include "TakeSnap.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Media/GpuReadback.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/RenderTexturePool.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Testing::TemporaryFolder;

// A gallery that keeps every save until the test completes it.
class HeldGallery final : public IGallery {
public:
    struct Save {
        std::filesystem::path File;
        std::string Album;
        std::string FileName;
        SaveCallback Done;
    };

    void RequestImageWritePermission(std::function<void(GalleryPermission)> answer) override
    {
        // Throws before answering, so the caller gets the exception and no answer.
        if (ThrowOnPermission) {
            throw std::runtime_error("The permission service is gone.");
        }
        answer(GalleryPermission::Granted);
    }
    void SaveImage(const std::filesystem::path& file, std::string_view album, std::string_view fileName, SaveCallback done) override
    {
        // A refused save is not recorded and its callback is dropped, so the exception is the only
        // sign the caller gets.
        if (Refuse) {
            throw std::runtime_error("The gallery is not available.");
        }
        // The names are copied into strings, since a view need not stay valid after the call.
        Saves.push_back({ file, std::string(album), std::string(fileName), std::move(done) });
    }

    bool Refuse { false };
    bool ThrowOnPermission { false };
    std::vector<Save> Saves;
};

// Holds the two arguments of OnScreenshotSaved; its equality lets a test compare the whole list of
// events at once.
struct Saved {
    bool Success { false };
    std::optional<std::string> Path;
    friend bool operator==(const Saved&, const Saved&) = default;
};

// Points the system's temporary folder elsewhere for the test's life.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::filesystem::path& path)
    {
        if (const char* previous = std::getenv("TMPDIR")) {
            // Copied before setenv runs, which may invalidate the text that getenv returned.
            _previous = previous;
        }
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    // No stored value means that the variable was not set, so it is removed again rather than set
    // to an empty text.
    ~ScopedTmpdir() { _previous ? ::setenv("TMPDIR", _previous->c_str(), 1) : ::unsetenv("TMPDIR"); }
    // A copy would restore the variable a second time, at the wrong moment.
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

private:
    std::optional<std::string> _previous;
};

class TakeSnapTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // These installs change state of the whole process. Each previous value is kept so that
        // TearDown can put it back for the next test.
        _previousWorkers = WorkerPool::Install(workers);
        // The fixed time supplies the digits 20240131T154502 in FileName.
        _previousNow = LocalTime::SetNowSource([] { return LocalTime { 2024, 1, 31, 15, 45, 2, 0 }; });
        Folders::SetTemporaryCachePath(folder.Path() / "cache");
        gallery->SetPermission(GalleryPermission::Granted);
        _previousGallery = Gallery::Install(gallery);
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->IsMain = true;
        camera->Renderer = renderer;
        MakeSnap();
    }
    void TearDown() override
    {
        // The snap goes first, while the loop, workers and gallery it was made with are still in
        // place.
        snap.reset();
        // A test that ended early at an ASSERT may have left this switch on, and it would fail the
        // read-backs of later tests.
        GpuReadback::SetFailRequests(false);
        LoopFixture::TearDown();
        Gallery::Install(_previousGallery);
        LocalTime::SetNowSource(_previousNow);
        WorkerPool::Install(_previousWorkers);
        Folders::SetTemporaryCachePath({});
    }

    void MakeSnap()
    {
        // Replaces the current snap but keeps events and the log, so a test that makes several
        // snaps sees the results of all of them unless it clears them.
        snap = TakeSnap::Create();
        snap->OnScreenshotSaved.Subscribe([this](bool success, const std::optional<std::string>& path) {
            events.push_back({ success, path });
            // A copy of the log at this moment, which lets a test check that a line was written
            // before the event and not after it.
            logAtEvents.push_back(log.Texts());
        });
    }
    // Init, answered by the installed gallery.
    std::optional<bool> Init()
    {
        auto task = snap->Init();
        Frames(1);
        // Empty when the task has not succeeded after one frame, so a request that failed or still
        // waits differs from an answer of false.
        return task.IsSucceeded() ? std::optional<bool>(task.Result()) : std::nullopt;
    }
    // Frames, each followed by the worker jobs it started.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            StepAfter(0.016);
            // Runs the jobs on the test's thread once the frame has ended, so a job and the frame
            // that queued it never overlap.
            workers->RunAll();
        }
    }
    void FramesUntil(const std::function<bool()>& done)
    {
        // The limit turns something that never happens into a failure instead of an endless loop.
        for (int i = 0; i < 20 && !done(); ++i) {
            Frames(1);
        }
        // An ASSERT in a helper leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(done()) << "did not happen within 20 frames";
    }
    std::shared_ptr<HeldGallery> HoldSaves()
    {
        auto held = std::make_shared<HeldGallery>();
        // Needs no undoing in the test, because TearDown reinstates the earlier gallery whatever
        // is installed by then.
        Gallery::Install(held);
        return held;
    }
    std::vector<std::filesystem::path> TemporaryFiles() const
    {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        // With the error code a folder that does not exist yet gives an empty range instead of an
        // exception, and so counts as holding no files.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "cache", error)) {
            files.push_back(entry.path());
        }
        return files;
    }
    static std::array<std::uint8_t, 4> PixelAt(const PngCodec::Image& image, int x, int y)
    {
        // Reads four bytes, so the image must have four channels. At width 1080 the pixel (540,
        // 100) starts at (100 * 1080 + 540) * 4 = 434160.
        const auto at = static_cast<std::size_t>((y * image.Width + x) * image.Channels);
        return { image.Pixels[at], image.Pixels[at + 1], image.Pixels[at + 2], image.Pixels[at + 3] };
    }
    static PngCodec::Image Decode(const std::filesystem::path& file)
    {
        auto image = PngCodec::Decode(FileSystem::ReadAllBytes(file));
        if (!image) {
            throw std::runtime_error("not a PNG: " + file.string());
        }
        return *image;
    }
    void Fill(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        renderer->FillRed = r;
        renderer->FillGreen = g;
        renderer->FillBlue = b;
    }

    static constexpr const char* FileName = "KelvarraQX_20240131T154502.png";

    // Declared first and so destroyed last: it still captures while the other members are being
    // destroyed.
    Testing::LogCapture log;
    TemporaryFolder folder;
    std::shared_ptr<ManualWorkerExecutor> workers { std::make_shared<ManualWorkerExecutor>() };
    // Its initialiser uses folder, which therefore has to be declared above it.
    std::shared_ptr<FolderGallery> gallery { std::make_shared<FolderGallery>(folder.Path() / "gallery") };
    std::shared_ptr<ARViewRenderer> renderer { std::make_shared<ARViewRenderer>() };
    std::shared_ptr<Camera> camera;
    std::shared_ptr<TakeSnap> snap;
    std::vector<Saved> events;
    std::vector<std::vector<std::string>> logAtEvents;

private:
    std::shared_ptr<IWorkerExecutor> _previousWorkers;
    LocalTime::NowSource _previousNow;
    std::shared_ptr<IGallery> _previousGallery;
};

TEST_F(TakeSnapTest, SavesTheCameraViewUprightAsA1080x2340PngNamedFromTheClock)
{
    // The camera sees red above and blue below.
    auto picture = Texture2D::Create(1, 2, TextureFormat::RGB24);
    // One red pixel and then one blue, three bytes each. Any flip on the way to the file would
    // swap the colours checked below.
    const std::uint8_t rgb[] = { 255, 0, 0, 0, 0, 255 };
    ASSERT_TRUE(picture->LoadRawData(rgb));
    renderer->ImageProvider = [picture] { return picture; };
    ASSERT_EQ(Init(), true);

    snap->TakeScreenshot();
    FramesUntil([&] { return !events.empty(); });

    const auto saved = folder.Path() / "gallery" / "KelvarraQX" / FileName;
    EXPECT_EQ(events, (std::vector<Saved> { { true, saved.string() } }));
    const std::string resultLine = "Media save result: True " + saved.string();
    ASSERT_EQ(logAtEvents.size(), 1u);
    // Comparing the full list also shows that nothing else was logged up to the event.
    EXPECT_EQ(logAtEvents[0], (std::vector<std::string> { resultLine })) << "logged before the event is raised";
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Info);

    const PngCodec::Image image = Decode(saved);
    EXPECT_EQ(image.Width, 1080);
    EXPECT_EQ(image.Height, 2340);
    // This pixel and the next one checked lie 100 rows from the top and from the bottom of 2340
    // rows, well away from the change of colour in the middle.
    EXPECT_EQ(PixelAt(image, 540, 100), (std::array<std::uint8_t, 4> { 255, 0, 0, 255 }));
    EXPECT_EQ(PixelAt(image, 540, 2240), (std::array<std::uint8_t, 4> { 0, 0, 255, 255 }));

    EXPECT_TRUE(TemporaryFiles().empty()) << "the temporary file is removed";
    // The capture's render texture must be back in the pool, or each screenshot would keep one.
    EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);
    // Further frames must not raise the event a second time.
    Frames(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TakeSnapTest, WithoutAGrantedPermissionNothingStarts)
{
    struct Case {
        const char* Name;
        // Given one after another to the same snap, with an Init for each.
        std::vector<GalleryPermission> Answers;
    };
    const Case cases[] {
        { "before any answer", {} },
        { "denied", { GalleryPermission::Denied } },
        { "ask later", { GalleryPermission::ShouldAsk } },
        { "granted, then denied: the later answer counts", { GalleryPermission::Granted, GalleryPermission::Denied } },
    };
    for (const Case& c : cases) {
        // A new snap for each case, so that no answer from the case before carries over.
        MakeSnap();
        for (const GalleryPermission answer : c.Answers) {
            gallery->SetPermission(answer);
            EXPECT_EQ(Init(), answer == GalleryPermission::Granted) << c.Name;
        }
        // Drops whatever the requests logged, so the single line expected below can only come from
        // the click.
        log.Clear();
        snap->TakeScreenshot();
        Frames(4);
        ASSERT_EQ(log.Lines().size(), 1u) << c.Name;
        EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].Text, "Screenshot permission denied.");
        EXPECT_TRUE(events.empty()) << c.Name;
        // The refusal comes before any work: no job is queued and no file is written.
        EXPECT_EQ(workers->PendingCount(), 0u);
        EXPECT_TRUE(TemporaryFiles().empty());
    }
    // A click while the answer is still on its way is refused as well.
    MakeSnap();
    gallery->SetPermission(GalleryPermission::Granted);
    log.Clear();
    auto init = snap->Init();
    snap->TakeScreenshot();
    EXPECT_TRUE(log.Contains("Screenshot permission denied."));
    Frames(1);
    // The refused click does not disturb the request, which still ends with the grant.
    EXPECT_TRUE(init.IsSucceeded() && init.Result());
}

TEST_F(TakeSnapTest, AClickDuringACaptureIsRefusedAndTheNextAfterTheSaveRequestStarts)
{
    const auto held = HoldSaves();
    ASSERT_EQ(Init(), true);
    snap->TakeScreenshot();
    // No frame runs between the two clicks, so the first capture is certain to be unfinished.
    snap->TakeScreenshot();
    EXPECT_EQ(log.Count("Screenshot already in progress."), 1);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Warning);

    FramesUntil([&] { return held->Saves.size() == 1; });
    // The gallery has not answered yet, but the capture has ended.
    log.Clear();
    snap->TakeScreenshot();
    EXPECT_FALSE(log.Contains("Screenshot already in progress."));
    FramesUntil([&] { return held->Saves.size() == 2; });
    // Neither save has been answered, and the event waits for the answer.
    EXPECT_TRUE(events.empty());
}

TEST_F(TakeSnapTest, TwoScreenshotsInOneSecondKeepTheirOwnTemporaryFiles)
{
    const auto held = HoldSaves();
    ASSERT_EQ(Init(), true);
    // Each capture gets its own colour, red for the first and green for the second, so the files
    // show which capture they came from.
    Fill(200, 0, 0);
    snap->TakeScreenshot();
    FramesUntil([&] { return held->Saves.size() == 1; });
    Fill(0, 200, 0);
    snap->TakeScreenshot();
    FramesUntil([&] { return held->Saves.size() == 2; });

    // References into the vector are valid here only because no further save is added while they
    // are in use.
    const HeldGallery::Save& first = held->Saves[0];
    const HeldGallery::Save& second = held->Saves[1];
    EXPECT_EQ(first.FileName, FileName);
    EXPECT_EQ(second.FileName, FileName) << "the album name stays the clock's";
    EXPECT_EQ(first.Album, "KelvarraQX");
    EXPECT_NE(first.File, second.File);
    EXPECT_EQ(PixelAt(Decode(first.File), 10, 10)[0], 200) << "the second capture did not overwrite the first one's file";
    EXPECT_EQ(PixelAt(Decode(second.File), 10, 10)[1], 200);

    // The saves are answered one at a time, with checks in between, to show that each answer
    // deletes its own file and no other.
    first.Done(true, "gallery/first.png");
    EXPECT_FALSE(std::filesystem::exists(first.File));
    EXPECT_TRUE(std::filesystem::exists(second.File)) << "the first save's end keeps the file the second still needs";
    second.Done(true, "gallery/second.png");
    EXPECT_FALSE(std::filesystem::exists(second.File));
    EXPECT_EQ(events, (std::vector<Saved> { { true, "gallery/first.png" }, { true, "gallery/second.png" } }));
}

TEST_F(TakeSnapTest, TwoScreenshotsInOneSecondBothReachTheAlbum)
{
    ASSERT_EQ(Init(), true);
    Fill(200, 0, 0);
    snap->TakeScreenshot();
    FramesUntil([&] { return events.size() == 1; });
    Fill(0, 200, 0);
    snap->TakeScreenshot();
    FramesUntil([&] { return events.size() == 2; });
    const auto album = folder.Path() / "gallery" / "KelvarraQX";
    ASSERT_TRUE(events[0].Success && events[1].Success);
    EXPECT_EQ(events[0].Path, (album / FileName).string());
    // Both ask for the same FileName, so the second has to be stored under another name for the
    // first picture to survive.
    EXPECT_NE(events[1].Path, events[0].Path);
    EXPECT_EQ(PixelAt(Decode(*events[0].Path), 10, 10)[0], 200);
    EXPECT_EQ(PixelAt(Decode(*events[1].Path), 10, 10)[1], 200);
}

TEST_F(TakeSnapTest, AReadBackErrorIsReportedOnceAndTheNextClickStartsANewCapture)
{
    ASSERT_EQ(Init(), true);
    GpuReadback::SetFailRequests(true);
    snap->TakeScreenshot();
    Frames(4);
    // One event after four frames: the failure is neither lost nor reported again in a later
    // frame.
    EXPECT_EQ(events, (std::vector<Saved> { { false, std::nullopt } }));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].Text, "GPU readback failed.");
    EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);
    EXPECT_TRUE(TemporaryFiles().empty());

    GpuReadback::SetFailRequests(false);
    snap->TakeScreenshot();
    FramesUntil([&] { return events.size() == 2; });
    EXPECT_TRUE(events[1].Success);
}

TEST_F(TakeSnapTest, ACaptureThatFailsBeforeTheReadBackReturnsItsTarget)
{
    ASSERT_EQ(Init(), true);
    // Takes effect at once, so the clicks below find no main camera although no frame has run.
    camera->Holder()->DestroyImmediate();
    snap->TakeScreenshot();
    snap->TakeScreenshot();
    // No frame is stepped before this check, so both failures were reported inside TakeScreenshot
    // itself. The second click getting the same error, not the "in progress" warning, shows that
    // the first had already released the busy state.
    EXPECT_EQ(events, (std::vector<Saved> { { false, std::nullopt }, { false, std::nullopt } }));
    EXPECT_EQ(log.Count("There is no main camera to render."), 2);
    EXPECT_EQ(log.Count("Screenshot already in progress."), 0);
    EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);
}

TEST_F(TakeSnapTest, AFailedWriteOfTheTemporaryFileIsReportedWithTheWorkersError)
{
    ASSERT_EQ(Init(), true);
    // The temporary folder is a file, so nothing can be written below it.
    TemporaryFolder::Write(folder.Path() / "not-a-folder", "");
    Folders::SetTemporaryCachePath(folder.Path() / "not-a-folder");
    snap->TakeScreenshot();
    Frames(4);
    EXPECT_EQ(events, (std::vector<Saved> { { false, std::nullopt } }));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, LogLevel::Error);
    // Only the file name is looked for, because the rest of the message depends on the system.
    EXPECT_NE(log.Lines()[0].Text.find(FileName), std::string::npos) << log.Lines()[0].Text;
    // The gallery's folder was never made, so the failed write did not lead to a save.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gallery"));
}

TEST_F(TakeSnapTest, ASaveTheGalleryRefusesIsReportedAndItsTemporaryFileDeleted)
{
    const auto held = HoldSaves();
    held->Refuse = true;
    ASSERT_EQ(Init(), true);
    snap->TakeScreenshot();
    FramesUntil([&] { return !events.empty(); });
    EXPECT_EQ(events, (std::vector<Saved> { { false, std::nullopt } }));
    EXPECT_TRUE(log.Contains("The gallery is not available."));
    // With no callback to come from a gallery that threw, the deletion has to happen on the
    // failure path.
    EXPECT_TRUE(TemporaryFiles().empty()) << "the gallery did not take it";
}

TEST_F(TakeSnapTest, AHandlerOfTheEventThatThrowsIsLoggedAndTheNextClickStartsACapture)
{
    ASSERT_EQ(Init(), true);
    // The recorder from MakeSnap stays subscribed beside this handler, so events still shows each
    // result.
    snap->OnScreenshotSaved.Subscribe([](bool, const std::optional<std::string>&) { throw std::runtime_error("The toast broke."); });
    struct Case {
        const char* Name;
        bool ReadBackFails;
        Saved Expected;
    };
    // The event is raised from two places, after a failed capture and in the gallery's answer, and
    // a throwing handler must be contained in both.
    const Case cases[] = {
        { "a failed capture", true, { false, std::nullopt } },
        { "the gallery's completion", false, { true, (folder.Path() / "gallery" / "KelvarraQX" / FileName).string() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GpuReadback::SetFailRequests(c.ReadBackFails);
        events.clear();
        log.Clear();
        snap->TakeScreenshot();
        FramesUntil([&] { return !events.empty(); });
        Frames(2);
        EXPECT_EQ(events, std::vector<Saved> { c.Expected });
        EXPECT_EQ(log.Count("[TakeSnap] A handler of OnScreenshotSaved threw: "), 1);
        EXPECT_TRUE(log.Contains("The toast broke."));

        GpuReadback::SetFailRequests(false);
        log.Clear();
        // A second click right after the throw shows that the busy state was cleared; its own
        // event is the second one awaited below.
        snap->TakeScreenshot();
        EXPECT_FALSE(log.Contains("Screenshot already in progress."));
        FramesUntil([&] { return events.size() == 2; });
        // Empties the album, so the picture of the next case can get the plain FileName that its
        // expected path names.
        std::filesystem::remove_all(folder.Path() / "gallery");
    }
}

TEST_F(TakeSnapTest, APermissionRequestThatThrowsLeavesTheEarlierAnswer)
{
    const auto held = HoldSaves();
    ASSERT_EQ(Init(), true);
    // Set only after the first Init has been granted, so there is an earlier answer to keep.
    held->ThrowOnPermission = true;
    auto task = snap->Init();
    Frames(1);
    // The exception travels in the task: Init itself does not throw, and the message reaches
    // whoever looks at the task.
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(task.FailureMessage(), "The permission service is gone.");

    log.Clear();
    snap->TakeScreenshot();
    EXPECT_FALSE(log.Contains("Screenshot permission denied.")) << "still granted";
    FramesUntil([&] { return held->Saves.size() == 1; });
}

// Another local user can make the fixed folder <temp>/kelvarra first and plant symlinks named like
// the coming files; the app's own folder is made fresh and private, and nothing is ever opened
// through a link.
TEST_F(TakeSnapTest, TemporaryFilesGoIntoAPrivateFolderAndNeverThroughALink)
{
    const auto victim = folder.Path() / "victim.txt";
    TemporaryFolder::Write(victim, "precious");
    const auto plant = [&](const std::filesystem::path& where) {
        std::filesystem::create_directories(where);
        // Temporary files carry a number in front of the name, so the first 64 numbers are taken
        // to cover whichever comes next.
        for (int n = 1; n <= 64; ++n) {
            std::filesystem::create_symlink(victim, where / fmt::format("{}-{}", n, FileName));
        }
    };
    const auto systemTemp = folder.Path() / "tmp";
    plant(systemTemp / "kelvarra");
    const ScopedTmpdir tmpdir(systemTemp);
    // TMPDIR has to be changed before this line: the empty path drops the fixture's override, and
    // the folder asked for next is placed under the system's temporary folder.
    Folders::SetTemporaryCachePath({});
    const auto temporary = Folders::TemporaryCachePath();

    EXPECT_EQ(temporary.parent_path(), systemTemp);
    EXPECT_TRUE(temporary.filename().string().starts_with("kelvarra-")) << temporary;
    struct stat status {};
    // lstat does not follow links, so a link to a folder would fail the check for a directory.
    ASSERT_EQ(::lstat(temporary.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask keeps the set-id and sticky bits as well, so the mode must be exactly 0700, access
    // for the owner alone.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_EQ(Folders::TemporaryCachePath(), temporary) << "one folder for the process";

    ASSERT_EQ(Init(), true);
    snap->TakeScreenshot();
    FramesUntil([&] { return !events.empty(); });
    EXPECT_TRUE(events[0].Success);
    EXPECT_EQ(TemporaryFolder::Read(victim), "precious");
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << "the temporary file is deleted";

    // Even inside its own folder a name that is taken is not written through.
    plant(temporary);
    log.Clear();
    snap->TakeScreenshot();
    FramesUntil([&] { return events.size() == 2; });
    // With every likely name taken, the capture has to fail. Success would mean that a link had
    // been followed or replaced.
    EXPECT_EQ(events[1], (Saved { false, std::nullopt }));
    // The system's text for creating a file whose name already exists.
    EXPECT_TRUE(log.Contains("File exists")) << (log.Lines().empty() ? "" : log.Lines()[0].Text);
    EXPECT_EQ(TemporaryFolder::Read(victim), "precious");
}

TEST_F(TakeSnapTest, AGalleryFailureIsReportedWithWhatTheGalleryGaveAndTheFileIsDeleted)
{
    const auto held = HoldSaves();
    ASSERT_EQ(Init(), true);
    struct Case {
        std::optional<std::string> Path;
        const char* Line;
    };
    // Without a path the line still ends in the space after False.
    const Case cases[] { { "gallery/shot.png", "Media save result: False gallery/shot.png" }, { std::nullopt, "Media save result: False " } };
    for (const Case& c : cases) {
        // Emptied so that index 0 below is the save of this case.
        held->Saves.clear();
        events.clear();
        log.Clear();
        snap->TakeScreenshot();
        FramesUntil([&] { return held->Saves.size() == 1; });
        held->Saves[0].Done(false, c.Path);
        EXPECT_EQ(events, (std::vector<Saved> { { false, c.Path } }));
        EXPECT_EQ(log.Texts(), (std::vector<std::string> { c.Line }));
        EXPECT_FALSE(std::filesystem::exists(held->Saves[0].File));
    }
}

TEST_F(TakeSnapTest, ACaptureWhoseOwnerIsGoneDoesNothingMore)
{
    const auto held = HoldSaves();
    ASSERT_EQ(Init(), true);

    // Gone before the read-back completes.
    snap->TakeScreenshot();
    snap.reset();
    Frames(4);
    // The read-back of a snap that is gone queues no encoding job, yet its render texture still
    // returns to the pool.
    EXPECT_EQ(workers->PendingCount(), 0u);
    EXPECT_TRUE(held->Saves.empty());
    EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);

    // Gone while the file is being written.
    MakeSnap();
    ASSERT_EQ(Init(), true);
    snap->TakeScreenshot();
    // A bare step and not Frames, which would run the job too: the job has to be queued but not
    // yet run when the snap goes.
    StepAfter(0.016);
    ASSERT_EQ(workers->PendingCount(), 1u);
    snap.reset();
    // Now the waiting job runs without an owner. It must leave no file behind and ask for no save.
    Frames(4);
    EXPECT_TRUE(held->Saves.empty());
    EXPECT_TRUE(TemporaryFiles().empty()) << "the file written for it is deleted";

    // Gone before the gallery answers: the answer still cleans up.
    MakeSnap();
    ASSERT_EQ(Init(), true);
    snap->TakeScreenshot();
    FramesUntil([&] { return held->Saves.size() == 1; });
    snap.reset();
    // The callback was stored by the gallery and outlives the snap, so it has to work without it.
    held->Saves[0].Done(true, "gallery/shot.png");
    EXPECT_FALSE(std::filesystem::exists(held->Saves[0].File));
    // The log is not cleared anywhere in this test, so the single line also shows that the two
    // abandoned captures logged nothing.
    EXPECT_EQ(log.Texts(), (std::vector<std::string> { "Media save result: True gallery/shot.png" }));
    EXPECT_TRUE(events.empty());
}

} // namespace
