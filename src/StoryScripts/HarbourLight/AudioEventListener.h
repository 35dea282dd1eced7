#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"

#include <memory>

namespace Platform {
class AudioSource;
}

// Watches an audio source; when its position jumps back (it played to its end and started again)
// it stops the source and raises OnAudioSourceFinished.
class AudioEventListener : public Platform::SceneObject {
public:
    // Its listeners are wired in the object template.
    Platform::Event<> OnAudioSourceFinished;

protected:
    friend class Platform::GameObject;
    // The watched source is set in the object template.
    explicit AudioEventListener(std::weak_ptr<Platform::AudioSource> audioSource);

    void OnFrame() override;

private:
    std::weak_ptr<Platform::AudioSource> _audioSource;
    // One less than the source's position at the last update.
    float _beforeSample { 0.0f };
};
