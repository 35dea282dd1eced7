/*
 * Checks that published image reports keep the set of tracked images up to date and reach
 * subscribers, and that disabling the tracking clears that set.
 */
#include "Platform/AR/MemoryARTrackedImageManager.h"

#include <gtest/gtest.h>

namespace {

using Platform::MemoryARTrackedImageManager;
using Platform::TrackedImage;
using Platform::TrackedImagesChangedEventArgs;

TEST(MemoryARTrackedImageManager, KeepsTrackablesInStepWithReports)
{
    MemoryARTrackedImageManager tracking;
    int reports = 0;
    tracking.OnTrackedImagesChanged.Subscribe([&](const TrackedImagesChangedEventArgs&) { ++reports; });
    auto image = std::make_shared<TrackedImage>();
    // The three lists stand for added, updated and removed images: the first raises the count to
    // 1, the second leaves it and the third brings it back to 0.
    EXPECT_TRUE(tracking.Publish({ { image }, {}, {} }));
    EXPECT_TRUE(tracking.Publish({ {}, { image }, {} }));
    EXPECT_EQ(tracking.TrackableCount(), 1);
    EXPECT_TRUE(tracking.Publish({ {}, {}, { image } }));
    EXPECT_EQ(tracking.TrackableCount(), 0);
    EXPECT_FALSE(image->Exists());
    EXPECT_EQ(reports, 3);
}

TEST(MemoryARTrackedImageManager, ADisabledTrackingReportsNothingAndForgetsItsImages)
{
    MemoryARTrackedImageManager tracking;
    auto image = std::make_shared<TrackedImage>();
    tracking.Publish({ { image }, {}, {} });
    tracking.SetEnabled(false);
    // Disabling ends the image itself, so a holder of the pointer can notice the loss without a
    // further report.
    EXPECT_FALSE(image->Exists());
    EXPECT_EQ(tracking.TrackableCount(), 0);
    EXPECT_FALSE(tracking.Publish({ { image }, {}, {} }));
    EXPECT_FALSE(tracking.IsSubsystemRunning());
}

} // namespace
