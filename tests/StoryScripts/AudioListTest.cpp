/*
 * Runs an AudioList over sources of different lengths and checks that they play in turn, one at a
 * time, and that its routine then ends. The list holds its sources weakly, so the test keeps the
 * live ones in a vector and puts in one entry whose object is gone. Frames of 0.1 s are stepped by
 * hand, and the playing source is noted after each.
 */
#include "StoryScripts/OldSchoolHouse/AudioList.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Media/AudioSource.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Platform::AudioSource;
using Platform::GameObject;

class AudioListTest : public Testing::LoopFixture {
protected:
    std::shared_ptr<AudioSource> Source(int clipSamples)
    {
        auto source = GameObject::Create("Voice")->AddComponent<AudioSource>();
        source->Frequency = 100;
        // At 100 samples a second, 50 samples last 0.5 s, or five frames.
        source->ClipSamples = clipSamples;
        return source;
    }

    // Which source plays in each frame (-1 for none), over `frames` frames of 0.1 s.
    std::vector<int> PlayingPerFrame(const std::vector<std::shared_ptr<AudioSource>>& sources, int frames)
    {
        std::vector<int> playing;
        for (int frame = 0; frame < frames; ++frame) {
            StepAfter(0.1);
            int now = -1;
            for (std::size_t i = 0; i < sources.size(); ++i) {
                if (sources[i]->IsPlaying()) {
                    EXPECT_EQ(now, -1) << "two sources at once in frame " << frame;
                    now = static_cast<int>(i);
                }
            }
            playing.push_back(now);
        }
        return playing;
    }
};

TEST_F(AudioListTest, PlaysEachSourceToItsEndOneAfterAnotherThenStaysSilent)
{
    const std::vector sources { Source(50), Source(100), Source(25) };
    // This source is destroyed and its last reference here dropped before the list gets the entry.
    // The list must pass over it without a silent frame, or the counts below would shift.
    auto gone = GameObject::Create("Gone")->AddComponent<AudioSource>();
    gone->ClipSamples = 1000;
    std::weak_ptr<AudioSource> goneEntry = gone;
    gone->Holder()->DestroyImmediate();
    gone.reset();
    GameObject::Create("Story object")
        ->AddComponent<AudioList>(std::vector<std::weak_ptr<AudioSource>> { sources[0], goneEntry, sources[1], sources[2] });

    // The three sources take 5 + 10 + 3 = 18 frames, so 22 leaves four to show the silence after
    // them.
    const std::vector<int> playing = PlayingPerFrame(sources, 22);
    std::map<int, int> frames;
    for (int index : playing) {
        ++frames[index];
    }
    // 0.5 s, 1 s and 0.25 s (rounded up to whole 0.1 s frames), in order, each started in the
    // frame the previous one ended.
    EXPECT_EQ(frames, (std::map<int, int> { { -1, 4 }, { 0, 5 }, { 1, 10 }, { 2, 3 } }));
    // The counts alone would accept any order. The last four frames are left out because their -1
    // would break the rising sequence 0, 1, 2.
    EXPECT_TRUE(std::is_sorted(playing.begin(), playing.end() - 4));
    EXPECT_EQ(playing.back(), -1);
    // No routine may keep running once the list is played through.
    EXPECT_EQ(Loop().RunningRoutineCount(), 0u);
}

TEST_F(AudioListTest, AnEmptyListDoesNothing)
{
    GameObject::Create("Story object")->AddComponent<AudioList>();
    Steps(3, 0.1);
    EXPECT_EQ(Loop().RunningRoutineCount(), 0u);
}

} // namespace
