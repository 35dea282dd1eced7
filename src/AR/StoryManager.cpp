/*
 * Loads the story catalogue and runs the AR side as a small state machine driven by events.
 * Start-up wires the modes, camera, catalogue and user interface in that order; after that a found
 * plaque leads to the placer, a placed object to the manipulator, and changes of ArState start
 * scanning or end the active mode. SetSystem and ClearSystem are the two places that change the
 * current mode, which OnFrame then ticks. The AR session and camera follow with a delay, in
 * coroutines that the opposite request cancels through a stop token.
 */
#include "AR/StoryManager.h"

#include "AR/ISystem.h"
#include "AR/PlacedEventArgs.h"
#include "AR/PrefabManipulatorSystem.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/ScannerSystem.h"
#include "AR/StoryEventArgs.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/IARCameraManager.h"
#include "Platform/Core/ClassName.h"
#include "Platform/Core/Delay.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/OperationCanceled.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/MemoryStatistics.h"
#include "Platform/Services/ResourceStore.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace KelvarraAR {

namespace {

// 1572864 bytes, for example, give 1.5.
float Mebibytes(std::uint64_t bytes) { return static_cast<float>(bytes) / 1048576.0f; }

// Counts SetSystem calls in progress, also when a mode throws.
class DepthScope {
public:
    explicit DepthScope(int& depth) : _depth(depth) { ++_depth; }
    ~DepthScope() { --_depth; }
    // A copy would lower the counter a second time for a single increment, so copying is ruled
    // out.
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& _depth;
};

} // namespace

StoryManager::StoryManager() = default;

std::shared_ptr<StoryManager> StoryManager::Create()
{
    // The constructor is private, which std::make_shared cannot reach, so the object is created
    // with new here. If the claim fails, the pointer goes out of scope and the new manager is
    // freed.
    std::shared_ptr<StoryManager> manager(new StoryManager());
    if (!ClaimInstance(manager)) {
        return nullptr;
    }
    return manager;
}

// A manager can be marked destroyed while somebody still owns it, so a successful lock alone is
// not enough. The returned pointer also keeps the manager alive until the calling handler is
// finished.
std::shared_ptr<StoryManager> StoryManager::Live(const std::weak_ptr<StoryManager>& self)
{
    auto manager = self.lock();
    return manager && !manager->IsDestroyed() ? manager : nullptr;
}

// Catalogue.

bool StoryManager::Find(std::string_view name, std::shared_ptr<const Story>& story) const
{
    // Empty entries in the list are skipped. When two stories share a name, the earlier one wins.
    for (const auto& entry : Stories) {
        if (entry && entry->IdentifiableName == name) {
            story = entry;
            return true;
        }
    }
    // A miss clears the result, so a caller that reuses its variable does not keep the story of an
    // earlier search.
    story = nullptr;
    return false;
}

void StoryManager::LoadStories()
{
    if (!LoadStoriesFromResources) {
        return;
    }
    // The listing hides why a folder gives nothing; an empty folder is fine, an absent one is not.
    const std::filesystem::path folder = Platform::ResourceStore::Root() / "Stories";
    // The error_code overload reports a failure instead of throwing. When the path exists but is
    // something other than a folder, error can be clear, hence the fallback text. Loading goes on
    // after the line is written.
    if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
        Platform::Log::Error(Platform::Format("[StoryManager] The story folder '{0}' cannot be read: {1}", folder.string(),
            error ? error.message() : std::string("it is not a folder")));
    }
    // Collected apart and moved into Stories at the end, so the old list stays whole while the
    // files are being read. It is replaced even when no file gave a story.
    std::vector<std::shared_ptr<const Story>> loaded;
    for (const std::string& file : Platform::ResourceStore::ListFolder("Stories", ".json")) {
        const auto text = Platform::ResourceStore::ReadText(file);
        if (!text) {
            Platform::Log::Error(Platform::Format("[StoryManager] Skipped story file '{0}': it cannot be read", file));
            continue;
        }
        std::string error;
        std::vector<std::string> warnings;
        auto story = Story::FromJson(std::filesystem::path(file).stem().string(), *text, error, &warnings);
        for (const std::string& warning : warnings) {
            Platform::Log::Warning(Platform::Format("[StoryManager] Story file '{0}': {1}", file, warning));
        }
        if (!story) {
            Platform::Log::Error(Platform::Format("[StoryManager] Skipped story file '{0}': {1}", file, error));
            continue;
        }
        loaded.push_back(std::move(story));
    }
    Stories = std::move(loaded);
    for (const auto& story : Stories) {
        Platform::Log::Info(story->IdentifiableName);
    }
}

