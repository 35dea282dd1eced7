#pragma once

#include <string>

namespace KelvarraUI {

// The one check that every link of the pages passes before the system opens it, the same as the
// link label's: an absolute URI whose scheme is http or https.
class WebLink {
public:
    WebLink() = delete;

    static bool IsWebUrl(const std::string& url);
    // Opens a web URL in the system's browser (or maps application); any other text is logged at
    // error level and nothing is opened. True when the URL was handed to the system.
    static bool Open(const std::string& url);
};

} // namespace KelvarraUI
