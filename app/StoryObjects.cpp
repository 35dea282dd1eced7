#include "app/StoryObjects.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Simulator/SimulatedDevice.h"

#include <string_view>

namespace Kelvarra {

namespace {

struct Shape {
    std::string_view TemplateName;
    // Metres.
    float Size { 0.3f };
};

// The names the story assets give as their object.
constexpr Shape Shapes[] = {
    { "OldMillModel", 0.35f },
    { "OldSchoolHouseModel", 0.3f },
    { "HarbourLightModel", 0.4f },
};

} // namespace

void StoryObjects::Register(const std::shared_ptr<Platform::SimulatedDevice>& device)
{
    const std::weak_ptr<Platform::SimulatedDevice> weak = device;
    for (const Shape& shape : Shapes) {
        if (Platform::ObjectTemplateRegistry::Find(shape.TemplateName)) {
            continue;
        }
        const float size = shape.Size;
        Platform::ObjectTemplateRegistry::Register(std::make_shared<Platform::ObjectTemplate>(std::string(shape.TemplateName),
            [weak, size](Platform::GameObject& instance) {
                if (const auto phone = weak.lock()) {
                    phone->AddPlacedObject(instance.shared_from_this(), size);
                }
            }));
    }
}

} // namespace Kelvarra
