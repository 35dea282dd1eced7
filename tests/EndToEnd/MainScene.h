#pragma once

// The main scene of the app on the simulated device, as the app's "Main" will wire it: the UI entry
// object with the app's host, the main camera that shows the AR view, the three AR modes, the story
// manager with the packaged stories, and the device's camera, tracking, floor and touches behind
// the platform interfaces. Plain C++ (no test framework), so that benchmarks build it too.

#include "AR/PrefabManipulatorSystem.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/ScannerSystem.h"
#include "AR/StoryManager.h"
#include "MatchARCamera.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/AR/RaycastManager.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Input/ButtonAction.h"
#include "Platform/Input/Vec2Action.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/CameraViewRenderer.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/Simulator/Site.h"
#include "Platform/Simulator/TouchFrame.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUIComponent.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Testing {

// Keeps the camera of its scene object where the AR camera is, as the AR platform moves its camera
// with the phone. Before the modes in the frame, so that a placement faces away from where the
// camera is now.
class FollowARCamera final : public Platform::SceneObject {
public:
    std::shared_ptr<Platform::ARCamera> Source;

private:
    friend class Platform::GameObject;
    FollowARCamera() = default;

    void OnFrame() override
    {
        const auto camera = GetComponent<Platform::Camera>();
        if (Source && camera) {
            camera->WorldPose = Source->Pose;
        }
    }
};

class MainScene {
public:
    // Metres across, as the AR view draws a placed story object.
    static constexpr float PlacedObjectSize { 0.3f };

    static const Platform::PlaqueLibrary& Library()
    {
        static const Platform::PlaqueLibrary library = Platform::PlaqueLibrary::Load();
        return library;
    }

    // 'Old Mill' on a wall 2 m ahead of the origin at eye height, facing back along -Z; the others
    // 3 m to either side of it, out of view of a camera in front of it.
    static Platform::Site AuthoredSite()
    {
        Platform::Site site;
        const Platform::Vec3 normal { 0.0f, 0.0f, -1.0f };
        site.Plaques.push_back(Library().Plaque("Old Mill", Platform::SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Old School House", Platform::SitePlaque::Facing({ 3.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Harbour Light", Platform::SitePlaque::Facing({ -3.0f, 1.5f, 2.0f }, normal)));
        return site;
    }

    // Builds the scene on the frame loop with AR off, as the app starts; the device runs from the
    // next frame. Its templates go into the process-wide registry until the scene is gone.
    MainScene(Platform::Site site, Platform::CameraPath path, std::uint64_t seed = 7)
        : Device(Platform::SimulatedDevice::Create(std::move(site), std::move(path), seed, CameraManager, ImageManager))
    {
        Device->Library = Library().ReferenceLibrary();
        Device->Start();
        Platform::ARSession::SetEnabled(false);
        CameraManager->SetEnabled(false);

        const Platform::FloorPlane& floor = Device->World().Floor;
        Floor = Planes->AddPlane({ { floor.Centre.x, floor.Height, floor.Centre.y }, Platform::Quat::Identity() }, floor.Extent);
        RegisterStoryObjects();
        BindTouches();

        Platform::FrameLoop::Instance().AddTogether([this] {
            const auto ui = Platform::GameObject::Create("UI");
            ui->AddComponent<Platform::UI::UIDocumentComponent>(
                Platform::UI::UIDocument::Create({ static_cast<float>(Device->Optics.ScreenWidth), static_cast<float>(Device->Optics.ScreenHeight) }));
            ui->AddComponent<UIManager>()->SetUserInterfaceComponent(ui->AddComponent<KelvarraUI::KelvarraUIComponent>());

            const auto camera = Platform::GameObject::Create("Main Camera");
            MainCamera = camera->AddComponent<Platform::Camera>();
            MainCamera->IsMain = true;
            if (const auto view = std::dynamic_pointer_cast<Platform::CameraViewRenderer>(MainCamera->Renderer)) {
                Device->ConnectView(*view);
            }
            camera->AddComponent<FollowARCamera>()->Source = CameraManager->Camera();
            camera->AddComponent<MatchARCamera>()->BaseCamera = CameraManager->Camera();

            const auto modes = Platform::GameObject::Create("AR Session Origin");
            Scanner = modes->AddComponent<KelvarraAR::ScannerSystem>();
            Scanner->SetCameraManager(CameraManager);
            Scanner->SetImageManager(ImageManager);
            Scanner->SetSourceLibrary(Library().ReferenceLibrary());
            Placer = modes->AddComponent<KelvarraAR::PrefabPlacerSystem>();
            Placer->SetSpawnObjectInput(SpawnObject);
            Placer->SetTapStartInput(TapStartPosition);
            Placer->SetPlaneManager(Planes);
            Placer->SetRaycastManager(std::make_shared<Platform::RaycastManager>(Planes, CameraManager));
            Manipulator = modes->AddComponent<KelvarraAR::PrefabManipulatorSystem>();
            Manipulator->SetTouch0DragPositionReader(Touch0Position);
            Manipulator->SetTouch1DragPositionReader(Touch1Position);
            Manipulator->SetTouch0HoldReader(Touch0Hold);
            Manipulator->SetTouch1HoldReader(Touch1Hold);
            Manipulator->SetDragDeltaInputReader(DragDelta);

            Stories = Platform::GameObject::Create("Story Manager")->AddComponent<KelvarraAR::StoryManager>();
            Stories->LoadStoriesFromResources = true;
            Stories->SetARCameraManager(CameraManager);
            Stories->SetScannerSystem(Scanner);
            Stories->SetPrefabPlacerSystem(Placer);
            Stories->SetPrefabManipulatorSystem(Manipulator);
        });
        UI = std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(UIManager::Instance()->UserInterface());
        if (!UI || !Stories || KelvarraAR::StoryManager::Instance() != Stories) {
            throw std::logic_error("MainScene: another UI entry object or story manager is live");
        }
    }

