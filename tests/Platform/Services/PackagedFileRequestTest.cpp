/*
 * Reads real files from a temporary folder through PackagedFileRequest::Read while the tests step
 * the frame loop by hand. A read within one chunk has ended by the time the call returns; a longer
 * one goes on from frame to frame and can be cut short by a loop reset. The fixture swaps the
 * process's worker executor for one that only queues, so teardown can tell that no read handed
 * work to another thread. Failed reads are looked for in the response, cancelled ones in the task.
 */
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/PackagedFileRequest.h"
#include "TemporaryFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Platform::PackagedFileRequest;
using Response = PackagedFileRequest::Response;
constexpr std::size_t Chunk = PackagedFileRequest::ChunkBytes;

// A worker executor that nobody runs: a read that took a worker would never end.
class PackagedFileRequests : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        // Install hands back the executor it displaced; TearDown must put that one back, or later
        // tests in the process would queue work that never runs.
        _previous = Platform::WorkerPool::Install(Workers);
    }
    void TearDown() override
    {
        // Nothing here runs queued work, so a job posted at any time during the test is still
        // counted now.
        EXPECT_EQ(Workers->PendingCount(), 0u) << "a read takes no worker";
        Platform::WorkerPool::Install(_previous);
        LoopFixture::TearDown();
    }

    static std::string Pattern(std::size_t size)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The multiplier alone repeats every 256 bytes, so chunks of a multiple of 256 bytes
            // could be swapped or read twice unnoticed. The second term shifts the sequence by one
            // every 977 bytes: byte 977 is 244, where the first term alone gives 243.
            bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
        }
        return bytes;
    }

    Testing::TemporaryFolder Folder;
    std::shared_ptr<Platform::ManualWorkerExecutor> Workers { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previous;
};

TEST_F(PackagedFileRequests, ASmallReadEndsWithTheWholeFileOrTheReasonItFailedNamingThePath)
{
    // The length is given because the string holds a null: built from the pointer alone it would
    // stop after "tess", 4 bytes instead of 10.
    const std::string bytes { "tess\0data\xff", 10 };
    Testing::TemporaryFolder::Write(Folder.Path() / "eng.traineddata", bytes);
    Testing::TemporaryFolder::Write(Folder.Path() / "empty.traineddata", "");
    std::filesystem::create_directory(Folder.Path() / "folder.traineddata");
    struct Case {
        const char* Name;
        bool Succeeded;
        std::string Bytes;
        const char* Reason;
    };
    for (const Case& c : { Case { "eng.traineddata", true, bytes, "" }, Case { "empty.traineddata", true, "", "" },
             Case { "missing.traineddata", false, "", "No such file or directory" }, Case { "folder.traineddata", false, "", "Is a directory" } }) {
        SCOPED_TRACE(c.Name);
        // A default id belongs to no thread, so the comparison below also fails if the
        // continuation never ran.
        std::thread::id endedOn;
        auto request = PackagedFileRequest::Read(Folder.Path() / c.Name);
        request.ContinueWith([&endedOn](const auto&) { endedOn = std::this_thread::get_id(); });
        // Within one chunk: read when asked.
        ASSERT_TRUE(request.IsSucceeded());
        EXPECT_EQ(endedOn, std::this_thread::get_id());
        const Response& response = request.Result();
        // A file that can't be read still ends the task as succeeded; the failure is told only in
        // the response, with no bytes.
        EXPECT_EQ(response.Succeeded, c.Succeeded);
        EXPECT_EQ(std::string(response.Bytes.begin(), response.Bytes.end()), c.Bytes);
        if (c.Succeeded) {
            EXPECT_EQ(response.Error, "");
        } else {
            EXPECT_THAT(response.Error, testing::HasSubstr(c.Reason));
            EXPECT_THAT(response.Error, testing::HasSubstr((Folder.Path() / c.Name).string()));
        }
    }
}

TEST_F(PackagedFileRequests, ALargeReadGoesOnAChunkAFrameAndEndsOnTheFrameItsSizeGives)
{
    struct Case {
        std::size_t Size;
        // The frame after the request in which the read ends: one chunk is read when asked, one
        // in each later frame, and the end of the file is seen in the frame that reads past it.
        int EndsInFrame;
    };
    // With Chunk + 1, frame 1 gets the single byte left and meets the end. With 2 * Chunk, frame 1
    // gets a full chunk, which doesn't show the end, so frame 2 has to read nothing to find it.
    // With half a chunk more, frame 2 gets that half and the end together.
    for (const Case& c : { Case { Chunk + 1, 1 }, Case { 2 * Chunk, 2 }, Case { 2 * Chunk + Chunk / 2, 2 } }) {
        SCOPED_TRACE(c.Size);
        const std::string bytes = Pattern(c.Size);
        Testing::TemporaryFolder::Write(Folder.Path() / "model", bytes);
        const auto request = std::make_shared<Platform::AsyncTask<Response>>(PackagedFileRequest::Read(Folder.Path() / "model"));
        EXPECT_FALSE(request->IsCompleted());
        // For a read that ends in frame 1 this loop doesn't run, and the step after it is the
        // ending frame.
        for (int frame = 1; frame < c.EndsInFrame; ++frame) {
            StepAfter(0.0);
            EXPECT_FALSE(request->IsCompleted()) << "frame " << frame;
        }
        StepAfter(0.0);
        ASSERT_TRUE(request->IsCompleted());
        const Response& response = request->Result();
        ASSERT_TRUE(response.Succeeded) << response.Error;
        EXPECT_TRUE(std::string(response.Bytes.begin(), response.Bytes.end()) == bytes);
    }
}

TEST_F(PackagedFileRequests, AFrameLoopResetCancelsAReadInProgressAndLetsItsFileGo)
{
    // One chunk is read on asking and one in the frame stepped below, so the reset comes with a
    // third still unread.
    Testing::TemporaryFolder::Write(Folder.Path() / "model", Pattern(3 * Chunk));
    auto request = PackagedFileRequest::Read(Folder.Path() / "model");
    StepAfter(0.0);
    Loop().Reset();
    EXPECT_TRUE(request.IsCanceled()) << "whoever awaits it is not left waiting";
    // More frames than the rest of the read would need, so a read that outlived the reset would
    // show.
    Steps(3);
    // The file is no longer held open.
    std::filesystem::remove(Folder.Path() / "model");
    // Linux lets an open file be removed, so the removal alone proves nothing. A descriptor still
    // held would be listed here as a link to the old path marked as deleted, which still contains
    // "model".
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        EXPECT_THAT(std::filesystem::read_symlink(entry.path(), error).string(), testing::Not(testing::HasSubstr("model")));
    }
}

} // namespace
