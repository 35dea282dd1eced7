#pragma once

#include "Platform/Core/SceneObject.h"
#include "Platform/Core/SingleInstance.h"
#include "Platform/Services/RefreshRate.h"

#include <memory>

namespace Platform::UI {
class UIDocument;
class UIFrameHook;
}

namespace KelvarraUI {
class IUIBuilder;
class IUserInterface;
class UserInterfaceComponent;
}

// The UI entry object of a scene, on the scene object that holds the UI document
// (Platform::UI::UIDocumentComponent). At its creation the scene's factory makes the UI host; on its
// first frame it sets the frame rate and runs the host's setup with a fresh root builder, which it
// keeps for the host's life. Components start their frame-stepped routines on it.
class UIManager final : public Platform::SceneObject, public Platform::SingleInstance<UIManager> {
public:
    ~UIManager() override;

    // The scene's factory, set in the scene before the object's creation.
    void SetUserInterfaceComponent(const std::shared_ptr<KelvarraUI::UserInterfaceComponent>& factory) { _userInterfaceComponent = factory; }

    const std::shared_ptr<KelvarraUI::IUserInterface>& UserInterface() const { return _userInterface; }

private:
    friend class Platform::GameObject;
    UIManager();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

    static int FrameRateOf(Platform::RefreshRate rate);

    std::weak_ptr<KelvarraUI::UserInterfaceComponent> _userInterfaceComponent;
    std::shared_ptr<Platform::UI::UIDocument> _document;
    std::shared_ptr<KelvarraUI::IUserInterface> _userInterface;
    std::shared_ptr<KelvarraUI::IUIBuilder> _rootBuilder;
    std::unique_ptr<Platform::UI::UIFrameHook> _frameHook;
};
