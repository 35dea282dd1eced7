#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Kelvarra {

// What one visit is told on the command line.
struct VisitOptions {
    // The identifying name of the story whose plaque the visitor scans.
    std::string Story { "Old Mill" };
    // Empty: the default folders (the gallery lives in the data folder).
    std::filesystem::path DataFolder;
    std::filesystem::path GalleryFolder;
    // The simulated device's noise and the visit's timeline follow it.
    std::uint64_t Seed { 7 };
    // Links print on standard output instead of opening in the browser.
    bool PrintUrls { false };
    // Empty: no pictures of the screen. Otherwise the screen at each step and a storyboard go there.
    std::filesystem::path ScreensFolder;
};

} // namespace Kelvarra
