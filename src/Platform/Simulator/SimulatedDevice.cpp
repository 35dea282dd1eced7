#include "Platform/Simulator/SimulatedDevice.h"

#include "Platform/AR/ARCamera.h"
#include "Platform/AR/ARSession.h"
#include "Platform/AR/MemoryARCameraManager.h"
#include "Platform/AR/MemoryARTrackedImageManager.h"
#include "Platform/AR/Plane.h"
#include "Platform/AR/PlaneManager.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Render/ARViewRenderer.h"
#include "Platform/Services/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace Platform {

namespace {

// Buffers the consumers may still hold while the device renders the next frame.
constexpr std::size_t PooledBuffers = 3;

} // namespace

std::shared_ptr<SimulatedDevice> SimulatedDevice::Create(Platform::Site site, CameraPath path, std::uint64_t seed,
    std::shared_ptr<MemoryARCameraManager> cameraManager, std::shared_ptr<MemoryARTrackedImageManager> imageManager,
    std::shared_ptr<PlaneManager> planeManager)
{
    if (!cameraManager) {
        cameraManager = std::make_shared<MemoryARCameraManager>();
    }
    if (!imageManager) {
        imageManager = std::make_shared<MemoryARTrackedImageManager>();
    }
    if (!planeManager) {
        planeManager = std::make_shared<PlaneManager>();
    }
    return std::shared_ptr<SimulatedDevice>(new SimulatedDevice(
        std::move(site), std::move(path), seed, std::move(cameraManager), std::move(imageManager), std::move(planeManager)));
}

SimulatedDevice::SimulatedDevice(Platform::Site site, CameraPath path, std::uint64_t seed,
    std::shared_ptr<MemoryARCameraManager> cameraManager, std::shared_ptr<MemoryARTrackedImageManager> imageManager,
    std::shared_ptr<PlaneManager> planeManager)
    : _site(std::move(site))
    , _path(std::move(path))
    , _seed(seed)
    , _cameraManager(std::move(cameraManager))
    , _imageManager(std::move(imageManager))
    , _planeManager(std::move(planeManager))
    , _arCamera(std::make_shared<ARCamera>())
    , _renderer(seed)
{
    Tracking.Seed = seed;
}

SimulatedDevice::~SimulatedDevice() { _subscription.Unsubscribe(); }

void SimulatedDevice::Start()
{
    if (IsRunning()) {
        return;
    }
    LimitOcrThreads();
    _cameraManager->SetCamera(_arCamera);
    _cameraManager->SetSubsystem(true, true);
    _cameraManager->SetConfigurations(Optics.Configurations);
    _cameraManager->ForceCurrentConfiguration(Optics.StartConfiguration);
    _intrinsics = Optics.IntrinsicsFor(Optics.StartConfiguration);
    _cameraManager->SetIntrinsics(_intrinsics);
    _arCamera->ProjectionMatrix = Optics.ProjectionMatrix(_intrinsics);
    if (Library && !_imageManager->ReferenceLibrary()) {
        _imageManager->SetReferenceLibrary(Library);
    }
    InstallScreen();
    _startTime.reset();
    std::weak_ptr<SimulatedDevice> weak = shared_from_this();
    _subscription = FrameLoop::Instance().OnFrameBegin.Subscribe([weak] {
        const auto device = weak.lock();
        if (!device) {
            return;
        }
        const double now = Time::UnscaledTimeAsDouble();
        if (!device->_startTime) {
            device->_startTime = now;
        }
        device->Step(now - *device->_startTime);
    });
}

void SimulatedDevice::Stop() { _subscription.Unsubscribe(); }

