#pragma once

#include <memory>

namespace Platform {
class SimulatedDevice;
}

namespace Kelvarra {

// The 3D object templates that the stories name, registered with the object template registry:
// each story's model from content/Models, shown by the phone's AR view where it is placed, with
// the story's content behaviours (the mill's MoveTowards, the school house's AudioList, the
// harbour light's AudioEventListener). A model that cannot be loaded is reported as an error and
// its template is not registered, so that story places nothing.
class StoryObjects {
public:
    // Templates already registered stay (the registry keeps the first of a name).
    static void Register(const std::shared_ptr<Platform::SimulatedDevice>& device);

    StoryObjects() = delete;
};

} // namespace Kelvarra
