#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/ThreadPoolExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/PackagedFileRequest.h"
#include "TemporaryFolder.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::PackagedFileRequest;
using Response = PackagedFileRequest::Response;

class PackagedFileRequests : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previous = Platform::WorkerPool::Install(Manual);
    }
    void TearDown() override
    {
        Platform::WorkerPool::Install(_previous);
        LoopFixture::TearDown();
    }

    Testing::TemporaryFolder Folder;
    std::shared_ptr<Platform::ManualWorkerExecutor> Manual { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previous;
};

TEST_F(PackagedFileRequests, AReadEndsWithTheWholeFileOrTheReasonItFailed)
{
    const std::string bytes { "tess\0data\xff", 10 };
    Testing::TemporaryFolder::Write(Folder.Path() / "eng.traineddata", bytes);
    Testing::TemporaryFolder::Write(Folder.Path() / "empty.traineddata", "");
    std::filesystem::create_directory(Folder.Path() / "folder.traineddata");
    struct Case {
        const char* Name;
        bool Succeeded;
        std::string Bytes;
    };
    for (const Case& c : { Case { "eng.traineddata", true, bytes }, Case { "empty.traineddata", true, "" },
             Case { "missing.traineddata", false, "" }, Case { "folder.traineddata", false, "" } }) {
        SCOPED_TRACE(c.Name);
        auto request = PackagedFileRequest::Read(Folder.Path() / c.Name);
        EXPECT_FALSE(request.IsCompleted()) << "the read is a worker job";
        Manual->RunAll();
        ASSERT_TRUE(request.IsSucceeded());
        const Response& response = request.Result();
        EXPECT_EQ(response.Succeeded, c.Succeeded);
        EXPECT_EQ(std::string(response.Bytes.begin(), response.Bytes.end()), c.Bytes);
        if (c.Succeeded) {
            EXPECT_EQ(response.Error, "");
        } else {
            EXPECT_FALSE(response.Error.empty());
        }
    }
}

TEST_F(PackagedFileRequests, OnThePoolTheReadEndsOnTheMainThread)
{
    Platform::WorkerPool::Install(std::make_shared<Platform::ThreadPoolExecutor>(1));
    Testing::TemporaryFolder::Write(Folder.Path() / "eng.traineddata", "model");
    std::thread::id endedOn;
    auto request = PackagedFileRequest::Read(Folder.Path() / "eng.traineddata");
    request.ContinueWith([&endedOn](const auto&) { endedOn = std::this_thread::get_id(); });
    // A bound only against a hang, not a timing.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!request.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Loop().Step();
    }
    ASSERT_TRUE(request.IsCompleted());
    EXPECT_EQ(endedOn, std::this_thread::get_id());
    EXPECT_TRUE(request.Result().Succeeded);
}

} // namespace