// Life cycle.

void StoryManager::OnCreated()
{
    // Scene objects are built without Create, so they make their claim to the single instance
    // here.
    if (!ClaimInstance(SharedAs<StoryManager>())) {
        Holder()->DestroyImmediate();
    }
}

void StoryManager::OnFirstFrame()
{
    // Without these the controller cannot switch modes at all; it stays out of the way.
    if (!_scannerSystem || !_prefabPlacerSystem || !_prefabManipulatorSystem) {
        // Returning here also skips the catalogue and the ArState subscription further down.
        Platform::Log::Error("[StoryManager] The scanner, placer and manipulator must all be set: the AR side does not follow ArState");
        return;
    }
    // The handlers capture a weak pointer: a strong one would let the events keep the manager
    // alive through its own subscriptions.
    const std::weak_ptr<StoryManager> self = SharedAs<StoryManager>();
    _plaqueFoundSubscription = _scannerSystem->OnPlaqueFound.Subscribe([self](ScannerSystem& sender, const StoryEventArgs& e) {
        if (const auto manager = Live(self)) {
            manager->OnPlaqueFoundHandler(sender, e);
        }
    });
    _placedSubscription = _prefabPlacerSystem->OnPrefabPlaced.Subscribe([self](PrefabPlacerSystem& sender, const PlacedEventArgs& e) {
        if (const auto manager = Live(self)) {
            manager->OnPrefabPlacedHandler(sender, e);
        }
    });
    if (_arCameraManager) {
        // Covers a camera that is already delivering frames at start-up, before any switch-on has
        // been asked for.
        SubscribeCameraFrame();
        if (Platform::BuildFlags::IsDevelopment()) {
            // Separate from the one-shot subscription above: this one stays and counts each frame
            // for the heartbeat.
            _frameCounter = _arCameraManager->OnFrameReceived.Subscribe([self](const Platform::CameraFrameEventArgs&) {
                if (const auto manager = Live(self)) {
                    ++manager->_cameraFrames;
                }
            });
        }
    }

    LoadStories();
    // One entry per story in catalogue order, none for a story without a template, so that the
    // placer never takes one story's missing template for another's.
    auto& prefabs = _prefabPlacerSystem->Prefabs();
    for (const auto& story : Stories) {
        // Stories A, B and C, where only B has no template name, give the entries A, null, C, so
        // position 2 still belongs to C. Stories must therefore be loaded before this loop, and
        // its order has to stay as it is afterwards.
        prefabs.push_back(story && !story->Prefab.empty() ? Platform::ObjectTemplateRegistry::Find(story->Prefab) : nullptr);
    }

    const auto manager = UIManager::Instance();
    _ui = manager ? std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(manager->UserInterface()) : nullptr;
    // The catalogue and the placer's templates are already in place at this point; what is given
    // up is following ArState.
    if (!_ui) {
        Platform::Log::Error("[StoryManager] No KelvarraUserInterface to follow ArState in: the AR side stays as it is");
        return;
    }
    _arStateSubscription = _ui->ArState.OnChanged.Subscribe([self](const ARState& state) {
        if (const auto manager = Live(self)) {
            manager->OnArStateChanged(state);
        }
    });
    // Counting from here puts the first heartbeat a full interval after start-up.
    _lastHeartbeat = Platform::Time::RealtimeSinceStartup();
    Diag(Platform::Format("Start-up done: {0} stories. {1}", Stories.size(), StateSummary()));
}

void StoryManager::OnFrame()
{
    if (_currentSystem) {
        _currentSystem->TickSystem();
    }
    Heartbeat();
}

