#include "AR/StoryManager.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"

#include <filesystem>
#include <string>

namespace KelvarraAR {

namespace {

std::weak_ptr<StoryManager>& InstanceSlot()
{
    static std::weak_ptr<StoryManager> instance;
    return instance;
}

} // namespace

std::shared_ptr<StoryManager> StoryManager::Create()
{
    if (!InstanceSlot().expired()) {
        return nullptr;
    }
    std::shared_ptr<StoryManager> manager(new StoryManager());
    InstanceSlot() = manager;
    return manager;
}

std::shared_ptr<StoryManager> StoryManager::Instance() { return InstanceSlot().lock(); }

bool StoryManager::Find(std::string_view name, std::shared_ptr<const Story>& story) const
{
    for (const auto& entry : Stories) {
        if (entry && entry->IdentifiableName == name) {
            story = entry;
            return true;
        }
    }
    story = nullptr;
    return false;
}

void StoryManager::LoadStories()
{
    if (!LoadStoriesFromResources) {
        return;
    }
    std::vector<std::shared_ptr<const Story>> loaded;
    for (const std::string& file : Platform::ResourceStore::ListFolder("Stories", ".json")) {
        const auto text = Platform::ResourceStore::ReadText(file);
        if (!text) {
            Platform::Log::Error(Platform::Format("[StoryManager] Skipped story file '{0}': it cannot be read", file));
            continue;
        }
        std::string error;
        auto story = Story::FromJson(std::filesystem::path(file).stem().string(), *text, error);
        if (!story) {
            Platform::Log::Error(Platform::Format("[StoryManager] Skipped story file '{0}': {1}", file, error));
            continue;
        }
        loaded.push_back(std::move(story));
    }
    Stories = std::move(loaded);
    for (const auto& story : Stories) {
        Platform::Log::Info(story->IdentifiableName);
    }
}

} // namespace KelvarraAR
