// The check every link passes before it is handed to the system's opener.
#include "FuzzCheck.h"
#include "Platform/Services/WebUrl.h"
#include "QuietLog.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool StartsWithIgnoringCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string url(reinterpret_cast<const char*>(data), size);
    if (!Platform::WebUrl::IsValid(url)) {
        return 0;
    }
    // What passes is a web address in plain printable ASCII: no NUL, space, control or other byte can
    // reach the opener's argument.
    FUZZ_CHECK(StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://"));
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        FUZZ_CHECK(byte > 0x20 && byte < 0x7F);
    }
    return 0;
}