void StoryManager::OnDestroyed()
{
    for (auto& [id, subscription] : _frameSubscriptions) {
        subscription.Unsubscribe();
    }
    _frameSubscriptions.clear();
    _frameCounter.Unsubscribe();
}

// Modes.

void StoryManager::OnArStateChanged(ARState state)
{
    Diag(Platform::Format("ArState -> {0}. {1}", state, StateSummary()));
    switch (state) {
    case ARState::Scanning:
        // Enable starts the scanner only when no mode is active, so the old mode has to be cleared
        // first; otherwise it would simply carry on.
        ClearSystem();
        Enable();
        break;
    case ARState::None:
        // Stops a switch-on that is still waiting, so that it cannot turn AR on after scanning has
        // ended.
        _enableCts.request_stop();
        // A stop source that has been stopped stays stopped, so the next switch-on needs a fresh
        // one or it would be cancelled from the start.
        _enableCts = std::stop_source();
        DisableARSessionsAfter(_disableDelayMs);
        ClearSystem();
        break;
    case ARState::Placing:
    case ARState::Manipulating:
        // Written by SetSystem; the host turns them into routes.
        break;
    }
}

void StoryManager::Enable()
{
    // If scanning ends and is asked for again 1500 ms later, the 2000 ms wait is cut short here
    // and AR stays on. CameraReady is then still true, and the switch-on below finds nothing to
    // do.
    _disableCts.request_stop();
    _disableCts = std::stop_source();
    EnableARSessionsAfter(_enableDelayMs);
    if (!_currentSystem) {
        if (!_scannerSystem) {
            throw std::logic_error("The story manager has no scanner to enable");
        }
        SetSystem(*_scannerSystem);
    }
}

void StoryManager::Disable() { ClearSystem(); }

void StoryManager::Reset()
{
    // Clearing first makes Enable start the scanner again, even when it was the active mode.
    ClearSystem();
    Enable();
}

void StoryManager::SetSystem(ISystem& system)
{
    const DepthScope depth(_setSystemDepth);
    // A depth above 1 means an earlier SetSystem has not returned yet, for instance because
    // enabling a mode led to another switch. Only the log line differs; the switch itself is still
    // made.
    if (_setSystemDepth > 1) {
        DiagWarn(Platform::Format("SetSystem({0}) nested at depth {1}. {2}", SystemName(&system), _setSystemDepth, StateSummary()));
    } else {
        Diag(Platform::Format("SetSystem {0} -> {1}", SystemName(_currentSystem), SystemName(&system)));
    }
    // The old mode is disabled before the new one is enabled, so the two are never on together
    // through this method.
    if (_currentSystem) {
        _currentSystem->DisableSystem();
    }
    // Set before the mode is enabled, so code that runs during EnableSystem already sees it as the
    // current one.
    _currentSystem = &system;
    system.EnableSystem();
    Ui().ArState.SetValue(system.State());
}

void StoryManager::ClearSystem()
{
    if (_currentSystem) {
        Diag("ClearSystem " + SystemName(_currentSystem));
        // The pointer is still set during this call and is cleared only afterwards. Without an
        // active mode the method does nothing, so it can be called repeatedly.
        _currentSystem->DisableSystem();
    }
    _currentSystem = nullptr;
}

void StoryManager::OnPlaqueFoundHandler(ScannerSystem&, const StoryEventArgs& e)
{
    // Published first: the placer chooses its template and the page its title from the story.
    Ui().CurrentStory.SetValue(e.Story);
    SetSystem(*_prefabPlacerSystem);
}

void StoryManager::OnPrefabPlacedHandler(PrefabPlacerSystem&, const PlacedEventArgs& e)
{
    // Handed over before the switch, so the manipulator already has its object when it is enabled.
    _prefabManipulatorSystem->SetInteractable(e.Prefab);
    SetSystem(*_prefabManipulatorSystem);
}

// The AR session and camera.

