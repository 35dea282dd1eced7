/*
 * Keeps the process's gallery bridge in one shared slot, filled with the default on first use.
 */
#include "Platform/Media/Gallery.h"

#include "Platform/Media/FolderGallery.h"
#include "Platform/Services/Folders.h"

#include <utility>

namespace Platform {

namespace {

std::shared_ptr<IGallery>& Installed()
{
    // Never deleted, so code that runs during exit can still use the slot.
    static std::shared_ptr<IGallery>* installed = new std::shared_ptr<IGallery>();
    return *installed;
}

std::shared_ptr<IGallery> MakeDefault()
{
    auto gallery = std::make_shared<FolderGallery>(Folders::PersistentDataPath() / "Gallery");
    gallery->SetPermission(GalleryPermission::Granted);
    return gallery;
}

} // namespace

std::shared_ptr<IGallery> Gallery::Current()
{
    auto& installed = Installed();
    if (!installed) {
        installed = MakeDefault();
    }
    return installed;
}

std::shared_ptr<IGallery> Gallery::Install(std::shared_ptr<IGallery> gallery)
{
    // The previous bridge is null if nothing had filled the slot yet; passing that null back
    // installs a new default.
    return std::exchange(Installed(), gallery ? std::move(gallery) : MakeDefault());
}

} // namespace Platform
