#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"

namespace Platform {

// A stand-in audio source: it plays nothing aloud, but its play position moves with the frame
// time, at the start of every frame, so that behaviours can follow it.
class AudioSource : public SceneObject {
public:
    // Length of the clip in samples; 0 means no clip, which never plays.
    int ClipSamples { 0 };
    // Samples a second.
    int Frequency { 44100 };
    // At the end the position wraps to the start instead of stopping.
    bool Loop { false };

    // Plays from the current position.
    void Play();
    // Stops and goes back to the start.
    void Stop();
    bool IsPlaying() const { return _playing; }

    // The play position in samples.
    int TimeSamples() const { return static_cast<int>(_position); }
    // Moves the play position; clamped to the clip.
    void SetTimeSamples(int samples);

protected:
    friend class Platform::GameObject;
    AudioSource() = default;
    AudioSource(int clipSamples, int frequency, bool loop) : ClipSamples(clipSamples), Frequency(frequency), Loop(loop) { }

    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Advance(double seconds);

    bool _playing { false };
    double _position { 0.0 };
    EventSubscription _frameBegin;
};

} // namespace Platform
