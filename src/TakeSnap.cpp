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

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fmt/format.h>

using Platform::AsyncTask;
using Platform::GalleryPermission;

namespace {

using Pixels = std::shared_ptr<const std::vector<std::uint8_t>>;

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
    try {
        const auto capture = CaptureScreenshotAsync();
        co_await capture;
    } catch (...) {
        Platform::Log::Error(Platform::ExceptionMessage(std::current_exception()));
        OnScreenshotSaved.Raise(false, std::optional<std::string>());
    }
    _busy = false;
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
    const std::filesystem::path temporaryPath = TemporaryPathFor(fileName);
    // Awaited tasks are named: GCC 12 may destroy a temporary of a co_await expression twice.
    const auto write = Platform::WorkerPool::Run([pixels, settings, temporaryPath] {
        // 8-bit RGBA, sRGB, rows tightly packed.
        const std::vector<std::uint8_t> encoded = settings.format == ScreenShotSettings::Format::PNG
            ? Platform::PngCodec::Encode(*pixels, settings.width, settings.height, 4)
            : Platform::JpegCodec::Encode(*pixels, settings.width, settings.height, settings.jpgQuality);
        if (encoded.empty()) {
            throw std::runtime_error(fmt::format("Could not encode the screenshot as {}.", Platform::EnumName(settings.format)));
        }
        Platform::FileSystem::WriteAllBytes(temporaryPath, encoded);
    });
    co_await write;
    pixels.reset();

    Platform::Gallery::Current()->SaveImage(temporaryPath, Album, fileName,
        [weak = weak_from_this(), temporaryPath](bool success, const std::optional<std::string>& path) {
            Platform::Log::Info(Platform::Format("Media save result: {0} {1}", success, path));
            std::error_code ignored;
            std::filesystem::remove(temporaryPath, ignored);
            if (const auto self = weak.lock()) {
                self->OnScreenshotSaved.Raise(success, path);
            }
        });
}

std::string TakeSnap::CreateFileName() const
{
    return Platform::Format("KelvarraQX_{0:yyyyMMddTHHmmss}.{1}", Platform::LocalTime::Now(), LowerCase(Platform::EnumName(_settings.format)));
}
