/*
 * Keeps named booleans in a map; reading an unknown name adds no entry.
 */
#include "Platform/Media/Animator.h"

namespace Platform {

void Animator::SetBool(std::string_view name, bool value)
{
    // The map's transparent comparator accepts the string_view, so a std::string is built only for
    // a new name.
    if (const auto it = _bools.find(name); it != _bools.end()) {
        it->second = value;
    } else {
        _bools.emplace(std::string(name), value);
    }
}

bool Animator::GetBool(std::string_view name) const
{
    const auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

} // namespace Platform
