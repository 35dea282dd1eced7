/*
 * Drives SceneLoader through its static interface, with the frame loop stepped by hand. The
 * registered scenes are builders that store the objects they create in the fixture, so a test sees
 * from those pointers whether a scene was built and whether a later load destroyed it. The tests
 * follow an asynchronous load through its frames, its hold point and its activation, and check
 * that unknown names are refused.
 */
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Services/SceneLoader.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Platform::FrameLoop;
using Platform::GameObject;
using Platform::SceneLoader;

class SceneLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        FrameLoop::Instance().Reset();
        SceneLoader::Clear();
        // The builders capture the fixture, so TearDown has to clear them before it is destroyed.
        SceneLoader::Register("Loading", [this] {
            _loadingObject = GameObject::Create("LoadingObject");
            _survivor = GameObject::Create("Survivor");
            _survivor->KeepAcrossSceneLoads();
        });
        SceneLoader::Register("Main", [this] { _mainObject = GameObject::Create("MainObject"); });
        SceneLoader::SetFramesToLoad(3);
    }
    void TearDown() override
    {
        FrameLoop::Instance().Reset();
        SceneLoader::Clear();
    }

    std::shared_ptr<GameObject> _loadingObject;
    std::shared_ptr<GameObject> _survivor;
    std::shared_ptr<GameObject> _mainObject;
};

TEST_F(SceneLoaderTest, HeldLoadStopsAtTheHoldPointThenReplacesTheSceneKeepingSurvivors)
{
    ASSERT_TRUE(SceneLoader::LoadScene("Loading"));
    auto operation = SceneLoader::LoadSceneAsync("Main");
    ASSERT_TRUE(operation);
    operation->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        FrameLoop::Instance().Step();
        progress.push_back(operation->Progress());
    }
    // One of three frames gives 0.9 / 3 = 0.3. The third reaches 0.9, and the three after it
    // change nothing while activation is held.
    EXPECT_FLOAT_EQ(progress[0], 0.3f);
    EXPECT_EQ(progress[2], 0.9f);
    EXPECT_EQ(progress[5], 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FALSE(_mainObject);
    EXPECT_FALSE(_loadingObject->IsDestroyed());

    operation->SetAllowSceneActivation(true);
    // Allowing activation doesn't build the scene by itself; the next frame does, and destroys
    // what wasn't kept.
    FrameLoop::Instance().Step();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(SceneLoader::ActiveScene(), "Main");
    ASSERT_TRUE(_mainObject);
    EXPECT_TRUE(_loadingObject->IsDestroyed());
    EXPECT_FALSE(_survivor->IsDestroyed());
}

// The loading screen hands over once the progress reaches 0.9, so the hold point must be exactly
// that value whatever the number of frames (0.9 * n / n is one step below it for some n).
TEST_F(SceneLoaderTest, TheHoldPointIsExactly0_9ForAnyNumberOfFrames)
{
    for (int frames = 1; frames <= 12; ++frames) {
        SceneLoader::SetFramesToLoad(frames);
        // Each round is carried through to its activation, so no load is left pending when the
        // next frame count is set.
        auto operation = SceneLoader::LoadSceneAsync("Main");
        ASSERT_TRUE(operation);
        operation->SetAllowSceneActivation(false);
        float previous = 0.0f;
        for (int i = 0; i < frames; ++i) {
            FrameLoop::Instance().Step();
            EXPECT_GT(operation->Progress(), previous) << frames << " frames, frame " << i;
            previous = operation->Progress();
        }
        EXPECT_EQ(operation->Progress(), 0.9f) << frames << " frames";
        FrameLoop::Instance().Step();
        EXPECT_EQ(operation->Progress(), 0.9f) << frames << " frames, held";
        operation->SetAllowSceneActivation(true);
        FrameLoop::Instance().Step();
        EXPECT_TRUE(operation->IsDone());
    }
}

TEST_F(SceneLoaderTest, ALoadNobodyHoldsStillCompletes)
{
    SceneLoader::LoadSceneAsync("Main");
    // Three frames of loading and one to activate. The returned operation is dropped at once, so
    // the load can't depend on the caller keeping it.
    for (int i = 0; i < 4; ++i) {
        FrameLoop::Instance().Step();
    }
    EXPECT_TRUE(_mainObject);
}

TEST_F(SceneLoaderTest, UnknownSceneIsAnError)
{
    Testing::LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadSceneAsync("Nowhere"));
    EXPECT_FALSE(SceneLoader::LoadScene("Nowhere"));
    // One line from each of the two calls.
    EXPECT_EQ(log.Count("Scene 'Nowhere' cannot be loaded"), 2);
}

} // namespace
