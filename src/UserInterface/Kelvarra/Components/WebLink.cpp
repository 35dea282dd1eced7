/*
 * Parses a text with uriparser and hands it to the system only if it is an http or https URI with
 * a host.
 */
#include "UserInterface/Kelvarra/Components/WebLink.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/UrlOpener.h"

#include <cctype>
#include <string_view>

#include <uriparser/Uri.h>

namespace KelvarraUI {

namespace {

// Only the first argument is lowered, so the second must already be in lower case: "HTTPS" matches
// "https". The cast is needed because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) {
            return false;
        }
    }
    return true;
}

// The view points into existing text and copies nothing; an absent part becomes an empty view.
std::string_view Part(const UriTextRangeA& range)
{
    return range.first ? std::string_view(range.first, static_cast<std::size_t>(range.afterLast - range.first)) : std::string_view();
}

} // namespace

bool WebLink::IsWebUrl(const std::string& url)
{
    UriUriA uri;
    const char* errorAt = nullptr;
    // The whole text, so that a NUL inside it fails the parse instead of ending the URL early.
    if (uriParseSingleUriExA(&uri, url.data(), url.data() + url.size(), &errorAt) != URI_SUCCESS) {
        return false;
    }
    // A relative reference such as "page.html" has no scheme and so matches neither name below.
    const std::string_view scheme = Part(uri.scheme);
    // Those schemes need a host.
    const bool web = (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) && !Part(uri.hostText).empty();
    uriFreeUriMembersA(&uri);
    return web;
}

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
