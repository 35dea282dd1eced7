#pragma once

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/Vec3.h"

#include <memory>

namespace Platform {
class Animator;
}

// Moves its object from where it stands on its first frame to the target's local position over
// a fixed time, following a moving target, and then sets the animator's "Moving" to false.
class MoveTowards : public Platform::SceneObject {
protected:
    friend class Platform::GameObject;
    // The target, and the duration in seconds when not the default, are set in the object template.
    explicit MoveTowards(std::weak_ptr<Platform::GameObject> target);
    MoveTowards(float duration, std::weak_ptr<Platform::GameObject> target);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    float _duration { 1.0f };
    std::weak_ptr<Platform::GameObject> _target;
    std::shared_ptr<Platform::Animator> _animator;
    float _currentTime { 0.0f };
    Platform::Vec3 _startPosition {};
};
