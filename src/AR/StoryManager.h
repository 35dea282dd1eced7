#pragma once

#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/SingleInstance.h"

#include <map>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {
class IARCameraManager;
struct CameraFrameEventArgs;
}

namespace KelvarraUI {
class KelvarraUserInterface;
}

namespace KelvarraAR {

class ISystem;
class PlacedEventArgs;
class PrefabManipulatorSystem;
class PrefabPlacerSystem;
class ScannerSystem;
class StoryEventArgs;

// The story catalogue, and the controller of the AR side: it follows the app's ArState, keeps
// exactly one AR mode active (scanner, placer or manipulator) or none and ticks it, switches the AR
// session and camera on 100 ms after scanning is asked for and off 2000 ms after it ends (each
// switch cancelled by the opposite request), and marks the camera ready on its first frame after AR
// is on. The scanner and the screens reach the catalogue through Instance(). Main thread only.
class StoryManager final : public Platform::SceneObject, public Platform::SingleInstance<StoryManager> {
public:
    // A story manager outside any scene: the catalogue alone, for code that needs no controller.
    // While a live one exists a second is not kept: the result is none and Instance() stays the first.
    static std::shared_ptr<StoryManager> Create();

    // Interval of the development heartbeat line, seconds.
    static constexpr float HeartbeatSeconds = 5.0f;

    // Authored list, or the folder's stories once start-up has run with LoadStoriesFromResources.
    std::vector<std::shared_ptr<const Story>> Stories;
    bool LoadStoriesFromResources { false };

    // The first story whose identifying name equals name exactly (ordinal, case-sensitive), or none.
    bool Find(std::string_view name, std::shared_ptr<const Story>& story) const;

    // The catalogue step of start-up: with LoadStoriesFromResources, Stories becomes every story file
    // of the resource folder "Stories" in the store's order. A file that cannot be read, is not a
    // JSON object or has no IdentifiableName is skipped with an error line naming it; a missing
    // text is left empty with a warning. A missing folder is an error line with its path.
    void LoadStories();

    // Scene wiring, all required: the AR camera that is switched with the session and whose frames
    // mark it ready, and the three modes. The AR session is the platform's single one.
    void SetARCameraManager(std::shared_ptr<Platform::IARCameraManager> cameraManager) { _arCameraManager = std::move(cameraManager); }
    void SetScannerSystem(std::shared_ptr<ScannerSystem> scanner) { _scannerSystem = std::move(scanner); }
    void SetPrefabPlacerSystem(std::shared_ptr<PrefabPlacerSystem> placer) { _prefabPlacerSystem = std::move(placer); }
    void SetPrefabManipulatorSystem(std::shared_ptr<PrefabManipulatorSystem> manipulator)
    {
        _prefabManipulatorSystem = std::move(manipulator);
    }

    // Cancels a pending switch-off, schedules the switch-on and, when no mode is active, starts the
    // scanner. Before start-up has found the scanner and the app's host, throws std::logic_error.
    void Enable();
    // Ends the active mode; ArState is not written.
    void Disable();
    // Disable, then Enable.
    void Reset();
    // True while a mode is active.
    bool IsEnabled() const { return _currentSystem != nullptr; }

    // Publishes the recognised story, then starts the placer.
    void OnPlaqueFoundHandler(ScannerSystem& sender, const StoryEventArgs& e);

private:
    friend class Platform::GameObject;
    StoryManager();

    // A second story manager destroys its scene object at once and never starts.
    void OnCreated() override;
    // Start-up: subscribes to the modes and the camera, loads the catalogue, registers the stories'
    // templates with the placer, takes the app's host and follows ArState.
    void OnFirstFrame() override;
    void OnFrame() override;
    // Removes only the camera frame subscriptions; the other handlers stay and do nothing.
    void OnDestroyed() override;

    // The mode's state is written to ArState after it is enabled.
    void SetSystem(ISystem& system);
    void ClearSystem();
    void OnArStateChanged(ARState state);
    void OnPrefabPlacedHandler(PrefabPlacerSystem& sender, const PlacedEventArgs& e);
    // One-shot: marks the camera ready and removes the subscription it came through.
    void OnCameraFrameReceived(int subscription);
    void SubscribeCameraFrame();
    Platform::AsyncTask<> DisableARSessionsAfter(int delayMs);
    // The switch-off itself, bound to no owner: leaving the scene while it waits must not leave the
    // process-wide session and the camera on for good.
    static Platform::AsyncTask<> SwitchOffAfter(int taskId, int delayMs, std::stop_token token,
        std::shared_ptr<Platform::IARCameraManager> camera, std::weak_ptr<KelvarraUI::KelvarraUserInterface> ui, bool hadUi);
    Platform::AsyncTask<> EnableARSessionsAfter(int delayMs);

    // The references that a step needs; a missing one is a named error, not a null dereference.
    KelvarraUI::KelvarraUserInterface& Ui() const;
    Platform::IARCameraManager& CameraManager() const;
    // What the handlers hold: they do nothing once the story manager is gone or destroyed.
    static std::shared_ptr<StoryManager> Live(const std::weak_ptr<StoryManager>& self);

    // Development builds only.
    static void Diag(std::string_view message);
    static void DiagWarn(std::string_view message);
    void Heartbeat();
    std::string StateSummary() const;
    static std::string SystemName(const ISystem* system);
    static std::string MemSnapshot(bool includeTextureCount);

    // Cancel a pending switch; replaced at every cancellation, so a task keeps the token it began with.
    std::stop_source _disableCts;
    std::stop_source _enableCts;
    const int _disableDelayMs { 2000 };
    const int _enableDelayMs { 100 };
    std::shared_ptr<Platform::IARCameraManager> _arCameraManager;
    std::shared_ptr<ScannerSystem> _scannerSystem;
    std::shared_ptr<PrefabPlacerSystem> _prefabPlacerSystem;
    std::shared_ptr<PrefabManipulatorSystem> _prefabManipulatorSystem;
    // One of the three modes, or none.
    ISystem* _currentSystem { nullptr };
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> _ui;
    // Numbered from 1 as the tasks start; shown only in their error lines.
    int _enableTaskId { 0 };
    int _disableTaskId { 0 };

    Platform::EventSubscription _plaqueFoundSubscription;
    Platform::EventSubscription _placedSubscription;
    Platform::EventSubscription _arStateSubscription;
    // The live one-shot frame subscriptions, by number.
    std::map<int, Platform::EventSubscription> _frameSubscriptions;
    int _nextFrameSubscription { 0 };

    // Diagnostics.
    int _setSystemDepth { 0 };
    int _cameraFrames { 0 };
    double _lastHeartbeat { 0.0 };
    Platform::EventSubscription _frameCounter;
};

} // namespace KelvarraAR
