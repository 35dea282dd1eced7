#pragma once

#include "Platform/UI/Vector2.h"

#include <string_view>

namespace Kelvarra {

// The scene the app starts in: the video cache (kept across scene loads) and a UI document whose
// entry object makes the loading host, which loads "Main" while it prepares the tutorial videos.
class LoadingScene {
public:
    static constexpr std::string_view Name { "Loading" };

    // Builds the scene's objects; SceneLoader runs it when the scene is loaded.
    static void Build(Platform::UI::Vector2 screenSize);

    LoadingScene() = delete;
};

} // namespace Kelvarra
