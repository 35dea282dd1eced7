#pragma once

#include <memory>
#include <string_view>

namespace Platform {
class Camera;
class MemoryARCameraManager;
class MemoryARTrackedImageManager;
class PlaneManager;
class PlaqueLibrary;
class SimulatedDevice;
}

namespace KelvarraAR {
class PrefabManipulatorSystem;
class PrefabPlacerSystem;
class ScannerSystem;
class StoryManager;
}

namespace Kelvarra {

// The app's main scene on the phone: the UI document with its entry object and the app's host
// factory, the story manager with the scanner, the placer and the manipulator and their input
// actions, plane detection and ray casts, the camera that renders the AR view and the overlay
// camera that follows its projection. The phone's camera and image tracking are the device's.
class MainScene {
public:
    static constexpr std::string_view Name { "Main" };

    // What the scene was built with and of, for those that drive or watch it from outside; the
    // scene's objects own what they use, these only share it.
    struct Objects {
        std::shared_ptr<Platform::SimulatedDevice> Device;
        std::shared_ptr<Platform::MemoryARCameraManager> CameraManager;
        std::shared_ptr<Platform::MemoryARTrackedImageManager> ImageManager;
        std::shared_ptr<Platform::Camera> MainCamera;
        std::shared_ptr<Platform::PlaneManager> Planes;
        std::shared_ptr<KelvarraAR::ScannerSystem> Scanner;
        std::shared_ptr<KelvarraAR::PrefabPlacerSystem> Placer;
        std::shared_ptr<KelvarraAR::PrefabManipulatorSystem> Manipulator;
        std::shared_ptr<KelvarraAR::StoryManager> Stories;
    };

    // Builds the scene's objects; SceneLoader runs it when the scene is loaded. The device must
    // have been started.
    static Objects Build(const std::shared_ptr<Platform::SimulatedDevice>& device, const Platform::PlaqueLibrary& plaques);

    MainScene() = delete;
};

} // namespace Kelvarra
