/*
 * Polls the source's sample position each OnFrame and takes a drop below the remembered value as a
 * restart; a source that no longer exists is skipped.
 */
#include "StoryScripts/HarbourLight/AudioEventListener.h"

#include "Platform/Core/Log.h"
#include "Platform/Media/AudioSource.h"

#include <utility>

AudioEventListener::AudioEventListener(std::weak_ptr<Platform::AudioSource> audioSource) : _audioSource(std::move(audioSource)) { }

void AudioEventListener::OnFrame()
{
    const auto source = _audioSource.lock();
    if (!source) {
        return;
    }
    const auto sample = [&source] { return static_cast<float>(source->TimeSamples()); };
    if (_beforeSample < sample()) {
        _beforeSample = sample() - 1.0f;
    } else if (_beforeSample > sample()) {
        Platform::Log::Info("Do Something when Replaying Music!");
        source->Stop();
        OnAudioSourceFinished.Raise();
        // Read again, since stopping or a listener may have moved the position.
        _beforeSample = sample() - 1.0f;
    }
}