namespace {

// The OCR library's thread pool (OpenMP) reads its limit from the environment the process started
// with, as it is loaded, and the video decoder's libraries bring that pool in before main, where a
// setenv comes too late. So a process of the simulated phone started without a limit starts itself
// again with one, before any library's start-up; a limit the caller set stands. Should the new
// start fail, the process goes on as it is.
void StartWithOneOcrThread(int, char** argv, char** envp)
{
    constexpr std::string_view Name = "OMP_THREAD_LIMIT=";
    std::size_t count = 0;
    for (; envp[count] != nullptr; ++count) {
        if (std::string_view(envp[count]).starts_with(Name)) {
            return;
        }
    }
    static char limit[] = "OMP_THREAD_LIMIT=1";
    std::vector<char*> environment(envp, envp + count);
    environment.push_back(limit);
    environment.push_back(nullptr);
    ::execve("/proc/self/exe", argv, environment.data());
}
[[gnu::used, gnu::section(".preinit_array")]] void (*const OneOcrThreadFromTheStart)(int, char**, char**) = StartWithOneOcrThread;

} // namespace

void SimulatedDevice::LimitOcrThreads()
{
    // The OCR library reads its thread limit once, as it is loaded on the scanner's first frame.
    // One reading already runs on a worker of its own beside the frame; the library's own threads
    // only crowd the frame and each other there, and made a reading slower, not faster. A limit
    // already in the environment stands.
    ::setenv("OMP_THREAD_LIMIT", "1", 0);
}

void SimulatedDevice::InstallScreen() const { Screen::Set(Optics.ScreenWidth, Optics.ScreenHeight, Optics.Orientation); }

bool SimulatedDevice::CameraRuns() const { return ARSession::Enabled() && _cameraManager->Enabled(); }

std::shared_ptr<CameraImageBuffer> SimulatedDevice::FreeBuffer()
{
    for (const auto& buffer : _buffers) {
        // Held by nobody but the pool.
        if (buffer.use_count() == 1) {
            return buffer;
        }
    }
    auto buffer = std::make_shared<CameraImageBuffer>();
    if (_buffers.size() < PooledBuffers) {
        _buffers.push_back(buffer);
    }
    return buffer;
}

void SimulatedDevice::Step(double pathTime)
{
    const double previous = _frames == 0 ? -std::numeric_limits<double>::infinity() : _pathTime;
    _previousPathTime = previous;
    _previousPose = _pose;
    _pathTime = pathTime;

    // The configuration the app chose, and the optics that go with it.
    const CameraConfiguration configuration = _cameraManager->CurrentConfiguration().value_or(Optics.StartConfiguration);
    _intrinsics = Optics.IntrinsicsFor(configuration);
    _cameraManager->SetIntrinsics(_intrinsics);
    _pose = PoseSource ? PoseSource(pathTime) : _path.Evaluate(pathTime);
    _arCamera->Pose = _pose;
    _arCamera->ProjectionMatrix = Optics.ProjectionMatrix(_intrinsics);

    // A camera that does not run takes no picture, publishes no frame and tracks nothing. The
    // frame's seed counts every frame all the same, so a frame's noise does not depend on when the
    // camera came on.
    const bool runs = CameraRuns();
    const std::uint64_t frameSeed = _seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(_frames);
    ++_frames;
    if (runs) {
        auto buffer = FreeBuffer();
        _renderer.Render(_site, Optics, _intrinsics, _pose, Effects, frameSeed, *buffer);
        const Vec2 travel = ExposureTravel(pathTime);
        _motionBlur.Apply(*buffer, travel);
        _latest = buffer;
        _cameraManager->SetLatestImage(buffer);
        _cameraManager->PublishFrame({ Optics.DisplayMatrix() });
        const float motion = RenderEffects::BlurMilliradians(MotionBlur::Sigma(travel.Length()), _intrinsics);
        Tracking.Update(_site, Optics, _intrinsics, _pose, pathTime, *_imageManager,
            std::sqrt(Effects.BlurSigma * Effects.BlurSigma + motion * motion));
    } else {
        _latest.reset();
        _cameraManager->SetLatestImage(nullptr);
    }
    DetectFloor(runs);
    _touches = TouchSource ? TouchSource(previous, pathTime) : Touches.Evaluate(previous, pathTime);
    OnTouches.Raise(_touches);
}

