#include "TakeSnap.h"

#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TaskCompletionSource.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Media/GpuReadback.h"
#include "Platform/Media/GpuReadbackRequest.h"
#include "Platform/Media/IGallery.h"
#include "Platform/Media/JpegCodec.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/TemporaryRenderTexture.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

using Platform::AsyncTask;
using Platform::GalleryPermission;

namespace {

using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;

// The capture's temporary file. Deleted when the last holder lets go (the capture however it
// ends, also when it is dropped with its owner, or the worker job), unless the gallery took it;
// only a file that this capture created is ever deleted.
class TemporaryScreenshot {
public:
    explicit TemporaryScreenshot(std::filesystem::path path) : _path(std::move(path)) { }
    ~TemporaryScreenshot()
    {
        if (_created.load(std::memory_order_acquire) && !_handedOver) {
            std::error_code ignored;
            std::filesystem::remove(_path, ignored);
        }
    }
    TemporaryScreenshot(const TemporaryScreenshot&) = delete;
    TemporaryScreenshot& operator=(const TemporaryScreenshot&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // On the worker.
    void Write(std::span<const std::uint8_t> bytes)
    {
        Platform::FileSystem::WriteNewFile(_path, bytes);
        _created.store(true, std::memory_order_release);
    }
    // The gallery's completion deletes it from now on.
    void HandOver() { _handedOver = true; }

private:
    std::filesystem::path _path;
    std::atomic<bool> _created { false };
    bool _handedOver { false };
};

// Two pictures taken within one second get the same gallery name; each capture still writes a
// file of its own, so that one's save never reads or deletes the file the other's save needs.
std::filesystem::path TemporaryPathFor(const std::string& fileName)
{
    static unsigned long long captures = 0;
    return Platform::Folders::TemporaryCachePath() / fmt::format("{}-{}", ++captures, fileName);
}

std::string LowerCase(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

template <typename Action>
class OnScopeExit {
public:
    explicit OnScopeExit(Action action) : _action(std::move(action)) { }
    ~OnScopeExit() { _action(); }
    OnScopeExit(const OnScopeExit&) = delete;
    OnScopeExit& operator=(const OnScopeExit&) = delete;

private:
    Action _action;
};

// A handler that throws is logged; the capture's own steps still run to their end.
void RaiseSaved(const TakeSnap& snap, bool success, const std::optional<std::string>& path)
{
    try {
        snap.OnScreenshotSaved.Raise(success, path);
    } catch (...) {
        Platform::Log::Error(fmt::format("[TakeSnap] A handler of OnScreenshotSaved threw: {}", Platform::ExceptionDescription(std::current_exception())));
    }
}

} // namespace

std::shared_ptr<TakeSnap> TakeSnap::Create() { return std::shared_ptr<TakeSnap>(new TakeSnap()); }

TakeSnap::TakeSnap() : _camera(Platform::Camera::Main()) { }

AsyncTask<bool> TakeSnap::Init() { return RequestGalleryWritePermissionAsync(); }

AsyncTask<bool> TakeSnap::RequestGalleryWritePermissionAsync()
{
    Platform::TaskCompletionSource<GalleryPermission> answer;
    Platform::Gallery::Current()->RequestImageWritePermission([answer](GalleryPermission permission) { answer.SetResult(permission); });
    const auto answered = answer.Task();
    const GalleryPermission permission = co_await answered;
    _permission = permission;
    co_return permission == GalleryPermission::Granted;
}

void TakeSnap::TakeScreenshot()
{
    if (_permission != GalleryPermission::Granted) {
        Platform::Log::Error("Screenshot permission denied.");
        return;
    }
    if (_busy) {
        Platform::Log::Warning("Screenshot already in progress.");
        return;
    }
    _busy = true;
    RunScreenshotAsync();
}

AsyncTask<> TakeSnap::RunScreenshotAsync()
{
    // However this ends, a new click may start a capture again; the weak hold keeps a frame
    // dropped with its owner from touching it.
    const OnScopeExit clearBusy([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->_busy = false;
        }
    });
    std::exception_ptr failure;
    try {
        const auto capture = CaptureScreenshotAsync();
        co_await capture;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Platform::Log::Error(Platform::ExceptionMessage(failure));
        RaiseSaved(*this, false, std::nullopt);
    }
}

AsyncTask<> TakeSnap::CaptureScreenshotAsync()
{
    const ScreenShotSettings settings = _settings;
    // Given back to the pool however the capture ends, also when it is dropped with its owner.
    Platform::TemporaryRenderTexture target(settings.width, settings.height);

    const auto camera = _camera.lock();
    if (!camera || camera->IsDestroyed()) {
        throw std::runtime_error("There is no main camera to render.");
    }
    camera->TargetTexture = target.Target();
    try {
        camera->Render();
    } catch (...) {
        camera->TargetTexture = nullptr;
        throw;
    }
    camera->TargetTexture = nullptr;

    Platform::TaskCompletionSource<Pixels> readback;
    Platform::GpuReadback::Request(target.Target(), [readback](const Platform::GpuReadbackRequest& request) {
        if (request.HasError()) {
            readback.SetFailure(std::make_exception_ptr(std::runtime_error("GPU readback failed.")));
        } else {
            readback.SetResult(std::make_shared<const std::vector<std::uint8_t>>(request.Data().begin(), request.Data().end()));
        }
    });
    const auto readBack = readback.Task();
    Pixels pixels = co_await readBack;
    target.Release();

    const std::string fileName = CreateFileName();
    const auto temporary = std::make_shared<TemporaryScreenshot>(TemporaryPathFor(fileName));
    // Awaited tasks are named: GCC 12 may destroy a temporary of a co_await expression twice.
    const auto write = Platform::WorkerPool::Run([pixels, settings, temporary] {
        // 8-bit RGBA, sRGB, rows tightly packed.
        const std::vector<std::uint8_t> encoded = settings.format == ScreenShotSettings::Format::PNG
            ? Platform::PngCodec::Encode(*pixels, settings.width, settings.height, 4)
            : Platform::JpegCodec::Encode(*pixels, settings.width, settings.height, settings.jpgQuality);
        if (encoded.empty()) {
            throw std::runtime_error(fmt::format("Could not encode the screenshot as {}.", Platform::EnumName(settings.format)));
        }
        temporary->Write(encoded);
    });
    co_await write;
    pixels.reset();

    const std::filesystem::path temporaryPath = temporary->Path();
    // A refused call leaves the file to `temporary`, which deletes it when the capture ends.
    Platform::Gallery::Current()->SaveImage(temporaryPath, Album, fileName,
        [weak = weak_from_this(), temporaryPath](bool success, const std::optional<std::string>& path) {
            Platform::Log::Info(Platform::Format("Media save result: {0} {1}", success, path));
            std::error_code ignored;
            std::filesystem::remove(temporaryPath, ignored);
            if (const auto self = weak.lock()) {
                RaiseSaved(*self, success, path);
            }
        });
    temporary->HandOver();
}

std::string TakeSnap::CreateFileName() const
{
    return Platform::Format("KelvarraQX_{0:yyyyMMddTHHmmss}.{1}", Platform::LocalTime::Now(), LowerCase(Platform::EnumName(_settings.format)));
}
