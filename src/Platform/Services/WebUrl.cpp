/*
 * Parses a link with uriparser, then accepts it by its scheme and host.
 */
#include "Platform/Services/WebUrl.h"

#include <cctype>
#include <string_view>

#include <uriparser/Uri.h>

namespace Platform {

namespace {

// Only the first argument is folded, so the second must already be lower case.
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

// An absent part has a null start and becomes an empty view. Otherwise the view points into the
// parsed text without copying it.
std::string_view Part(const UriTextRangeA& range)
{
    return range.first ? std::string_view(range.first, static_cast<std::size_t>(range.afterLast - range.first)) : std::string_view();
}

} // namespace

bool WebUrl::IsValid(const std::string& url)
{
    UriUriA uri;
    const char* errorAt = nullptr;
    if (uriParseSingleUriExA(&uri, url.data(), url.data() + url.size(), &errorAt) != URI_SUCCESS) {
        return false;
    }
    const std::string_view scheme = Part(uri.scheme);
    // Those schemes need a host.
    const bool web = (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) && !Part(uri.hostText).empty();
    // Frees what a successful parse allocated, after the last use of the parts.
    uriFreeUriMembersA(&uri);
    return web;
}

} // namespace Platform
