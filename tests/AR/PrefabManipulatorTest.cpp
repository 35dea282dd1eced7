/*
 * Drives the touch manipulator with hand-set input actions and checks the scale and rotation it
 * writes to the held object. The fixture wires in the inputs and the object before the system is
 * enabled; the pinch helpers then set positions and holds and call the tick themselves, so a test
 * decides which ticks the manipulator sees. A pinch works on the change of distance from one tick
 * to the next, so the order of the helper calls matters. The loop is stepped just where
 * destruction at the end of a frame is checked.
 */
#include "AR/PrefabManipulatorSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/Quat.h"
#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"

#include <cmath>
#include <memory>

namespace {

using KelvarraAR::PrefabManipulatorSystem;
using Platform::GameObject;
using Platform::Quat;
using Platform::Vec2;
using Platform::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The manipulator holding a placed object of scale 1, with its seven touch inputs.
class PrefabManipulatorTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        Object = GameObject::Create("OldMillModel");
        Manipulator = GameObject::Create("AR Modes")->AddComponent<PrefabManipulatorSystem>();
        Manipulator->SetTouch0DragPositionReader(Touch0);
        Manipulator->SetTouch1DragPositionReader(Touch1);
        Manipulator->SetTouch0HoldReader(Hold0);
        Manipulator->SetTouch1HoldReader(Hold1);
        Manipulator->SetDragDeltaInputReader(Drag);
        Manipulator->SetInteractable(Object);
        Manipulator->EnableSystem();
    }

    // One frame with both fingers down, `distance` pixels apart.
    void Pinch(float distance)
    {
        Touch0->SetValue({ 100.0f, 500.0f });
        Touch1->SetValue({ 100.0f + distance, 500.0f });
        Hold0->Press();
        Hold1->Press();
        Manipulator->TickSystem();
    }
    void LiftFingers()
    {
        // The tick at the end lets the manipulator see the release. Without it the next Pinch
        // would continue the old one, and its first frame would scale by the difference to the
        // distance left over.
        Hold0->Release();
        Hold1->Release();
        Touch0->ClearValue();
        Touch1->ClearValue();
        Manipulator->TickSystem();
    }
    // A reference into the object's transform, so a test can set the starting scale through it as
    // well as read the result.
    Vec3& Scale() { return Object->Transform().LocalScale; }

    std::shared_ptr<GameObject> Object;
    std::shared_ptr<PrefabManipulatorSystem> Manipulator;
    std::shared_ptr<Platform::Vec2Action> Touch0 { std::make_shared<Platform::Vec2Action>("Touch 0 Position") };
    std::shared_ptr<Platform::Vec2Action> Touch1 { std::make_shared<Platform::Vec2Action>("Touch 1 Position") };
    std::shared_ptr<Platform::ButtonAction> Hold0 { std::make_shared<Platform::ButtonAction>("Touch 0 Hold") };
    std::shared_ptr<Platform::ButtonAction> Hold1 { std::make_shared<Platform::ButtonAction>("Touch 1 Hold") };
    std::shared_ptr<Platform::Vec2Action> Drag { std::make_shared<Platform::Vec2Action>("Drag Delta") };
};

TEST_F(PrefabManipulatorTest, APinchScalesByTheChangeOfFingerDistance)
{
    struct Case {
        float From;
        float To;
        float Sensitivity;
        float Factor;
    };
    // The factor is 1 + pixels * sensitivity / 5000: 200 to 210 at 50 gives 1 + 500 / 5000 = 1.1,
    // and 200 to 150 gives 0.5. 200 to 100 comes to 0 and 200 to 50 to -0.5, so there the scale
    // stays 1.
    const Case cases[] = {
        { 200.0f, 210.0f, 50.0f, 1.1f },
        { 200.0f, 200.0f, 50.0f, 1.0f },
        { 200.0f, 150.0f, 50.0f, 0.5f },
        { 200.0f, 210.0f, 100.0f, 1.2f },
        { 200.0f, 210.0f, 1.0f, 1.002f },
        // A factor of 0 or less is skipped.
        { 200.0f, 100.0f, 50.0f, 1.0f },
        { 200.0f, 50.0f, 50.0f, 1.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To << " at " << c.Sensitivity);
        Scale() = Vec3::One();
        Manipulator->ScaleSensitivity = c.Sensitivity;
        LiftFingers();
        Pinch(c.From);
        EXPECT_EQ(Scale(), Vec3::One()) << "the first frame of a pinch never scales";
        Pinch(c.To);
        ExpectNear(Scale(), Vec3::One() * c.Factor);
    }
}

