#pragma once

#include "AR/ISystem.h"
#include "AR/PlacedEventArgs.h"
#include "AR/Story.h"
#include "Platform/AR/RaycastHit.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/Vec3.h"

#include <memory>
#include <utility>
#include <vector>

namespace Platform {
class ButtonAction;
class ObjectTemplate;
class PlaneManager;
class RaycastManager;
class Vec2Action;
}

namespace KelvarraAR {

// The Placing mode: shows the detected planes, and a tap on one places an instance of the current
// story's object template there, turned away from the camera, then raises OnPrefabPlaced.
class PrefabPlacerSystem final : public Platform::SceneObject, public ISystem {
public:
    ARState State() const override { return ARState::Placing; }

    // Raised once per placement, with the placer as sender.
    Platform::Event<PrefabPlacerSystem&, const PlacedEventArgs&> OnPrefabPlaced;

    // Scene wiring: the tap that places ("Spawn Object") and its screen position ("Tap Start
    // Position"), the plane detection shown with the mode, and the ray cast against its planes.
    void SetSpawnObjectInput(std::shared_ptr<Platform::ButtonAction> input) { _spawnObjectInput = std::move(input); }
    void SetTapStartInput(std::shared_ptr<Platform::Vec2Action> input) { _tapStartInput = std::move(input); }
    void SetPlaneManager(std::shared_ptr<Platform::PlaneManager> planeManager) { _planeManager = std::move(planeManager); }
    void SetRaycastManager(std::shared_ptr<Platform::RaycastManager> raycastManager) { _raycastManager = std::move(raycastManager); }

    // The registered templates, one entry per story in catalogue order: the story's template as
    // Platform::ObjectTemplateRegistry finds it, none when it has none. The story manager fills it
    // at start-up; nothing else changes it.
    std::vector<std::shared_ptr<const Platform::ObjectTemplate>>& Prefabs() { return _prefabs; }

    void EnableSystem() override;
    void DisableSystem() override;
    // Places on a tap performed in this frame that hits a plane.
    void TickSystem() override;

    // Places the chosen template at the point (its own position acts as an offset from it) and
    // raises OnPrefabPlaced; with none chosen, nothing.
    void InstantiatePrefab(Platform::Vec3 spawnPoint);

private:
    friend class Platform::GameObject;
    PrefabPlacerSystem() = default;

    // Follows CurrentStory from now on (not for the story it holds now).
    void OnFirstFrame() override;
    void OnDestroyed() override;
    // Chooses the story's template.
    void UpdatePrefab(const std::shared_ptr<const Story>& story);

    std::shared_ptr<Platform::ButtonAction> _spawnObjectInput;
    std::shared_ptr<Platform::Vec2Action> _tapStartInput;
    std::shared_ptr<Platform::PlaneManager> _planeManager;
    std::shared_ptr<Platform::RaycastManager> _raycastManager;
    std::vector<std::shared_ptr<const Platform::ObjectTemplate>> _prefabs;
    // Index in _prefabs of the template to place; -1: none chosen.
    int _spawnOptionIndex { -1 };
    Platform::EventSubscription _storySubscription;
    std::vector<Platform::RaycastHit> _hits;
};

} // namespace KelvarraAR
