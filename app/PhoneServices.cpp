/*
 * Swaps the process-wide services for a visit's own on construction and restores the earlier ones
 * on destruction. Each old value is saved before it is replaced. As the state is global,
 * overlapping instances must be destroyed in reverse order, or an older one's settings come back
 * too late.
 */
#include "app/PhoneServices.h"

#include "Platform/AR/ARSession.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/UrlOpener.h"

namespace Kelvarra {

PhoneServices::PhoneServices(const VisitOptions& options)
{
    _previousDataFolder = Platform::Folders::PersistentDataPathSetting();
    if (!options.DataFolder.empty()) {
        Platform::Folders::SetPersistentDataPath(options.DataFolder);
    }
    // The data folder must be set by now: both the preferences and the default gallery take their
    // place from it.
    _previousPreferences = Platform::Preferences::Install(std::make_shared<Platform::FilePreferences>(Platform::Folders::PersistentDataPath()));
    _galleryFolder = options.GalleryFolder.empty() ? Platform::Folders::PersistentDataPath() / "Gallery" : options.GalleryFolder;
    auto gallery = std::make_shared<Platform::FolderGallery>(_galleryFolder);
    // The visitor allows the app to save into the gallery when asked; a desktop has nobody to ask.
    gallery->SetPermission(Platform::GalleryPermission::Granted);
    _previousGallery = Platform::Gallery::Install(std::move(gallery));
    _previousPrintOnly = Platform::UrlOpener::PrintOnly();
    Platform::UrlOpener::SetPrintOnly(options.PrintUrls);

    // The enabled flag and the screen are saved although the constructor leaves them alone;
    // MainScene::Build, for one, switches AR off.
    _previousArState = Platform::ARSession::State();
    _previousArEnabled = Platform::ARSession::Enabled();
    _previousScreenWidth = Platform::Screen::Width();
    _previousScreenHeight = Platform::Screen::Height();
    _previousOrientation = Platform::Screen::Orientation();
    Platform::ARSession::SetState(Platform::ARSessionState::Ready);
}

PhoneServices::~PhoneServices()
{
    Platform::Screen::Set(_previousScreenWidth, _previousScreenHeight, _previousOrientation);
    Platform::ARSession::SetState(_previousArState);
    Platform::ARSession::SetEnabled(_previousArEnabled);
    Platform::UrlOpener::SetPrintOnly(_previousPrintOnly);
    Platform::Gallery::Install(_previousGallery);
    Platform::Preferences::Install(_previousPreferences);
    Platform::Folders::SetPersistentDataPath(_previousDataFolder);
}

} // namespace Kelvarra