Vec2 SimulatedDevice::ExposureTravel(double pathTime) const
{
    if (!(Effects.ExposureSeconds > 0.0f)) {
        return Vec2::Zero();
    }
    // Where the phone was as the shutter opened. A pose source is a hand read live, known only at
    // the frames: the way between the last frame and this one. A shutter stays open no longer than
    // a frame lasts.
    const double opening = pathTime - static_cast<double>(Effects.ExposureSeconds);
    Pose opened = _pose;
    if (!PoseSource) {
        opened = _path.Evaluate(opening);
    } else if (std::isfinite(_previousPathTime) && pathTime > _previousPathTime) {
        opened = CameraPath().Add(_previousPathTime, _previousPose).Add(pathTime, _pose).Evaluate(opening);
    }
    const Mat4 toNow = _pose.WorldToLocal();
    const Mat4 toOpened = opened.WorldToLocal();
    // The longest way any of these went: the point at the image's centre (at the distance of the
    // nearest plaque in view, else 3 m) and the corners of the plaques in view. A walk towards a
    // plaque leaves its centre in place but spreads its corners.
    float depth = 3.0f;
    std::vector<Vec3> points;
    for (const SitePlaque& plaque : _site.Plaques) {
        if (!SimulatedImageTracking::InView(plaque, Optics, _intrinsics, _pose)) {
            continue;
        }
        depth = std::min(depth, toNow.MultiplyPoint3x4(plaque.Pose.Position).z);
        const float hw = plaque.Size.x / 2.0f, hh = plaque.Size.y / 2.0f;
        for (const Vec3 corner : { Vec3 { -hw, 0, hh }, Vec3 { hw, 0, hh }, Vec3 { hw, 0, -hh }, Vec3 { -hw, 0, -hh } }) {
            points.push_back(plaque.Pose.LocalToWorld().MultiplyPoint3x4(corner));
        }
    }
    const Vec2 centre { static_cast<float>(_intrinsics.Width) / 2.0f, static_cast<float>(_intrinsics.Height) / 2.0f };
    points.push_back(_pose.LocalToWorld().MultiplyPoint3x4(Optics.RayThroughImagePoint(_intrinsics, centre) * depth));
    Vec2 longest = Vec2::Zero();
    for (const Vec3 point : points) {
        const auto now = Optics.ImagePointOf(_intrinsics, toNow.MultiplyPoint3x4(point));
        const auto before = Optics.ImagePointOf(_intrinsics, toOpened.MultiplyPoint3x4(point));
        if (now && before && (*now - *before).LengthSquared() > longest.LengthSquared()) {
            longest = *now - *before;
        }
    }
    return longest;
}

void SimulatedDevice::DetectFloor(bool cameraRuns)
{
    if (!cameraRuns) {
        if (_floor) {
            _planeManager->RemovePlane(_floor);
            _floor.reset();
        }
        return;
    }
    if (_floor && !_floor->IsDestroyed()) {
        return;
    }
    // None while the detection is disabled: found on the first frame it is enabled.
    const FloorPlane& floor = _site.Floor;
    _floor = _planeManager->AddPlane(Pose { { floor.Centre.x, floor.Height, floor.Centre.y }, Quat::Identity() }, floor.Extent);
}

bool SimulatedDevice::RaycastFloor(Vec2 screenPoint, Vec3& hit) const
{
    const CameraIntrinsics intrinsics = _frames > 0 ? _intrinsics : Optics.IntrinsicsFor(Optics.StartConfiguration);
    const Vec2 image = Optics.ImagePointOfViewport(intrinsics, Optics.ViewportOfScreenPoint(screenPoint));
    const Vec3 direction = _pose.Rotation * Optics.RayThroughImagePoint(intrinsics, image);
    return _site.Floor.Raycast(_pose.Position, direction, hit);
}

