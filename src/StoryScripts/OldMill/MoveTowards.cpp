/*
 * Interpolates linearly from the position stored in OnFirstFrame to the target's current one, by
 * elapsed time over _duration.
 */
#include "StoryScripts/OldMill/MoveTowards.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/Animator.h"

#include <algorithm>
#include <utility>

MoveTowards::MoveTowards(std::weak_ptr<Platform::GameObject> target) : _target(std::move(target)) { }

MoveTowards::MoveTowards(float duration, std::weak_ptr<Platform::GameObject> target) : _duration(duration), _target(std::move(target)) { }

void MoveTowards::OnFirstFrame()
{
    _animator = GetComponent<Platform::Animator>();
    _startPosition = Holder()->LocalPosition();
}

void MoveTowards::OnFrame()
{
    _currentTime += Platform::Time::DeltaTime();
    // With a duration of 2, 0.5 seconds gives 0.25; past the end t stays 1, so the object keeps to
    // the target.
    const float t = std::clamp(_currentTime / _duration, 0.0f, 1.0f);
    const auto target = _target.lock();
    if (!target) {
        // Time has already advanced, so frames without a target still count.
        return;
    }
    const Platform::Vec3 to = target->LocalPosition();
    Holder()->SetLocalPosition({ _startPosition.x + (to.x - _startPosition.x) * t, _startPosition.y + (to.y - _startPosition.y) * t,
        _startPosition.z + (to.z - _startPosition.z) * t });
    // Holds on every later frame too, so "Moving" is cleared again each time.
    if (static_cast<double>(_currentTime / _duration) >= 0.9999 && _animator) {
        _animator->SetBool("Moving", false);
    }
}
