#pragma once

#include "Platform/Services/IPreferences.h"

#include <memory>

namespace Platform {

// The process's preferences store. The app installs a file-backed store at start-up; tests install
// an in-memory one. Until one is installed, an in-memory store serves.
class Preferences {
public:
    static IPreferences& Current();
    // Returns the previous store.
    static std::shared_ptr<IPreferences> Install(std::shared_ptr<IPreferences> store);
};

} // namespace Platform
