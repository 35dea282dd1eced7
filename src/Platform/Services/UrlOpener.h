#pragma once

#include <functional>
#include <string>

namespace Platform {

// Opens URLs in the system's browser. The desktop opener starts `xdg-open` with the URL as its
// only argument (an argument vector, never a shell), or prints the URL on standard output when
// told to or when no `xdg-open` is installed; tests install an opener of their own. Main thread
// only.
class UrlOpener {
public:
    using Opener = std::function<void(const std::string& url)>;

    static void Open(const std::string& url);

    // Returns the previous opener; an empty one restores the desktop opener.
    static Opener Install(Opener opener);

    // The desktop opener prints each URL on a line of standard output instead of starting a browser.
    static void SetPrintOnly(bool printOnly);
    static bool PrintOnly();
};

} // namespace Platform