void StoryManager::SubscribeCameraFrame()
{
    Platform::IARCameraManager& camera = CameraManager();
    // Several one-shot subscriptions can be live at once, for example after two switch-ons in
    // quick succession. The number lets each handler find and remove its own entry and leave the
    // others alone.
    const int id = ++_nextFrameSubscription;
    const std::weak_ptr<StoryManager> self = SharedAs<StoryManager>();
    _frameSubscriptions[id] = camera.OnFrameReceived.Subscribe([self, id](const Platform::CameraFrameEventArgs&) {
        if (const auto manager = Live(self)) {
            manager->OnCameraFrameReceived(id);
        }
    });
}

void StoryManager::OnCameraFrameReceived(int subscription)
{
    if (_ui) {
        Diag("First camera frame: camera ready");
        _ui->CameraReady.SetValue(true);
    }
    // The entry may already be gone, since OnDestroyed empties the map; the lookup then finds
    // nothing to remove.
    if (const auto it = _frameSubscriptions.find(subscription); it != _frameSubscriptions.end()) {
        it->second.Unsubscribe();
        _frameSubscriptions.erase(it);
    }
}

Platform::AsyncTask<> StoryManager::DisableARSessionsAfter(int delayMs)
{
    const int taskId = ++_disableTaskId;
    // This is a plain function, not a coroutine, so the token and the references are taken at the
    // moment of the call. Replacing _disableCts later does not touch a task that is already
    // waiting.
    return SwitchOffAfter(taskId, delayMs, _disableCts.get_token(), _arCameraManager, _ui, _ui != nullptr);
}

// The parameters are taken by value and live in the coroutine's frame across the wait. The camera
// is held strongly because it must still be there to be switched off, the user interface only
// weakly so that a pending switch does not prolong its life. hadUi tells a host that was never
// set, which is an error, from one that has since gone away, which is not.
Platform::AsyncTask<> StoryManager::SwitchOffAfter(int taskId, int delayMs, std::stop_token token,
    std::shared_ptr<Platform::IARCameraManager> camera, std::weak_ptr<KelvarraUI::KelvarraUserInterface> ui, bool hadUi)
{
    try {
        co_await Platform::Delay(delayMs, token);
        Platform::ARSession::SetEnabled(false);
        // Checked after the session is off, so a missing camera does not keep the session running.
        if (!camera) {
            throw std::logic_error("The story manager has no AR camera manager");
        }
        camera->SetEnabled(false);
        if (!hadUi) {
            throw std::logic_error("The story manager has no KelvarraUserInterface");
        }
        // A host that is gone has nobody to tell.
        if (const auto host = ui.lock()) {
            host->CameraReady.SetValue(false);
        }
        Diag(Platform::Format("AR switched off (#{0})", taskId));
    } catch (const Platform::OperationCanceled&) {
        // Scanning was asked for again in time.
    } catch (...) {
        Platform::Log::Error(Platform::Format(
            "[StoryManager] DisableARSessionsAfter#{0} threw: {1}", taskId, Platform::ExceptionDescription(std::current_exception())));
        throw;
    }
}

Platform::AsyncTask<> StoryManager::EnableARSessionsAfter(int delayMs)
{
    const int taskId = ++_enableTaskId;
    // Taken before the wait: _enableCts may be replaced in the meantime, and this task must still
    // react to the source it started with.
    const std::stop_token token = _enableCts.get_token();
    try {
        // AR is on and has delivered a frame since it was switched on.
        if (Ui().CameraReady.Value()) {
            Diag(Platform::Format("AR already on: switch-on #{0} has nothing to do", taskId));
            co_return;
        }
        co_await Platform::Delay(delayMs, token);
        // Subscribed before anything is switched on, so the first frame cannot slip by unnoticed.
        // It also throws when there is no camera, which leaves the session untouched.
        SubscribeCameraFrame();
        Platform::ARSession::SetEnabled(true);
        CameraManager().SetEnabled(true);
        Diag(Platform::Format("AR switched on (#{0})", taskId));
    } catch (const Platform::OperationCanceled&) {
        // Scanning ended before AR came on.
    } catch (...) {
        Platform::Log::Error(Platform::Format(
            "[StoryManager] EnableARSessionsAfter#{0} threw: {1}", taskId, Platform::ExceptionDescription(std::current_exception())));
        throw;
    }
}

