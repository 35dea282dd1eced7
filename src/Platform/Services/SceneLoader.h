#pragma once

#include "Platform/Services/SceneLoadOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

// Scenes are named builders that create a scene's GameObjects. Loading one replaces the current
// scene: every GameObject not marked to survive scene loads is destroyed first.
class SceneLoader {
public:
    static void Register(std::string name, std::function<void()> build);
    static bool HasScene(std::string_view name);
    static const std::string& ActiveScene();

    // Replaces the current scene now. False, with an error logged, for a scene never registered.
    static bool LoadScene(std::string_view name);
    // None, with an error logged, for a scene never registered.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    // How many frames a background load takes to reach its hold point (at least 1).
    static void SetFramesToLoad(int frames);
    // Forgets every scene (tests).
    static void Clear();
};

} // namespace Platform
