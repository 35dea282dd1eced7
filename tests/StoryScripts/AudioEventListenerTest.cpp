/*
 * Plays or moves an AudioSource frame by frame and checks when the AudioEventListener beside it
 * reports the end. The listener judges by the sample position falling, and each report is seen
 * twice: as a count through OnAudioSourceFinished and as a line in the captured log. The clip is
 * 100 samples at 100 a second, so a step of 0.3 s moves it 30 samples.
 */
#include "StoryScripts/HarbourLight/AudioEventListener.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/AudioSource.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Platform::AudioSource;
using Platform::GameObject;

class AudioEventListenerTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        auto object = GameObject::Create("Harbour light");
        source = object->AddComponent<AudioSource>();
        source->Frequency = 100;
        source->ClipSamples = 100;
        listener = object->AddComponent<AudioEventListener>(source);
        listener->OnAudioSourceFinished.Subscribe([this] { ++finished; });
    }

    static constexpr const char* Line = "Do Something when Replaying Music!";
    Testing::LogCapture log;
    std::shared_ptr<AudioSource> source;
    std::shared_ptr<AudioEventListener> listener;
    int finished { 0 };
};

TEST_F(AudioEventListenerTest, ALoopingSourceThatWrapsIsStoppedAndReportedOnce)
{
    source->Loop = true;
    source->Play();
    Steps(1);
    Steps(3, 0.3); // 30, 60, 90
    EXPECT_EQ(finished, 0);
    // 90 + 30 passes the end at 100 and wraps to 20. That fall is the report, and the listener
    // stops the source although Loop is set.
    StepAfter(0.3); // wraps to 20
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.Count(Line), 1);
    EXPECT_FALSE(source->IsPlaying());

    Steps(5, 0.3);
    EXPECT_EQ(finished, 1) << "the stopped source raises nothing more";
    EXPECT_EQ(log.Count(Line), 1);
}

TEST_F(AudioEventListenerTest, OnlyAFallOfMoreThanOneSampleIsAJump)
{
    struct Step {
        int Position;
        int FinishedAfter;
    };
    // The listener trails the position by one: 49 after 50; then 49 equals it, 48 is below it.
    const Step steps[] { { 50, 0 }, { 50, 0 }, { 49, 0 }, { 49, 0 }, { 48, 1 }, { 60, 1 }, { 58, 2 } };
    Steps(1);
    // Reading 49 twice must leave the trailing mark at 49: lowered to 48, it would equal the next
    // position and no jump would count. After 60 the mark is 59, so 58 is the second jump.
    for (const Step& step : steps) {
        source->SetTimeSamples(step.Position);
        StepAfter(0.1);
        EXPECT_EQ(finished, step.FinishedAfter) << "at " << step.Position;
    }
    EXPECT_EQ(log.Count(Line), 2);
}

} // namespace
