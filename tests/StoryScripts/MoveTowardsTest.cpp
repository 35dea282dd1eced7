/*
 * Drives a MoveTowards component with chosen frame times and checks the mover's position and the
 * animator's "Moving" flag. Each test adds the component, spends one frame that only takes the
 * start position, then steps through the movement. Positions and times are picked so that the
 * expected points are exact in floating point, which is why plain equality is enough.
 */
#include "StoryScripts/OldMill/MoveTowards.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/Animator.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Platform::Animator;
using Platform::GameObject;
using Platform::Vec3;

class MoveTowardsTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        target = GameObject::Create("Target");
        target->SetLocalPosition({ 4, 2, -2 });
        mover = GameObject::Create("Wheel");
        mover->SetLocalPosition({ 0, 0, 2 });
    }

    std::shared_ptr<GameObject> target;
    std::shared_ptr<GameObject> mover;
};

TEST_F(MoveTowardsTest, ReachesTheTargetAfterItsDurationThenStaysThereNotMoving)
{
    auto animator = mover->AddComponent<Animator>();
    animator->SetBool("Moving", true);
    mover->AddComponent<MoveTowards>(2.0f, target);
    Steps(1); // the first frame takes the start position; it has no duration

    // Two frames of 0.5 are 1 of 2 seconds, a share of 0.5: x from 0 to 4 gives 2, y from 0 to 2
    // gives 1, z from 2 to -2 gives 0.
    Steps(2, 0.5);
    EXPECT_EQ(mover->LocalPosition(), (Vec3 { 2, 1, 0 })) << "halfway after one second";
    EXPECT_TRUE(animator->GetBool("Moving"));

    Steps(1, 0.5);
    EXPECT_TRUE(animator->GetBool("Moving"));
    Steps(1, 0.5);
    EXPECT_EQ(mover->LocalPosition(), target->LocalPosition());
    EXPECT_FALSE(animator->GetBool("Moving"));

    // Still following: the end is held at whatever the target's position is now.
    target->SetLocalPosition({ 1, 1, 1 });
    // Set again by hand, so that the false below shows the flag being cleared after the end as
    // well, not just on arrival.
    animator->SetBool("Moving", true);
    Steps(3, 0.5);
    EXPECT_EQ(mover->LocalPosition(), (Vec3 { 1, 1, 1 }));
    EXPECT_FALSE(animator->GetBool("Moving"));
}

// The end is judged in double precision: 0.9999f widened is 0.99989998..., still short of it.
TEST_F(MoveTowardsTest, MovingEndsAtTheFirstFrameWhoseShareOfTheTimeIsAtLeast0Point9999)
{
    struct Case {
        const char* Name;
        float Elapsed; // of a 1 second movement
        bool Moving;
    };
    // The next float up is about 0.99990004, so one float step separates the two cases.
    const Case cases[] = {
        { "just below", 0.9999f, true },
        { "just above", std::nextafter(0.9999f, 1.0f), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto wheel = GameObject::Create("Wheel");
        auto animator = wheel->AddComponent<Animator>();
        animator->SetBool("Moving", true);
        wheel->AddComponent<MoveTowards>(1.0f, target);
        Steps(1);
        StepAfter(static_cast<double>(c.Elapsed));
        EXPECT_EQ(animator->GetBool("Moving"), c.Moving);
        // Removed so that it takes no part in the next case's frames.
        wheel->Destroy();
    }
}

TEST_F(MoveTowardsTest, FollowsAMovingTargetAndMovesWithoutAnAnimator)
{
    // No duration is given; a quarter of the way after 0.25 seconds means that it is 1 second.
    mover->AddComponent<MoveTowards>(target);
    Steps(1);
    StepAfter(0.25);
    EXPECT_EQ(mover->LocalPosition(), (Vec3 { 1, 0.5f, 1 }));
    target->SetLocalPosition({ 8, 0, 2 });
    StepAfter(0.25);
    // The share applies from the recorded start (0, 0, 2), not from the present position: half of
    // the way to (8, 0, 2) is (4, 0, 2).
    EXPECT_EQ(mover->LocalPosition(), (Vec3 { 4, 0, 2 })) << "halfway to where the target is now";
}

} // namespace
