/*
 * Holds the one shared store that callers reach through Current and swap through Install.
 */
#include "Platform/Services/Preferences.h"

#include "Platform/Services/MemoryPreferences.h"

#include <utility>

namespace Platform {

namespace {

std::shared_ptr<IPreferences>& Store()
{
    static std::shared_ptr<IPreferences> store = std::make_shared<MemoryPreferences>();
    return store;
}

} // namespace

IPreferences& Preferences::Current() { return *Store(); }

std::shared_ptr<IPreferences> Preferences::Install(std::shared_ptr<IPreferences> store)
{
    // Current dereferences the pointer unchecked, so null becomes a new, empty store.
    if (!store) {
        store = std::make_shared<MemoryPreferences>();
    }
    return std::exchange(Store(), std::move(store));
}

} // namespace Platform
