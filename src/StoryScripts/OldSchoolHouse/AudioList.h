#pragma once

#include "Platform/Core/Routine.h"
#include "Platform/Core/SceneObject.h"

#include <memory>
#include <vector>

namespace Platform {
class AudioSource;
}

// Plays its audio sources one after another, once, from its first frame.
class AudioList : public Platform::SceneObject {
protected:
    friend class Platform::GameObject;
    // The sources in the order they play, set in the object template; a source that is gone is skipped.
    explicit AudioList(std::vector<std::weak_ptr<Platform::AudioSource>> audioSources = {});

    void OnFirstFrame() override;

private:
    Platform::Routine Play();

    std::vector<std::weak_ptr<Platform::AudioSource>> _audioSources;
};
