/*
 * Resolves a name to a story, falling back to the name itself. Callers must tell the two apart by
 * the type inside the std::any: std::string or std::shared_ptr<const Story>.
 */
#include "app/StoryDataSource.h"

#include "AR/Story.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Kelvarra {

std::any StoryDataSource::Resolve(std::string_view name)
{
    if (!name.starts_with("Stories/")) {
        return std::string(name);
    }
    const auto text = Platform::ResourceStore::ReadText(name);
    if (!text) {
        return std::string(name);
    }
    std::string error;
    // The stem is the file name without folder or extension: "Stories/01_OldMill.json" gives
    // "01_OldMill".
    auto story = KelvarraAR::Story::FromJson(std::filesystem::path(name).stem().string(), *text, error);
    if (!story) {
        Platform::Log::Warning("[StoryDataSource] The story asset " + std::string(name) + " cannot be read: " + error);
        return std::string(name);
    }
    return std::shared_ptr<const KelvarraAR::Story>(std::move(story));
}

} // namespace Kelvarra
