/*
 * Sets up the loading scene's two objects, the cache that outlives the scene and the user
 * interface that uses it.
 */
#include "app/LoadingScene.h"

#include "Platform/Core/GameObject.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/LoadingUserInterfaceComponent.h"
#include "VideoCache.h"

namespace Kelvarra {

void LoadingScene::Build(Platform::UI::Vector2 screenSize)
{
    // Made first, so the loading screen finds it when it prepares the videos.
    const auto videos = Platform::GameObject::Create("VideoCache");
    videos->AddComponent<VideoCache>();
    videos->KeepAcrossSceneLoads();

    const auto ui = Platform::GameObject::Create("UI");
    ui->AddComponent<Platform::UI::UIDocumentComponent>(Platform::UI::UIDocument::Create(screenSize));
    // The manager is added before the loading component: the left side of the call is evaluated
    // ahead of its argument.
    ui->AddComponent<UIManager>()->SetUserInterfaceComponent(ui->AddComponent<KelvarraUI::LoadingUserInterfaceComponent>());
}

} // namespace Kelvarra
