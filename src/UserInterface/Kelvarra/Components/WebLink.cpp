#include "UserInterface/Kelvarra/Components/WebLink.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/Services/WebUrl.h"

namespace KelvarraUI {

bool WebLink::IsWebUrl(const std::string& url) { return Platform::WebUrl::IsValid(url); }

bool WebLink::Open(const std::string& url)
{
    if (!IsWebUrl(url)) {
        Platform::Log::Error("LinkLabel URL is invalid, URL:" + url);
        return false;
    }
    Platform::UrlOpener::Open(url);
    return true;
}

} // namespace KelvarraUI
