#include "Platform/Services/SceneLoader.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <map>

namespace Platform {

namespace {

struct Scenes {
    std::map<std::string, std::function<void()>, std::less<>> Builders;
    std::string Active;
    int FramesToLoad { 10 };
};

Scenes& State()
{
    static Scenes scenes;
    return scenes;
}

void Activate(const std::string& name)
{
    auto& scenes = State();
    auto it = scenes.Builders.find(name);
    if (it == scenes.Builders.end()) {
        return;
    }
    // Copied: a scene's builder may register further scenes.
    const std::function<void()> build = it->second;
    FrameLoop& loop = FrameLoop::Instance();
    loop.DestroyAllNotSurviving();
    scenes.Active = name;
    loop.AddTogether(build);
}

} // namespace

SceneLoadOperation::SceneLoadOperation(std::string sceneName, int framesToLoad, std::function<void()> activate)
    : _sceneName(std::move(sceneName))
    , _framesToLoad(std::max(1, framesToLoad))
    , _activate(std::move(activate))
{
}

void SceneLoadOperation::Start()
{
    // The frame loop keeps a load going until it is done, even when nobody holds the operation.
    _frameEnd = FrameLoop::Instance().OnFrameEnd.Subscribe([self = shared_from_this()] { self->OnFrameEnd(); });
}

void SceneLoadOperation::OnFrameEnd()
{
    if (_done) {
        return;
    }
    if (_framesLoaded < _framesToLoad) {
        ++_framesLoaded;
        // Exactly 0.9 at the hold point: 0.9f * n / n rounds one step below it for some n, and
        // waiters compare with 0.9.
        _progress = _framesLoaded == _framesToLoad
            ? 0.9f
            : 0.9f * static_cast<float>(_framesLoaded) / static_cast<float>(_framesToLoad);
        return;
    }
    if (!_allowActivation) {
        return;
    }
    // Keep this operation alive while the scene it belongs to is replaced.
    auto self = shared_from_this();
    _frameEnd.Unsubscribe();
    _progress = 1.0f;
    _done = true;
    _activate();
}

void SceneLoader::Register(std::string name, std::function<void()> build)
{
    State().Builders.insert_or_assign(std::move(name), std::move(build));
}

bool SceneLoader::HasScene(std::string_view name) { return State().Builders.find(name) != State().Builders.end(); }

const std::string& SceneLoader::ActiveScene() { return State().Active; }

bool SceneLoader::LoadScene(std::string_view name)
{
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no such scene");
        return false;
    }
    Activate(std::string(name));
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(std::string_view name)
{
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' cannot be loaded: no such scene");
        return nullptr;
    }
    std::string scene(name);
    auto operation = std::shared_ptr<SceneLoadOperation>(
        new SceneLoadOperation(scene, State().FramesToLoad, [scene] { Activate(scene); }));
    operation->Start();
    return operation;
}

void SceneLoader::SetFramesToLoad(int frames) { State().FramesToLoad = std::max(1, frames); }

void SceneLoader::Clear()
{
    State().Builders.clear();
    State().Active.clear();
    State().FramesToLoad = 10;
}

} // namespace Platform
