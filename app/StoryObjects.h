#pragma once

#include <memory>

namespace Platform {
class SimulatedDevice;
}

namespace Kelvarra {

// The 3D object templates that the stories name, registered with the object template registry:
// a plain shape per story, of its own size, that the phone's AR view draws where it is placed.
class StoryObjects {
public:
    // Templates already registered stay (the registry keeps the first of a name).
    static void Register(const std::shared_ptr<Platform::SimulatedDevice>& device);

    StoryObjects() = delete;
};

} // namespace Kelvarra