TEST_F(PrefabManipulatorTest, ASkippedStepStillMovesTheDistanceOnAndAPinchResumesWithoutAJump)
{
    Pinch(200.0f);
    // At 0.01 per pixel the drop of 100 gives a factor of 0, yet 100 becomes the distance the next
    // tick compares with. 110 then gives 1.1; measured from 200 it would give 0.1.
    Pinch(100.0f);
    EXPECT_EQ(Scale(), Vec3::One());
    Pinch(110.0f);
    ExpectNear(Scale(), Vec3::One() * 1.1f);

    // Lifting one finger ends the pinch; putting it back far away starts a new one.
    Hold1->Release();
    // This tick sees a single finger and ends the pinch. Otherwise the jump from 110 to 400 would
    // ask for a factor of 3.9.
    Manipulator->TickSystem();
    Pinch(400.0f);
    ExpectNear(Scale(), Vec3::One() * 1.1f);
    Pinch(410.0f);
    ExpectNear(Scale(), Vec3::One() * 1.21f);
}

TEST_F(PrefabManipulatorTest, EveryScaleComponentStaysWithinTheLimitsOnItsOwn)
{
    Scale() = { 0.5f, 1.5f, 1.0f };
    Pinch(100.0f);
    // The factor 1.5 takes y to 2.25, which is cut to 2, while x and z grow in full.
    Pinch(150.0f);
    ExpectNear(Scale(), { 0.75f, 2.0f, 1.5f });
    Pinch(200.0f);
    ExpectNear(Scale(), { 1.125f, 2.0f, 2.0f });
    // A round halves the scale until the lower limit stops it. The largest components go from 2
    // through 1, 0.5, 0.25 and 0.125 to 0.1 in five rounds, so six bring all three there.
    for (int pinch = 0; pinch < 6; ++pinch) {
        LiftFingers();
        Pinch(200.0f);
        Pinch(150.0f);
    }
    ExpectNear(Scale(), Vec3::One() * 0.1f);

    // The scene's range.
    Manipulator->MinMaxScale = { 0.5f, 0.8f };
    // The last distance was 150, so this step takes 0.1 to 0.11, which the new lower limit lifts
    // to 0.5.
    Pinch(160.0f);
    ExpectNear(Scale(), Vec3::One() * 0.5f);
}

TEST_F(PrefabManipulatorTest, AHorizontalDragTurnsTheObjectAboutTheVertical)
{
    Object->Transform().LocalRotation = Quat::AngleAxis(30.0f, Vec3::Up());
    // 10 pixels turn by -8 degrees, from 30 to 22. The vertical 25 has no part in it.
    Drag->SetValue({ 10.0f, 25.0f });
    Manipulator->TickSystem();
    // -0.8 degrees per pixel: a drag to the right turns counter-clockwise as seen from above.
    const float radians = 22.0f * 0.017453292f;
    ExpectNear(Object->Transform().Forward(), { std::sin(radians), 0.0f, std::cos(radians) });
    ExpectNear(Object->Transform().Up(), Vec3::Up());

    Manipulator->RotateSensitivity = 100.0f;
    // At sensitivity 100 a pixel turns by -2 degrees, so -11 pixels add 22 to the 22 already
    // there.
    Drag->SetValue({ -11.0f, 0.0f });
    Manipulator->TickSystem();
    const float turned = 44.0f * 0.017453292f;
    ExpectNear(Object->Transform().Forward(), { std::sin(turned), 0.0f, std::cos(turned) });

    // With both fingers held a drag does not turn.
    const Quat before = Object->Transform().LocalRotation;
    // Drag has not been cleared, so a turn would show here.
    Pinch(100.0f);
    EXPECT_EQ(Object->Transform().LocalRotation, before);
}

TEST_F(PrefabManipulatorTest, DisablingDestroysTheObjectAtTheEndOfTheFrameAndForgetsIt)
{
    // The manipulator lets go of the object at once, but the destruction waits for the loop. The
    // fixture's own pointer keeps the object there to be asked.
    Manipulator->DisableSystem();
    EXPECT_EQ(Manipulator->Interactable(), nullptr);
    EXPECT_FALSE(Object->IsDestroyed());
    Steps(1);
    EXPECT_TRUE(Object->IsDestroyed());

    // An object destroyed by anything else is left alone.
    const auto other = GameObject::Create("Other");
    Manipulator->SetInteractable(other);
    other->DestroyImmediate();
    Drag->SetValue({ 10.0f, 0.0f });
    // The first pinch frame sets the distance; the second would double the scale if the destroyed
    // object were still handled.
    Pinch(100.0f);
    Pinch(200.0f);
    EXPECT_EQ(other->Transform().LocalScale, Vec3::One());
    EXPECT_EQ(other->Transform().LocalRotation, Quat::Identity());
    Manipulator->DisableSystem();
    EXPECT_EQ(Manipulator->Interactable(), nullptr);
}

} // namespace
