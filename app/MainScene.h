#pragma once

#include <memory>
#include <string_view>

namespace Platform {
class PlaqueLibrary;
class SimulatedDevice;
}

namespace Kelvarra {

// The app's main scene on the phone: the UI document with its entry object and the app's host
// factory, the story manager with the scanner, the placer and the manipulator and their input
// actions, plane detection and ray casts, the camera that renders the AR view and the overlay
// camera that follows its projection. The phone's camera and image tracking are the device's.
class MainScene {
public:
    static constexpr std::string_view Name { "Main" };

    // Builds the scene's objects; SceneLoader runs it when the scene is loaded. The device must
    // have been started.
    static void Build(const std::shared_ptr<Platform::SimulatedDevice>& device, const Platform::PlaqueLibrary& plaques);

    MainScene() = delete;
};

} // namespace Kelvarra