KelvarraUI::KelvarraUserInterface& StoryManager::Ui() const
{
    if (!_ui) {
        throw std::logic_error("The story manager has no KelvarraUserInterface");
    }
    return *_ui;
}

Platform::IARCameraManager& StoryManager::CameraManager() const
{
    if (!_arCameraManager) {
        throw std::logic_error("The story manager has no AR camera manager");
    }
    return *_arCameraManager;
}

// Diagnostics.

void StoryManager::Diag(std::string_view message)
{
    // Callers have already built the message by the time this check runs, so whatever goes into
    // it, StateSummary included, has to work in every build.
    if (!Platform::BuildFlags::IsDevelopment()) {
        return;
    }
    Platform::Log::Info(Platform::Format(
        "[StoryManager][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(), Platform::Time::RealtimeSinceStartup(), message));
}

void StoryManager::DiagWarn(std::string_view message)
{
    if (!Platform::BuildFlags::IsDevelopment()) {
        return;
    }
    Platform::Log::Warning(Platform::Format(
        "[StoryManager][f{0}][t{1:F2}] {2}", Platform::Time::FrameCount(), Platform::Time::RealtimeSinceStartup(), message));
}

void StoryManager::Heartbeat()
{
    if (!Platform::BuildFlags::IsDevelopment()) {
        return;
    }
    const double now = Platform::Time::RealtimeSinceStartup();
    // With the last line at 12.0 s, a frame at 16.9 s returns here and one at 17.0 s writes the
    // next line.
    if (now - _lastHeartbeat < static_cast<double>(HeartbeatSeconds)) {
        return;
    }
    // Set to the current time, not moved on by a fixed interval, so a long stall produces one line
    // and not a burst of them.
    _lastHeartbeat = now;
    // This platform gives no reason why tracking is lost.
    Platform::Log::Info(Platform::Format("[StoryManager][f{0}][t{1:F2}] HEARTBEAT camFramesLast{2:F0}s={3} ", Platform::Time::FrameCount(),
                            now, HeartbeatSeconds, _cameraFrames)
        + Platform::Format("notTrackingReason={0} {1} {2}", "n/a", StateSummary(), MemSnapshot(false)));
    // Restarted with each line, so the number covers only the frames since the previous heartbeat.
    _cameraFrames = 0;
}

std::string StoryManager::StateSummary() const
{
    // Reads _ui and _arCameraManager directly because Ui() and CameraManager() throw when they are
    // missing; a summary has to work in exactly that situation and shows n/a or null instead.
    return "state[system=" + SystemName(_currentSystem) + " uiArState=" + (_ui ? Platform::EnumName(_ui->ArState.Value()) : "n/a")
        + " cameraReady=" + (_ui ? Platform::Format("{0}", _ui->CameraReady.Value()) : "n/a") + " "
        + Platform::Format("session(enabled={0} state={1}) cameraMgr(enabled={2}) ", Platform::ARSession::Enabled(),
            Platform::ARSession::State(), _arCameraManager ? Platform::Format("{0}", _arCameraManager->Enabled()) : "null")
        + Platform::Format("frameSubs={0} setSystemDepth={1}]", _frameSubscriptions.size(), _setSystemDepth);
}

// Accepts null because the current mode is null between modes.
std::string StoryManager::SystemName(const ISystem* system) { return system ? Platform::ShortClassNameOf(*system) : "null"; }

std::string StoryManager::MemSnapshot(bool includeTextureCount)
{
    std::string snapshot = Platform::Format("mem[rss={0:F1}MB heap={1:F1}MB gfx={2:F1}MB]",
        Mebibytes(Platform::MemoryStatistics::TotalAllocatedBytes()), Mebibytes(Platform::MemoryStatistics::HeapUsedBytes()),
        Mebibytes(Platform::MemoryStatistics::GraphicsDriverBytes()));
    // The texture count is queried only on request; the heartbeat passes false and leaves it out.
    if (includeTextureCount) {
        snapshot += Platform::Format(" tex2D={0}", Platform::MemoryStatistics::LoadedTextureCount());
    }
    return snapshot;
}

} // namespace KelvarraAR
