/*
 * Moves a play position by frame time through a frame-begin subscription that lasts from OnCreated
 * to OnDestroyed.
 */
#include "Platform/Media/AudioSource.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AudioSource::Play() { _playing = ClipSamples > 0 && !IsDestroyed(); }

void AudioSource::Stop()
{
    _playing = false;
    _position = 0.0;
}

// The inner max keeps the upper bound at 0 without a clip, since clamp needs low <= high.
void AudioSource::SetTimeSamples(int samples) { _position = std::clamp(samples, 0, std::max(ClipSamples - 1, 0)); }

void AudioSource::OnCreated()
{
    // The weak pointer keeps the subscription from holding the source alive.
    _frameBegin = FrameLoop::Instance().OnFrameBegin.Subscribe([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            static_cast<AudioSource&>(*self).Advance(Time::DeltaTime());
        }
    });
}

void AudioSource::OnDestroyed()
{
    _frameBegin.Unsubscribe();
    _playing = false;
}

void AudioSource::Advance(double seconds)
{
    if (!_playing) {
        return;
    }
    // Half a second at 44100 adds 22050; the double carries fractions of a sample between frames.
    _position += seconds * Frequency;
    if (_position < ClipSamples) {
        return;
    }
    if (Loop && ClipSamples > 0) {
        // Keeps the overshoot: position 1200 in a 1000-sample clip becomes 200.
        _position = std::fmod(_position, static_cast<double>(ClipSamples));
    } else {
        Stop();
    }
}

} // namespace Platform
