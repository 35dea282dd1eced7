#pragma once

#include "AR/Story.h"

#include <memory>
#include <string_view>
#include <vector>

namespace KelvarraAR {

// The story catalogue: the stories in their fixed order, loaded once at start-up and unchanged
// afterwards. The scanner and the screens reach it through Instance().
class StoryManager {
public:
    // Makes the single story manager. While a live one exists a second is not kept: the result is
    // none and Instance() stays the first.
    static std::shared_ptr<StoryManager> Create();
    // The live story manager; none before one is made and after it is destroyed.
    static std::shared_ptr<StoryManager> Instance();

    StoryManager(const StoryManager&) = delete;
    StoryManager& operator=(const StoryManager&) = delete;

    // Authored list, or the folder's stories once LoadStories has run with LoadStoriesFromResources.
    std::vector<std::shared_ptr<const Story>> Stories;
    bool LoadStoriesFromResources { false };

    // The first story whose identifying name equals name exactly (ordinal, case-sensitive), or none.
    bool Find(std::string_view name, std::shared_ptr<const Story>& story) const;

    // The catalogue step of start-up: with LoadStoriesFromResources, Stories becomes every story file
    // of the resource folder "Stories" in the store's order. A file that cannot be read, is not valid
    // JSON or lacks a field is skipped with an error line naming it; the others load.
    void LoadStories();

private:
    StoryManager() = default;
};

} // namespace KelvarraAR
