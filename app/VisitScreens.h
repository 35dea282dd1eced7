#pragma once

#include "Platform/Screen/PhoneScreen.h"
#include "app/Storyboard.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class Camera;
namespace UI {
class UIDocument;
}
}

namespace Kelvarra {

// The pictures of a visit's screens: the phone's screen composed at each step the visit names,
// written into a folder as PNG in order ("01_loading.png", "02_splash.png" ...), and at the end
// one storyboard of them all. It owns the screen it composes on. Main thread only.
class VisitScreens {
public:
    static constexpr std::string_view StoryboardName = "storyboard.png";

    // Makes the folder when it is missing; throws std::runtime_error when it cannot.
    explicit VisitScreens(std::filesystem::path folder);

    // Composes the screen as it is now and writes it as the next step. Each file reaches its name
    // whole or not at all. Throws std::runtime_error naming the file when it cannot be written.
    std::filesystem::path Capture(std::string_view caption, Platform::Camera* camera, Platform::UI::UIDocument* document);
    // Writes the storyboard and returns its path. Throws std::runtime_error when it cannot.
    std::filesystem::path WriteStoryboard() const;

    const std::vector<std::filesystem::path>& Files() const { return _files; }

    // "More information, the next category" becomes "more-information-the-next-category".
    static std::string FileStem(std::string_view caption);

private:
    std::filesystem::path _folder;
    Platform::PhoneScreen _screen;
    std::vector<Storyboard::Picture> _pictures;
    std::vector<std::filesystem::path> _files;
};

} // namespace Kelvarra
