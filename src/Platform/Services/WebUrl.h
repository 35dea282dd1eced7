#pragma once

#include <string>

namespace Platform {

// The check every link passes before the system opens it: an absolute URI (RFC 3986) whose scheme is
// http or https, with a host. The whole text is parsed, so an embedded NUL fails.
class WebUrl {
public:
    WebUrl() = delete;

    static bool IsValid(const std::string& url);
};

} // namespace Platform
