/*
 * Checks that pixels asked back from a render texture arrive through a callback in a later frame,
 * as they were at the time of asking. The fixture's request helper records the frame, the error
 * flag and a copy of the data for each completion. Failure is switched on by a static setting that
 * is read when a request is made, not when it completes.
 */
#include "Platform/Core/MainThread.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/GpuReadback.h"
#include "Platform/Media/GpuReadbackRequest.h"
#include "Platform/Media/RenderTexture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Platform;

class GpuReadbackTest : public Testing::LoopFixture {
protected:
    void TearDown() override
    {
        // The setting is static and would make the requests of later tests fail too.
        GpuReadback::SetFailRequests(false);
        LoopFixture::TearDown();
    }

    struct Result {
        int Frame { 0 };
        bool Error { false };
        std::vector<std::uint8_t> Data;
    };

    void Request(const std::shared_ptr<RenderTexture>& target)
    {
        GpuReadback::Request(target, [this](const GpuReadbackRequest& request) {
            // The data is copied within the callback, so the results do not depend on the request
            // afterwards.
            results.push_back({ Time::FrameCount(), request.HasError(), { request.Data().begin(), request.Data().end() } });
        });
    }

    std::vector<Result> results;
};

TEST_F(GpuReadbackTest, DeliversThePixelsAsTheyWereWhenAskedInALaterFrame)
{
    Steps(1);
    auto target = RenderTexture::Create(2, 1);
    target->Fill(1, 2, 3, 4);
    Request(target);
    // Overwriting the target after the request shows that the pixels were taken when asked: a late
    // read would deliver nines.
    target->Fill(9, 9, 9, 9);
    EXPECT_TRUE(results.empty());

    Steps(1);
    ASSERT_EQ(results.size(), 1u);
    // Asked after frame 1, delivered in frame 2.
    EXPECT_EQ(results[0].Frame, 2);
    EXPECT_FALSE(results[0].Error);
    EXPECT_EQ(results[0].Data, (std::vector<std::uint8_t> { 1, 2, 3, 4, 1, 2, 3, 4 }));
    Steps(2);
    EXPECT_EQ(results.size(), 1u) << "completes once";
}

TEST_F(GpuReadbackTest, ARequestMadeEarlyInAFrameStillWaitsForTheNextOne)
{
    auto target = RenderTexture::Create(1, 1);
    // Runs in the queue step of frame 1, before the frame-begin step.
    MainThread::Post([&] { Request(target); });
    Steps(1);
    // The request was made inside frame 1, ahead of the step that could complete it, and must
    // still wait for frame 2.
    EXPECT_TRUE(results.empty());
    Steps(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Frame, 2);
}

TEST_F(GpuReadbackTest, FailingRequestsCompleteWithAnErrorAndNoData)
{
    auto target = RenderTexture::Create(2, 2);
    GpuReadback::SetFailRequests(true);
    Request(target);
    // Both requests complete in the same frame, after the setting is off again, yet only the first
    // one fails.
    GpuReadback::SetFailRequests(false);
    Request(target);
    Steps(1);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Error);
    EXPECT_TRUE(results[0].Data.empty());
    EXPECT_FALSE(results[1].Error) << "in the order they were made";
    // 2 x 2 pixels of four bytes each.
    EXPECT_EQ(results[1].Data.size(), 16u);
}

TEST_F(GpuReadbackTest, AThrowingCallbackIsLoggedAndOthersStillComplete)
{
    Testing::LogCapture log;
    auto target = RenderTexture::Create(1, 1);
    // This request is made first, so its exception comes before the other callback has had its
    // turn.
    GpuReadback::Request(target, [](const GpuReadbackRequest&) { throw std::runtime_error("boom"); });
    Request(target);
    Steps(1);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_THROW(GpuReadback::Request(nullptr, [](const GpuReadbackRequest&) { }), std::invalid_argument);
}

} // namespace
