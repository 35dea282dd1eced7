#pragma once

#include <any>
#include <string_view>

namespace Kelvarra {

// The app's reading of a layout's "data-source": a story asset's name ("Stories/01_OldMill.json")
// becomes that story, as the home page's cards expect.
class StoryDataSource {
public:
    // The story, or the text itself when it names no readable story asset (with a warning when the
    // asset exists but is broken).
    static std::any Resolve(std::string_view name);

    StoryDataSource() = delete;
};

} // namespace Kelvarra
