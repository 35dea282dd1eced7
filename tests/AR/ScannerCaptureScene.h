#pragma once

#include "AR/ScannerSystem.h"
#include "AR/ScannerSystemTestAccess.h"
#include "Platform/AR/ARCamera.h"
#include "Platform/AR/CameraFrameEventArgs.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/TrackedImage.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Quat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Testing {

// A scanner, its AR camera at the origin looking along +Z, and a 0.3 x 0.2 m plaque 0.5 m ahead
// facing it: every capture gate passes. Intrinsics 640 x 480 with f = 500 and the principal point
// in the middle, so the plaque projects to x 170..470, y 140..340; the CPU image is 1280 x 960.
class ScannerCaptureScene {
public:
    using ScannerSystem = KelvarraAR::ScannerSystem;
    using Access = KelvarraAR::ScannerSystemTestAccess;

    ScannerCaptureScene()
    {
        Camera->ProjectionMatrix = Platform::Mat4::Perspective(51.28f, 4.0f / 3.0f, 0.1f, 100.0f);
        Manager->SetCamera(Camera);
        Manager->SetIntrinsics(Intrinsics());
        Manager->SetLatestImage(Luma(1280, 960));
        Image->Reference.Name = "Old Mill";
        Image->TrackingState = Platform::TrackingState::Tracking;
        PlacePlaque({ 0.0f, 0.0f, 0.5f });
        Scanner->SetCameraManager(Manager);
        Access::TesseractReady(*Scanner) = true;
        Manager->OnFrameReceived.Subscribe([scanner = Scanner.get()](const Platform::CameraFrameEventArgs& frame) { scanner->OnCameraFrame(frame); });
        Manager->PublishFrame({ FlipVDisplayMatrix() });
    }

    static Platform::CameraIntrinsics Intrinsics()
    {
        return { { 500.0f, 500.0f }, { 320.0f, 240.0f }, 640, 480 };
    }

    // Viewport (u, v) to image (u, 1 - v) in the row-vector reading, which is the one detected.
    static Platform::Mat4 FlipVDisplayMatrix()
    {
        Platform::Mat4 m;
        m.m11 = -1.0f;
        m.m21 = 1.0f;
        return m;
    }

    // The plaque's normal towards the camera (-Z), its top up.
    static Platform::Quat FacingCamera() { return Platform::Quat::LookRotation(Platform::Vec3::Up(), -Platform::Vec3::Forward()); }

    void PlacePlaque(Platform::Vec3 position, Platform::Quat rotation = FacingCamera())
    {
        Image->Pose.Position = position;
        Image->Pose.Rotation = rotation;
    }

    // A packed luma plane whose level at (x, y) is `level(x, y)`; a diagonal ramp by default.
    static std::shared_ptr<Platform::CameraImageBuffer> Luma(int w, int h,
        const std::function<std::uint8_t(int, int)>& level = [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 256); },
        int pixelStride = 1, int rowPadding = 0)
    {
        auto image = std::make_shared<Platform::CameraImageBuffer>();
        image->Width = w;
        image->Height = h;
        Platform::CameraImageBuffer::Plane plane;
        plane.PixelStride = pixelStride;
        plane.RowStride = w * pixelStride + rowPadding;
        plane.Data.assign(static_cast<std::size_t>(plane.RowStride) * static_cast<std::size_t>(h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                plane.Data[static_cast<std::size_t>(y * plane.RowStride + x * pixelStride)] = level(x, y);
            }
        }
        image->Planes.push_back(std::move(plane));
        return image;
    }

    bool Capture()
    {
        return Scanner->TryCaptureAttempt(Image, Job, Why);
    }

    std::shared_ptr<Platform::MemoryARCameraManager> Manager { std::make_shared<Platform::MemoryARCameraManager>() };
    std::shared_ptr<Platform::ARCamera> Camera { std::make_shared<Platform::ARCamera>() };
    std::shared_ptr<Platform::TrackedImage> Image { std::make_shared<Platform::TrackedImage>() };
    std::shared_ptr<ScannerSystem> Scanner { std::make_shared<ScannerSystem>() };
    std::optional<ScannerSystem::OcrJob> Job;
    std::optional<std::string> Why;
};

} // namespace Testing
