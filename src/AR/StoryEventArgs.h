#pragma once

#include "AR/Story.h"

#include <memory>
#include <utility>

namespace KelvarraAR {

// The argument of the scanner's plaque-found event: the recognised story.
class StoryEventArgs {
public:
    explicit StoryEventArgs(std::shared_ptr<const KelvarraAR::Story> story) : Story(std::move(story)) { }

    std::shared_ptr<const KelvarraAR::Story> Story;
};

} // namespace KelvarraAR
