#pragma once

#include "Platform/AR/ARCamera.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Testing {

// A frame loop on a manual clock and a site with the authored plaques: 'Old Mill' on a wall 2 m
// ahead of the origin at eye height, facing back along -Z; the others further along the wall.
class SimulatorScene : public LoopFixture {
protected:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    static const Platform::PlaqueLibrary& Library()
    {
        static const Platform::PlaqueLibrary library = Platform::PlaqueLibrary::Load();
        return library;
    }

    static Platform::Site AuthoredSite()
    {
        Platform::Site site;
        const Platform::Vec3 normal { 0.0f, 0.0f, -1.0f };
        site.Plaques.push_back(Library().Plaque("Old Mill", Platform::SitePlaque::Facing({ 0.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Old School House", Platform::SitePlaque::Facing({ 3.0f, 1.5f, 2.0f }, normal)));
        site.Plaques.push_back(Library().Plaque("Harbour Light", Platform::SitePlaque::Facing({ -3.0f, 1.5f, 2.0f }, normal)));
        return site;
    }

    std::shared_ptr<Platform::SimulatedDevice> MakeDevice(Platform::Site site, Platform::CameraPath path, std::uint64_t seed = 7)
    {
        auto device = Platform::SimulatedDevice::Create(std::move(site), std::move(path), seed, CameraManager, ImageManager);
        device->Library = Library().ReferenceLibrary();
        return device;
    }

    // Keeps the display matrix of every camera frame in DisplayMatrix, as the capture does.
    void WatchFrames()
    {
        _frames = CameraManager->OnFrameReceived.Subscribe([this](const Platform::CameraFrameEventArgs& frame) {
            if (frame.DisplayMatrix) {
                DisplayMatrix = frame.DisplayMatrix;
            }
        });
    }

    std::shared_ptr<Platform::MemoryARCameraManager> CameraManager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::MemoryARTrackedImageManager> ImageManager { std::make_shared<Platform::MemoryARTrackedImageManager>() };
    std::optional<Platform::Mat4> DisplayMatrix;

private:
    Platform::EventSubscription _frames;
};

} // namespace Testing
