#include "Platform/Simulator/Site.h"

#include <algorithm>

namespace Platform {

SitePlaque* Site::Find(std::string_view name)
{
    const auto found = std::find_if(Plaques.begin(), Plaques.end(), [name](const SitePlaque& p) { return p.Name == name; });
    return found == Plaques.end() ? nullptr : &*found;
}

const SitePlaque* Site::Find(std::string_view name) const
{
    return const_cast<Site*>(this)->Find(name);
}

} // namespace Platform
