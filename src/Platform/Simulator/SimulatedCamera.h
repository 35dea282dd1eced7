#pragma once

#include "Platform/AR/CameraConfiguration.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/Core/Mat4.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Services/Screen.h"

#include <optional>
#include <utility>
#include <vector>

namespace Platform {

// The simulated phone's camera: the CPU image configurations it offers, its optics at each, how
// its image is turned on the screen (the display matrix) and the projection that goes with both.
// The image is the sensor's: held in portrait, the phone shows it turned a quarter.
//
// Image points are in pixels of the CPU image, x right and y down, continuous: the first pixel
// spans 0..1, so its centre is (0.5, 0.5). Viewport points run 0..1 across the screen, y up.
// Screen points are screen pixels from the bottom-left corner, y up.
class SimulatedCamera {
public:
    std::vector<CameraConfiguration> Configurations { { 640, 480 }, { 1280, 960 }, { 1920, 1440 } };
    // The configuration the camera runs in until the app chooses another.
    CameraConfiguration StartConfiguration { 640, 480 };
    // The optics at one image size; every configuration scales them to its own size.
    CameraIntrinsics ReferenceIntrinsics { { 1000.0f, 1000.0f }, { 640.0f, 480.0f }, 1280, 960 };
    ScreenOrientation Orientation { ScreenOrientation::Portrait };
    // Bytes after each row of the luma plane, as camera buffers have them.
    int RowPadding { 64 };
    // The screen as the phone is held; its aspect is the view's.
    int ScreenWidth { 1080 };
    int ScreenHeight { 1440 };
    float NearClip { 0.1f };
    float FarClip { 100.0f };

    CameraIntrinsics IntrinsicsFor(const CameraConfiguration& configuration) const;
    // Viewport points to normalised image points (x right, y down, 0..1), in the row-vector reading:
    // x' = m00 u + m10 v + m20, y' = m01 u + m11 v + m21.
    Mat4 DisplayMatrix() const;
    // Camera-local to clip space, such that the viewport point of a world point, taken through the
    // display matrix, is the image point that the intrinsics give it.
    Mat4 ProjectionMatrix(const CameraIntrinsics& intrinsics) const;

    // The image axes (signed unit vectors) along which the view's right and up run.
    Vec2 ImageRight() const;
    Vec2 ImageUp() const;

    // The camera-local direction, with z = 1, through an image point.
    Vec3 RayThroughImagePoint(const CameraIntrinsics& intrinsics, Vec2 point) const;
    // The image point of a camera-local point; none at or behind the camera plane.
    std::optional<Vec2> ImagePointOf(const CameraIntrinsics& intrinsics, Vec3 local) const;
    Vec2 ImagePointOfViewport(const CameraIntrinsics& intrinsics, Vec2 viewport) const;
    Vec2 ViewportOfScreenPoint(Vec2 screen) const;
    // (width, height) of the picture as the screen shows it: the image turned upright.
    std::pair<int, int> ViewSize(const CameraIntrinsics& intrinsics) const;
};

} // namespace Platform
