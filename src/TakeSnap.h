#pragma once

#include "Platform/Core/AsyncTask.h"
#include "Platform/Core/Event.h"
#include "Platform/Media/GalleryPermission.h"
#include "ScreenShotSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {
class Camera;
}

// Saves a picture of the main camera's view into the gallery album "KelvarraQX": renders the
// camera once into a pooled target, reads it back without stalling the frame, encodes it on a
// worker into a temporary file and hands that to the gallery bridge. Made only through Create:
// its asynchronous steps hold it weakly and do nothing more once it is gone.
class TakeSnap : public std::enable_shared_from_this<TakeSnap> {
public:
    // Takes the scene's main camera, which must exist by then.
    static std::shared_ptr<TakeSnap> Create();

    // Raised once for each capture that passed the checks of TakeScreenshot: with false and no
    // path when it failed, otherwise with the gallery's result.
    Platform::Event<bool, const std::optional<std::string>&> OnScreenshotSaved;
    static constexpr std::string_view Album = "KelvarraQX";

    // Asks the gallery for write permission; true when it is granted.
    Platform::AsyncTask<bool> Init();
    // Starts a capture unless permission is missing or one is under way (logged, nothing raised).
    void TakeScreenshot();

private:
    TakeSnap();

    Platform::AsyncTask<bool> RequestGalleryWritePermissionAsync();
    Platform::AsyncTask<> RunScreenshotAsync();
    Platform::AsyncTask<> CaptureScreenshotAsync();
    std::string CreateFileName() const;

    ScreenShotSettings _settings { 1080, 2340, ScreenShotSettings::Format::PNG, 90 };
    std::weak_ptr<Platform::Camera> _camera;
    Platform::GalleryPermission _permission { Platform::GalleryPermission::Denied };
    bool _busy { false };
};
