/*
 * Looks up plaques by exact name, returning pointers into the Plaques vector, which stop being
 * valid when it reallocates.
 */
#include "Platform/Simulator/Site.h"

#include <algorithm>

namespace Platform {

const SitePlaque* Site::Find(std::string_view name) const
{
    const auto found = std::find_if(Plaques.begin(), Plaques.end(), [name](const SitePlaque& p) { return p.Name == name; });
    return found == Plaques.end() ? nullptr : &*found;
}

SitePlaque* Site::Find(std::string_view name)
{
    // Const may be cast away because this overload runs on a non-const site.
    return const_cast<SitePlaque*>(static_cast<const Site&>(*this).Find(name));
}

} // namespace Platform