bool SimulatedDevice::ViewTables() const
{
    // No picture while the camera does not run, as on a phone.
    if (!CameraRuns() || !_latest || _renderer.Colour().empty()) {
        return false;
    }
    const int imageWidth = _renderer.ColourWidth();
    const int imageHeight = _renderer.ColourHeight();
    const auto viewSize = Optics.ViewSize(_intrinsics);
    // Plain names, not a structured binding: the lambda below captures them.
    const int width = viewSize.first;
    const int height = viewSize.second;
    // The display matrix only turns and mirrors, so each image axis follows one view axis: the
    // image pixel of a view pixel's centre is looked up per column and per row.
    const auto imageOf = [&](int i, int j) {
        const Vec2 viewport { (static_cast<float>(i) + 0.5f) / static_cast<float>(width), 1.0f - (static_cast<float>(j) + 0.5f) / static_cast<float>(height) };
        const Vec2 p = Optics.ImagePointOfViewport(_intrinsics, viewport);
        return std::pair { std::clamp(static_cast<int>(std::floor(p.x)), 0, imageWidth - 1), std::clamp(static_cast<int>(std::floor(p.y)), 0, imageHeight - 1) };
    };
    const bool xFollowsColumns = std::fabs(Optics.ImageRight().x) > 0.5f;
    _viewColumns.resize(static_cast<std::size_t>(std::max(width, 0)));
    _viewRows.resize(static_cast<std::size_t>(std::max(height, 0)));
    for (int i = 0; i < width; ++i) {
        const auto [x, y] = imageOf(i, 0);
        _viewColumns[static_cast<std::size_t>(i)] = xFollowsColumns ? x : y * imageWidth;
    }
    for (int j = 0; j < height; ++j) {
        const auto [x, y] = imageOf(0, j);
        _viewRows[static_cast<std::size_t>(j)] = xFollowsColumns ? y * imageWidth : x;
    }
    return true;
}

bool SimulatedDevice::ViewPicture(PictureCover::View& view) const
{
    if (!ViewTables()) {
        return false;
    }
    view = { _renderer.Colour(), 4, _viewColumns, _viewRows };
    return true;
}

std::shared_ptr<const Texture2D> SimulatedDevice::ViewImage() const
{
    if (!CameraRuns()) {
        return nullptr;
    }
    if (_viewFrame == _frames && _view) {
        return _view;
    }
    if (!ViewTables()) {
        return nullptr;
    }
    const auto colour = _renderer.Colour();
    const int width = static_cast<int>(_viewColumns.size());
    const int height = static_cast<int>(_viewRows.size());
    if (!_view || _view->Width() != width || _view->Height() != height) {
        _view = Texture2D::Create(width, height, TextureFormat::RGB24);
    }
    const auto pixels = _view->Pixels();
    std::uint8_t* out = pixels.data();
    for (const std::int32_t row : _viewRows) {
        for (const std::int32_t column : _viewColumns) {
            const std::uint8_t* in = colour.data() + static_cast<std::size_t>(row + column) * 4;
            out[0] = in[0], out[1] = in[1], out[2] = in[2];
            out += 3;
        }
    }
    _viewFrame = _frames;
    return _view;
}

void SimulatedDevice::AddPlacedObject(const std::shared_ptr<GameObject>& object, std::shared_ptr<const Model> model)
{
    std::erase_if(_placed, [](const Placed& placed) { return placed.Object.expired(); });
    _placed.push_back({ object, std::move(model) });
}

void SimulatedDevice::ConnectView(ARViewRenderer& renderer)
{
    std::weak_ptr<SimulatedDevice> weak = shared_from_this();
    renderer.ImageProvider = [weak]() -> std::shared_ptr<const Texture2D> {
        const auto device = weak.lock();
        return device ? device->ViewImage() : nullptr;
    };
    // The view reads the colour frame where it lies, without the upright copy.
    renderer.ViewProvider = [weak](PictureCover::View& view) {
        const auto device = weak.lock();
        return device && device->ViewPicture(view);
    };
    renderer.ModelProvider = [weak] {
        std::vector<ARViewRenderer::PlacedModel> models;
        if (const auto device = weak.lock()) {
            for (const Placed& placed : device->_placed) {
                const auto object = placed.Object.lock();
                if (object && !object->IsDestroyed() && placed.Shown) {
                    models.push_back({ object->Transform().LocalToWorld(), placed.Shown });
                }
            }
        }
        return models;
    };
}

} // namespace Platform
