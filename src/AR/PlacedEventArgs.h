#pragma once

#include <memory>
#include <utility>

namespace Platform {
class GameObject;
}

namespace KelvarraAR {

// The argument of the placer's placed event: the instance just placed (not its template).
class PlacedEventArgs {
public:
    explicit PlacedEventArgs(std::shared_ptr<Platform::GameObject> prefab) : Prefab(std::move(prefab)) { }

    std::shared_ptr<Platform::GameObject> Prefab;
};

} // namespace KelvarraAR
