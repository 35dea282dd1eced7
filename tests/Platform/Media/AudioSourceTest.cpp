/*
 * Checks that an audio source moves its playing position by the frame time, and what ends or
 * prevents playing. Each test sets a rate and a clip length, plays, and then steps frames of a
 * chosen duration.
 */
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/AudioSource.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

class AudioSourceTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        source = GameObject::Create("Audio")->AddComponent<AudioSource>();
        // The first frame has no duration.
        Steps(1);
    }

    std::shared_ptr<AudioSource> source;
};

TEST_F(AudioSourceTest, PlaysWithTheFrameTimeAndStopsAtTheEnd)
{
    // At 100 samples a second the clip lasts exactly one second, so 0.25 s is 25 samples.
    source->Frequency = 100;
    source->ClipSamples = 100;
    source->Play();
    StepAfter(0.25);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 25);
    StepAfter(0.5);
    EXPECT_EQ(source->TimeSamples(), 75);
    // 75 + 50 = 125 runs past the 100 samples: the source stops and its position returns to 0.
    StepAfter(0.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ALoopingSourceWrapsToTheStart)
{
    source->Frequency = 100;
    source->ClipSamples = 100;
    source->Loop = true;
    source->Play();
    StepAfter(1.25);
    EXPECT_TRUE(source->IsPlaying());
    // 1.25 s is 125 samples, and 125 - 100 leaves 25 after the wrap.
    EXPECT_EQ(source->TimeSamples(), 25);
    source->Stop();
    StepAfter(0.5);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->TimeSamples(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipOrOnceDestroyedNothingPlays)
{
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->ClipSamples = 10;
    source->Play();
    source->Holder()->DestroyImmediate();
    EXPECT_FALSE(source->IsPlaying());
}

} // namespace
