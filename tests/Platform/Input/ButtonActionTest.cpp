/*
 * Checks in which frame a button action reports being performed and how long it counts as held. A
 * tap or press made between two frames belongs to the next frame stepped, while a release takes
 * effect at once.
 */
#include "Platform/Core/LoopFixture.h"
#include "Platform/Input/ButtonAction.h"

#include <vector>

namespace {

using Platform::ButtonAction;

class ButtonActionTest : public Testing::LoopFixture { };

TEST_F(ButtonActionTest, APerformanceBelongsToTheNextFrameOnly)
{
    ButtonAction tap("Spawn Object");
    Steps(1);
    tap.Perform();
    EXPECT_FALSE(tap.WasPerformedThisFrame()) << "the frame that has run saw no tap";
    Steps(1);
    EXPECT_TRUE(tap.WasPerformedThisFrame());
    // A tap is performed without ever being held; only Press sets the held state.
    EXPECT_FALSE(tap.IsPressed());
    Steps(1);
    EXPECT_FALSE(tap.WasPerformedThisFrame());
}

TEST_F(ButtonActionTest, APressIsHeldUntilReleasedAndPerformedInItsFirstFrame)
{
    ButtonAction touch("Touch 0 Hold");
    touch.Press();
    std::vector<bool> performed;
    for (int frame = 0; frame < 3; ++frame) {
        Steps(1);
        performed.push_back(touch.WasPerformedThisFrame());
        EXPECT_TRUE(touch.IsPressed());
    }
    // The press is performed in its first frame alone, although it was held in all three.
    EXPECT_EQ(performed, (std::vector<bool> { true, false, false }));
    touch.Release();
    EXPECT_FALSE(touch.IsPressed());
}

} // namespace
