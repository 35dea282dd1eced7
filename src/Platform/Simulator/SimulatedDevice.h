#pragma once

#include "Platform/AR/CameraImageBuffer.h"
#include "Platform/AR/CameraIntrinsics.h"
#include "Platform/AR/ReferenceImageLibrary.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Pose.h"
#include "Platform/Core/Vec2.h"
#include "Platform/Core/Vec3.h"
#include "Platform/Render/PictureCover.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/LumaRenderer.h"
#include "Platform/Simulator/MotionBlur.h"
#include "Platform/Simulator/RenderEffects.h"
#include "Platform/Simulator/SimulatedCamera.h"
#include "Platform/Simulator/SimulatedImageTracking.h"
#include "Platform/Simulator/Site.h"
#include "Platform/Simulator/TouchFrame.h"
#include "Platform/Simulator/TouchScript.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Platform {

class ARCamera;
class ARViewRenderer;
class Model;
class GameObject;
class MemoryARCameraManager;
class MemoryARTrackedImageManager;
class Plane;
class PlaneManager;
class Texture2D;

// The simulated phone: a site, a camera path and a seed. Once started it runs at the start of every
// frame of the frame loop, as the platform does: it renders the luma plane the camera sees and hands
// it to the camera manager, moves the AR camera, publishes the camera frame with its display matrix,
// reports the plaques in view to the image tracking, detects the floor and reads the touch script.
// Like a phone's, its camera gives pictures, tracks and finds planes only while the AR session and
// the camera are both on. The same site, path, seed and frame times give the same frames. Main
// thread only.
class SimulatedDevice : public std::enable_shared_from_this<SimulatedDevice> {
public:
    // Managers given as none are made, and owned, by the device.
    static std::shared_ptr<SimulatedDevice> Create(Platform::Site site, CameraPath path, std::uint64_t seed,
        std::shared_ptr<MemoryARCameraManager> cameraManager = nullptr, std::shared_ptr<MemoryARTrackedImageManager> imageManager = nullptr,
        std::shared_ptr<PlaneManager> planeManager = nullptr);
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Settings, read at every frame; the camera's configurations and screen only at Start.
    SimulatedCamera Optics;
    RenderEffects Effects;
    SimulatedImageTracking Tracking;
    TouchScript Touches;
    // A person holding the phone: when set, the camera's pose at a path time comes from here
    // instead of the path, and each frame's touches, given the previous and this frame's path time,
    // instead of the script. The shutter's smear then follows the poses it gave.
    std::function<Pose(double)> PoseSource;
    std::function<TouchFrame(double, double)> TouchSource;
    // Given to the image tracking at Start when it has no library yet.
    std::shared_ptr<const ReferenceImageLibrary> Library;

    Platform::Site& World() { return _site; }
    const Platform::Site& World() const { return _site; }
    CameraPath& Path() { return _path; }
    const std::shared_ptr<MemoryARCameraManager>& CameraManager() const { return _cameraManager; }
    const std::shared_ptr<MemoryARTrackedImageManager>& ImageManager() const { return _imageManager; }
    // The plane detection: the site's floor is found in it on the first frame the camera runs (and
    // detection is enabled), and lost when the camera or the session stops, as a session's reset
    // loses its planes.
    const std::shared_ptr<PlaneManager>& Planes() const { return _planeManager; }

    // Installs the camera, its configurations and intrinsics into the camera manager and the
    // library into the image tracking, then LimitOcrThreads and InstallScreen, and runs from the
    // next frame on; the path's time 0 is that frame. Starting a running device does nothing.
    void Start();
    // No more frames; what was handed to the managers stays.
    void Stop();
    bool IsRunning() const { return static_cast<bool>(_subscription); }

    // One device frame at a time of the path, as the frame loop's hook runs it (benchmarks call it directly).
    void Step(double pathTime);

    // The phone's OCR library runs on one thread: sets OMP_THREAD_LIMIT=1 in the process unless the
    // environment already sets a limit. It must come before the library is loaded.
    static void LimitOcrThreads();
    // Sets the process's screen to the phone's: the optics' screen size and orientation.
    void InstallScreen() const;
    // Whether the camera delivers pictures: the AR session and the camera are both on.
    bool CameraRuns() const;

