#include "app/StoryObjects.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/ObjectTemplate.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Media/Animator.h"
#include "Platform/Media/AudioSource.h"
#include "Platform/Render/Model.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "StoryScripts/HarbourLight/AudioEventListener.h"
#include "StoryScripts/OldMill/MoveTowards.h"
#include "StoryScripts/OldSchoolHouse/AudioList.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Kelvarra {

namespace {

constexpr int Frequency = 44100;

// The mill keeps to where it was placed: its MoveTowards runs to its own place (objects have no
// parents, so there is no child to move) and then tells the animator the movement has ended.
void OldMill(Platform::GameObject& instance)
{
    instance.AddComponent<Platform::Animator>()->SetBool("Moving", true);
    instance.AddComponent<MoveTowards>(instance.weak_from_this());
}

// The school bell rings, then the class is heard at its lesson, once.
void OldSchoolHouse(Platform::GameObject& instance)
{
    const auto bell = instance.AddComponent<Platform::AudioSource>(Frequency * 2, Frequency, false);
    const auto lesson = instance.AddComponent<Platform::AudioSource>(Frequency * 5, Frequency, false);
    instance.AddComponent<AudioList>(std::vector<std::weak_ptr<Platform::AudioSource>> { bell, lesson });
}

// The foghorn sounds on a loop until it has played through once; then the listener stops it.
void HarbourLight(Platform::GameObject& instance)
{
    const auto horn = instance.AddComponent<Platform::AudioSource>(Frequency * 3, Frequency, true);
    horn->Play();
    const auto listener = instance.AddComponent<AudioEventListener>(std::weak_ptr<Platform::AudioSource>(horn));
    listener->OnAudioSourceFinished.Subscribe([] { Platform::Log::Info("Harbour Light: the foghorn has sounded"); });
}

struct StoryObject {
    std::string_view TemplateName;
    // Relative to the content folder.
    std::string_view ModelFile;
    void (*Behaviours)(Platform::GameObject& instance);
};

// The names the story assets give as their object.
constexpr StoryObject Objects[] = {
    { "OldMillModel", "Models/OldMill.gltf", OldMill },
    { "OldSchoolHouseModel", "Models/OldSchoolHouse.gltf", OldSchoolHouse },
    { "HarbourLightModel", "Models/HarbourLight.gltf", HarbourLight },
};

} // namespace

void StoryObjects::Register(const std::shared_ptr<Platform::SimulatedDevice>& device)
{
    const std::weak_ptr<Platform::SimulatedDevice> weak = device;
    for (const StoryObject& object : Objects) {
        if (Platform::ObjectTemplateRegistry::Find(object.TemplateName)) {
            continue;
        }
        std::shared_ptr<const Platform::Model> model;
        try {
            model = Platform::Model::Load(Platform::ResourceStore::Root() / object.ModelFile);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string(error.what()) + "; the template " + std::string(object.TemplateName) + " is not registered");
            continue;
        }
        const auto behaviours = object.Behaviours;
        Platform::ObjectTemplateRegistry::Register(std::make_shared<Platform::ObjectTemplate>(std::string(object.TemplateName),
            [weak, model, behaviours](Platform::GameObject& instance) {
                if (const auto phone = weak.lock()) {
                    phone->AddPlacedObject(instance.shared_from_this(), model);
                }
                behaviours(instance);
            }));
    }
}

} // namespace Kelvarra
