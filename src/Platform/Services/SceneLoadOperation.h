#pragma once

#include "Platform/Core/Event.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

// A scene loading in the background. Progress climbs to 0.9 over a few frames and holds there while
// activation is not allowed; once it is allowed the new scene replaces the current one at the end of
// a frame, and progress becomes 1.
class SceneLoadOperation : public std::enable_shared_from_this<SceneLoadOperation> {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    const std::string& SceneName() const { return _sceneName; }

private:
    friend class SceneLoader;
    SceneLoadOperation(std::string sceneName, int framesToLoad, std::function<void()> activate);
    void Start();
    void OnFrameEnd();

    std::string _sceneName;
    int _framesToLoad { 1 };
    int _framesLoaded { 0 };
    float _progress { 0.0f };
    bool _done { false };
    bool _allowActivation { true };
    std::function<void()> _activate;
    EventSubscription _frameEnd;
};

} // namespace Platform