    ~MainScene()
    {
        _touches.Unsubscribe();
        Device->Stop();
        Platform::ObjectTemplateRegistry::Clear();
    }

    MainScene(const MainScene&) = delete;
    MainScene& operator=(const MainScene&) = delete;

    std::shared_ptr<Platform::MemoryARCameraManager> CameraManager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::MemoryARTrackedImageManager> ImageManager { std::make_shared<Platform::MemoryARTrackedImageManager>() };
    std::shared_ptr<Platform::SimulatedDevice> Device;
    std::shared_ptr<Platform::PlaneManager> Planes { std::make_shared<Platform::PlaneManager>() };
    std::shared_ptr<Platform::Plane> Floor;

    // The scene's input actions, driven by the device's touches.
    std::shared_ptr<Platform::ButtonAction> SpawnObject { std::make_shared<Platform::ButtonAction>("Spawn Object") };
    std::shared_ptr<Platform::Vec2Action> TapStartPosition { std::make_shared<Platform::Vec2Action>("Tap Start Position") };
    std::shared_ptr<Platform::Vec2Action> Touch0Position { std::make_shared<Platform::Vec2Action>("Touch 0 Position") };
    std::shared_ptr<Platform::Vec2Action> Touch1Position { std::make_shared<Platform::Vec2Action>("Touch 1 Position") };
    std::shared_ptr<Platform::ButtonAction> Touch0Hold { std::make_shared<Platform::ButtonAction>("Touch 0 Hold") };
    std::shared_ptr<Platform::ButtonAction> Touch1Hold { std::make_shared<Platform::ButtonAction>("Touch 1 Hold") };
    std::shared_ptr<Platform::Vec2Action> DragDelta { std::make_shared<Platform::Vec2Action>("Drag Delta") };

    std::shared_ptr<Platform::Camera> MainCamera;
    std::shared_ptr<KelvarraAR::ScannerSystem> Scanner;
    std::shared_ptr<KelvarraAR::PrefabPlacerSystem> Placer;
    std::shared_ptr<KelvarraAR::PrefabManipulatorSystem> Manipulator;
    std::shared_ptr<KelvarraAR::StoryManager> Stories;
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> UI;

private:
    // The packaged stories' 3D objects; the AR view draws each instance while it lives.
    void RegisterStoryObjects()
    {
        const std::weak_ptr<Platform::SimulatedDevice> device = Device;
        for (const char* name : { "OldMillModel", "OldSchoolHouseModel", "HarbourLightModel" }) {
            Platform::ObjectTemplateRegistry::Register(std::make_shared<Platform::ObjectTemplate>(name, [device](Platform::GameObject& instance) {
                if (const auto shown = device.lock()) {
                    shown->AddPlacedObject(instance.shared_from_this(), PlacedObjectSize);
                }
            }));
        }
    }

    // The touch screen as the scene's input actions read it. A tap is seen as performed in the next
    // frame, as the platform reads input at a frame's start.
    void BindTouches()
    {
        _touches = Device->OnTouches.Subscribe([this](const Platform::TouchFrame& touches) {
            if (touches.TapPerformed) {
                TapStartPosition->SetValue(touches.TapPosition);
                SpawnObject->Perform();
            }
            Follow(touches.Touch0Held, touches.Touch0, *Touch0Position, *Touch0Hold);
            Follow(touches.Touch1Held, touches.Touch1, *Touch1Position, *Touch1Hold);
            if (touches.Dragging) {
                DragDelta->SetValue(touches.DragDelta);
            } else {
                DragDelta->ClearValue();
            }
        });
    }

    static void Follow(bool held, Platform::Vec2 position, Platform::Vec2Action& where, Platform::ButtonAction& hold)
    {
        if (!held) {
            where.ClearValue();
            hold.Release();
            return;
        }
        where.SetValue(position);
        if (!hold.IsPressed()) {
            hold.Press();
        }
    }

    Platform::EventSubscription _touches;
};

} // namespace Testing
