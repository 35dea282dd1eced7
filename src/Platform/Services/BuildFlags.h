#pragma once

#include <string_view>

namespace Platform {

// What kind of build this is. Development builds (KELVARRA_DEVELOPMENT_BUILD) write diagnostics that
// release builds leave out; tests may switch the flag. Safe on any thread.
class BuildFlags {
public:
    BuildFlags() = delete;

    static bool IsDevelopment();
    static void SetDevelopment(bool development);

    // The identifier the app is packaged under.
    static std::string_view ApplicationIdentifier();
};

} // namespace Platform
