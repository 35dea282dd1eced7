#pragma once

#include <filesystem>
#include <string>

namespace Kelvarra {

// How a visit went.
struct VisitSummary {
    // Every step happened.
    bool Completed { false };
    // Why the visit stopped early.
    std::string Error;
    // The recognised story's display and identifying names.
    std::string Story;
    std::string IdentifiableName;
    // OCR readings from the start of scanning to the recognition, and the visit's seconds between.
    int Readings { 0 };
    double ScanSeconds { 0.0 };
    std::filesystem::path Screenshot;
    // The storyboard of the screens, when they were asked for.
    std::filesystem::path Storyboard;
    int Frames { 0 };
};

} // namespace Kelvarra
