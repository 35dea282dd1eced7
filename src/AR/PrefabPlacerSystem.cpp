/*
 * Places an instance of the current story's template where the user taps a detected surface. A
 * change of story selects an index into the registered templates, and a later tap uses that index,
 * so the two paths meet only in this one field; a negative index means there is nothing to place.
 * Enabling and disabling the mode switches plane detection and the visibility of the planes
 * already found, and leaves the selection alone. Each placement ends by raising an event that
 * carries the new instance.
 */
#include "AR/PrefabPlacerSystem.h"

#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/AR/RaycastManager.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/Quat.h"
#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"
#include "Platform/Media/Camera.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <algorithm>
#include <cmath>

namespace KelvarraAR {

namespace {

// A tapped point closer than this to below the camera has no direction away from it.
constexpr float MinFacingDistance = 1e-5f;

} // namespace

void PrefabPlacerSystem::OnFirstFrame()
{
    const auto manager = UIManager::Instance();
    const auto ui = manager ? std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(manager->UserInterface()) : nullptr;
    if (!ui) {
        Platform::Log::Error("[PrefabPlacerSystem] No KelvarraUserInterface to follow CurrentStory in: nothing will be placed");
        return;
    }
    // The callback holds a weak pointer so that the subscription does not keep the placer alive.
    // The IsDestroyed test covers a placer that has been destroyed but is still referenced
    // somewhere.
    std::weak_ptr<PrefabPlacerSystem> self = SharedAs<PrefabPlacerSystem>();
    _storySubscription = ui->CurrentStory.OnChanged.Subscribe([self](const std::shared_ptr<const Story>& story) {
        if (const auto placer = self.lock(); placer && !placer->IsDestroyed()) {
            placer->UpdatePrefab(story);
        }
    });
}

void PrefabPlacerSystem::OnDestroyed() { _storySubscription.Unsubscribe(); }

void PrefabPlacerSystem::UpdatePrefab(const std::shared_ptr<const Story>& story)
{
    // With no story selected, taps are still read but place nothing.
    if (!story) {
        _spawnOptionIndex = -1;
        return;
    }
    // A story without a template places nothing; it must not pick up another story's empty entry.
    const auto objectTemplate = story->Prefab.empty() ? nullptr : Platform::ObjectTemplateRegistry::Find(story->Prefab);
    // An empty name and a name the registry does not know both arrive here as null; only the
    // warning differs.
    if (!objectTemplate) {
        _spawnOptionIndex = -1;
        if (story->Prefab.empty()) {
            Platform::Log::Warning(story->AssetName + " has no prefab; Prefab placer places nothing for it");
        } else {
            Platform::Log::Warning(Platform::Format("{0} prefab '{1}' is not an object template; Prefab placer places nothing for it",
                story->AssetName, story->Prefab));
        }
        return;
    }
    const auto it = std::find(_prefabs.begin(), _prefabs.end(), objectTemplate);
    if (it == _prefabs.end()) {
        Platform::Log::Error(story->AssetName + " prefab not registered in Prefab placer");
        return;
    }
    // The index is the template's position in the registered list: a match on the third entry
    // gives 2.
    _spawnOptionIndex = static_cast<int>(it - _prefabs.begin());
}

void PrefabPlacerSystem::EnableSystem()
{
    if (!_planeManager) {
        return;
    }
    _planeManager->SetEnabled(true);
    // Brings back the planes that DisableSystem hid. A plane may have no holder, and is then
    // passed over.
    for (const auto& plane : _planeManager->Trackables()) {
        if (const auto holder = plane->Holder()) {
            holder->SetActive(true);
        }
    }
}

void PrefabPlacerSystem::DisableSystem()
{
    if (!_planeManager) {
        return;
    }
    // Mirrors EnableSystem in reverse: the holders are hidden first, then the manager is switched
    // off.
    for (const auto& plane : _planeManager->Trackables()) {
        if (const auto holder = plane->Holder()) {
            holder->SetActive(false);
        }
    }
    _planeManager->SetEnabled(false);
}

void PrefabPlacerSystem::TickSystem()
{
    // Reacts only in the frame in which the tap is performed, so one tap does not place an object
    // on every following frame.
    if (!_spawnObjectInput || !_spawnObjectInput->WasPerformedThisFrame()) {
        return;
    }
    const auto tap = _tapStartInput ? _tapStartInput->TryReadValue() : std::nullopt;
    if (!tap || !_raycastManager) {
        return;
    }
    // The hit list is read only after the raycast reports success, as front() on an empty list is
    // undefined. If there are several hits, the first is used.
    if (!_raycastManager->Raycast(*tap, _hits)) {
        return;
    }
    InstantiatePrefab(_hits.front().Pose.Position);
}

void PrefabPlacerSystem::InstantiatePrefab(Platform::Vec3 spawnPoint)
{
    // Catches the -1 of an empty selection before the cast to an unsigned index, where it would
    // become a huge number.
    if (_spawnOptionIndex < 0 || _spawnOptionIndex >= static_cast<int>(_prefabs.size())) {
        return;
    }
    const auto objectTemplate = _prefabs[static_cast<std::size_t>(_spawnOptionIndex)];
    if (!objectTemplate) {
        return;
    }
    // The template's own position serves as an offset from the tapped point: a tap at (1, 0, 2)
    // with a template at (0, 0.1, 0) places the instance at (1, 0.1, 2).
    const auto instance = objectTemplate->Instantiate(spawnPoint + objectTemplate->Transform().LocalPosition, Platform::Quat::Identity());

    // Turned about the vertical only, facing from the camera towards the tapped point.
    Platform::Vec3 forward = Platform::Vec3::Zero();
    if (const auto camera = Platform::Camera::Main()) {
        const Platform::Vec3 c = camera->WorldPose.Position;
        const float dx = spawnPoint.x - c.x;
        const float dz = spawnPoint.z - c.z;
        // Height is left out so the object stays upright. A camera at (0, 1.5, 0) and a tap at (3,
        // 0, 4) give a length of 5 and a forward of (0.6, 0, 0.8).
        const float length = std::sqrt(dx * dx + dz * dz);
        // Guards the division: for a tap almost straight below the camera the length is close to
        // zero, and forward keeps its zero value.
        if (length > MinFacingDistance) {
            forward = { dx / length, 0.0f, dz / length };
        }
    } else {
        Platform::Log::Warning("[PrefabPlacerSystem] No main camera: the placed object is not turned away from it");
    }
    instance->Transform().LocalRotation = Platform::Quat::LookRotation(forward, Platform::Vec3::Up());

    // Raised last, so that listeners receive the instance with its position and rotation already
    // set.
    if (!OnPrefabPlaced.Empty()) {
        OnPrefabPlaced.Raise(*this, PlacedEventArgs(instance));
    }
}

} // namespace KelvarraAR
