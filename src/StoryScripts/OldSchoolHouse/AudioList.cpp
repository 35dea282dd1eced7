/*
 * Starts one routine on the first frame, which walks the list and checks once per frame whether
 * the current source has finished.
 */
#include "StoryScripts/OldSchoolHouse/AudioList.h"

#include "Platform/Media/AudioSource.h"

#include <utility>

AudioList::AudioList(std::vector<std::weak_ptr<Platform::AudioSource>> audioSources) : _audioSources(std::move(audioSources)) { }

void AudioList::OnFirstFrame()
{
    if (!_audioSources.empty()) {
        StartRoutine(Play());
    }
}

Platform::Routine AudioList::Play()
{
    for (const auto& entry : _audioSources) {
        // The strong reference lasts through the waits below, so the source object stays in memory
        // during its turn.
        const auto source = entry.lock();
        if (!source || source->IsDestroyed()) {
            continue;
        }
        source->Play();
        while (source->IsPlaying()) {
            co_await Platform::NextFrame {};
        }
    }
}
