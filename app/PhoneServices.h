#pragma once

#include "Platform/AR/ARSessionState.h"
#include "Platform/Services/Screen.h"
#include "app/VisitOptions.h"

#include <filesystem>
#include <memory>

namespace Platform {
class IGallery;
class IPreferences;
}

namespace Kelvarra {

// What a visit, scripted or by hand, installs process-wide for the app: the data folder, the
// preferences store, the gallery folder (saving into it is allowed, as the visitor allows it), how
// links open, and an AR platform that is ready. The destructor puts back what was there: those,
// the AR session's state and whether it was on, and the screen's size.
class PhoneServices {
public:
    explicit PhoneServices(const VisitOptions& options);
    ~PhoneServices();
    PhoneServices(const PhoneServices&) = delete;
    PhoneServices& operator=(const PhoneServices&) = delete;

    const std::filesystem::path& GalleryFolder() const { return _galleryFolder; }

private:
    std::filesystem::path _galleryFolder;
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    std::shared_ptr<Platform::IGallery> _previousGallery;
    std::filesystem::path _previousDataFolder;
    bool _previousPrintOnly { false };
    Platform::ARSessionState _previousArState { Platform::ARSessionState::None };
    bool _previousArEnabled { true };
    int _previousScreenWidth { 0 };
    int _previousScreenHeight { 0 };
    Platform::ScreenOrientation _previousOrientation { Platform::ScreenOrientation::Portrait };
};

} // namespace Kelvarra
