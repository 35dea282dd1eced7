#include "app/MainScene.h"

#include "AR/PrefabManipulatorSystem.h"
#include "AR/PrefabPlacerSystem.h"
#include "AR/ScannerSystem.h"
#include "AR/StoryManager.h"
#include "MatchARCamera.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/AR/RaycastManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Media/Camera.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUIComponent.h"
#include "app/ARCameraPoseDriver.h"
#include "app/SimulatedInput.h"

namespace Kelvarra {

MainScene::Objects MainScene::Build(const std::shared_ptr<Platform::SimulatedDevice>& device, const Platform::PlaqueLibrary& plaques)
{
    const auto cameraManager = device->CameraManager();
    const auto arCamera = cameraManager->Camera();
    // AR stays off until the scan page asks for it.
    Platform::ARSession::SetEnabled(false);
    cameraManager->SetEnabled(false);

    // The cameras come before the UI: the navigation bar takes the main camera when it is made.
    const auto mainCamera = Platform::GameObject::Create("AR Camera");
    const auto camera = mainCamera->AddComponent<Platform::Camera>();
    camera->IsMain = true;
    camera->WorldPose = arCamera->Pose;
    camera->ProjectionMatrix = arCamera->ProjectionMatrix;
    const auto view = std::make_shared<Platform::ARViewRenderer>();
    device->ConnectView(*view);
    camera->Renderer = view;
    mainCamera->AddComponent<ARCameraPoseDriver>()->BaseCamera = arCamera;

    const auto overlayCamera = Platform::GameObject::Create("Overlay Camera");
    overlayCamera->AddComponent<Platform::Camera>();
    overlayCamera->AddComponent<MatchARCamera>()->BaseCamera = arCamera;
    const auto overlayPose = overlayCamera->AddComponent<ARCameraPoseDriver>();
    overlayPose->BaseCamera = arCamera;
    overlayPose->CopyProjection = false;

    const auto ui = Platform::GameObject::Create("UI");
    const auto screen = Platform::UI::Vector2 { static_cast<float>(device->Optics.ScreenWidth), static_cast<float>(device->Optics.ScreenHeight) };
    ui->AddComponent<Platform::UI::UIDocumentComponent>(Platform::UI::UIDocument::Create(screen));
    ui->AddComponent<UIManager>()->SetUserInterfaceComponent(ui->AddComponent<KelvarraUI::KelvarraUIComponent>());

    // The phone's plane detection finds the floor once AR runs, for the placer's ray casts.
    const auto planes = device->Planes();

    const auto inputObject = Platform::GameObject::Create("Input");
    const auto input = inputObject->AddComponent<SimulatedInput>(device);

    const auto modes = Platform::GameObject::Create("AR Modes");
    const auto scanner = modes->AddComponent<KelvarraAR::ScannerSystem>();
    scanner->SetCameraManager(cameraManager);
    scanner->SetImageManager(device->ImageManager());
    scanner->SetSourceLibrary(plaques.ReferenceLibrary());
    // The trail's own scanner settings, chosen with the recognition benchmark (bench/Recognition);
    // the class keeps its defaults.
    // The tracking finds a plaque only once it spans about a quarter of the frame, about 200 px
    // across here; Tesseract reads its title from well under that.
    scanner->MinRegionWidthPx = 120.0f;
    // A scan starts at the first sighting, often while the visitor still walks up and the motion
    // gate holds the captures back.
    scanner->MaxScanSeconds = 6.0f;
    // The motion gate stays at a slow step: a faster one barely moves the median decision, and
    // reads more blurred crops while the visitor still walks, which fall back more often.
    scanner->MaxCameraSpeed = 0.25f;
    // The crop's mean confidence drops under blur through the inscription lines while the title
    // still reads; the scoring and the vote judge the text.
    scanner->MinMeanConfidence = 0.0f;
    // Tesseract reads these titles as well from a small image, in a fraction of the time.
    scanner->MinOutputWidth = 320;
    scanner->MaxOutputWidth = 480;
    scanner->OutputScale = 0.8f;

    const auto placer = modes->AddComponent<KelvarraAR::PrefabPlacerSystem>();
    placer->SetSpawnObjectInput(input->SpawnObject);
    placer->SetTapStartInput(input->TapStartPosition);
    placer->SetPlaneManager(planes);
    placer->SetRaycastManager(std::make_shared<Platform::RaycastManager>(planes, cameraManager));

    const auto manipulator = modes->AddComponent<KelvarraAR::PrefabManipulatorSystem>();
    manipulator->SetTouch0DragPositionReader(input->Touch0Position);
    manipulator->SetTouch1DragPositionReader(input->Touch1Position);
    manipulator->SetTouch0HoldReader(input->Touch0Hold);
    manipulator->SetTouch1HoldReader(input->Touch1Hold);
    manipulator->SetDragDeltaInputReader(input->DragDelta);

    const auto stories = Platform::GameObject::Create("Story Manager");
    const auto manager = stories->AddComponent<KelvarraAR::StoryManager>();
    manager->LoadStoriesFromResources = true;
    manager->SetARCameraManager(cameraManager);
    manager->SetScannerSystem(scanner);
    manager->SetPrefabPlacerSystem(placer);
    manager->SetPrefabManipulatorSystem(manipulator);

    return { device, cameraManager, device->ImageManager(), camera, planes, scanner, placer, manipulator, manager };
}

} // namespace Kelvarra