    // Device frames run so far.
    int FrameCount() const { return _frames; }
    double PathTime() const { return _pathTime; }
    Pose CameraPose() const { return _pose; }
    // The intrinsics of the last frame.
    const CameraIntrinsics& Intrinsics() const { return _intrinsics; }
    // The last rendered image; none before the first frame and while the camera does not run.
    const std::shared_ptr<CameraImageBuffer>& LatestImage() const { return _latest; }
    // The last frame in colour, before the sensor's effects: RGBA rows top-down at the image's
    // size and orientation; its luma is the image's plane. Empty before the first rendered frame.
    std::span<const std::uint8_t> ColourFrame() const { return _renderer.Colour(); }

    // Raised every frame with the touches of the script.
    Event<const TouchFrame&> OnTouches;
    const TouchFrame& LatestTouches() const { return _touches; }
    // The floor point under a screen point (pixels from the bottom-left, y up), for ray casts.
    bool RaycastFloor(Vec2 screenPoint, Vec3& hit) const;

    // The last frame as the screen shows it (turned upright), in RGB; none before the first frame
    // and while the camera does not run.
    std::shared_ptr<const Texture2D> ViewImage() const;
    // The same picture where it lies, the colour frame read turned upright, borrowed until the
    // next frame; false before the first frame and while the camera does not run.
    bool ViewPicture(PictureCover::View& view) const;
    // An object placed in the AR view that shows a model, drawn at its transform while it lives.
    void AddPlacedObject(const std::shared_ptr<GameObject>& object, std::shared_ptr<const Model> model);
    // Fills the renderer's hooks: the camera picture and the placed models. They do nothing once
    // the device is gone.
    void ConnectView(ARViewRenderer& renderer);

private:
    SimulatedDevice(Platform::Site site, CameraPath path, std::uint64_t seed, std::shared_ptr<MemoryARCameraManager> cameraManager,
        std::shared_ptr<MemoryARTrackedImageManager> imageManager, std::shared_ptr<PlaneManager> planeManager);

    std::shared_ptr<CameraImageBuffer> FreeBuffer();
    // Fills the view's tables, _viewColumns and _viewRows (see PictureCover::View), for the last
    // frame; false before the first frame.
    bool ViewTables() const;
    // How far the picture moved while the shutter was open, pixels: the longest image motion of
    // the point the camera looks at and of the corners of the plaques in view, as the phone moved
    // (along the path, or as the pose source had it).
    Vec2 ExposureTravel(double pathTime) const;
    // Finds the floor while the camera runs, loses it when it stops.
    void DetectFloor(bool cameraRuns);

    Platform::Site _site;
    CameraPath _path;
    std::uint64_t _seed { 0 };
    std::shared_ptr<MemoryARCameraManager> _cameraManager;
    std::shared_ptr<MemoryARTrackedImageManager> _imageManager;
    std::shared_ptr<PlaneManager> _planeManager;
    std::shared_ptr<Plane> _floor;
    std::shared_ptr<ARCamera> _arCamera;
    LumaRenderer _renderer;
    MotionBlur _motionBlur;
    EventSubscription _subscription;
    std::optional<double> _startTime;
    int _frames { 0 };
    double _pathTime { 0.0 };
    Pose _pose {};
    // The frame before, set as a frame starts: its path time (minus infinity in the first) and the camera's pose.
    double _previousPathTime { 0.0 };
    Pose _previousPose {};
    CameraIntrinsics _intrinsics {};
    std::shared_ptr<CameraImageBuffer> _latest;
    std::vector<std::shared_ptr<CameraImageBuffer>> _buffers;
    TouchFrame _touches {};
    struct Placed {
        std::weak_ptr<GameObject> Object;
        std::shared_ptr<const Model> Shown;
    };
    std::vector<Placed> _placed;
    mutable std::vector<std::int32_t> _viewColumns;
    mutable std::vector<std::int32_t> _viewRows;
    mutable std::shared_ptr<Texture2D> _view;
    mutable int _viewFrame { -1 };
};

} // namespace Platform
