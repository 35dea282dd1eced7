#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one scene of the recognition benchmark came to, as one line of text between the scene's
// process and the table.
struct SceneOutcome {
    int Index { 0 };
    // The tracker found the plaque; without it there is no scan.
    bool Detected { false };
    // The scanner's decision: the story and how it was reached.
    std::string Story;
    bool Accepted { false };
    bool Fallback { false };
    // The OCR readings of the scan: each one's OCR time, milliseconds.
    std::vector<int> OcrMs;
    // From the first tracker candidate to the decision: on the device's clock and in real time.
    double SimulatedMs { 0.0 };
    double WallMs { 0.0 };
    // Real time from the later of the first candidate and the end of the walk to the decision: the
    // visitor's wait once standing still.
    double SettledWallMs { 0.0 };
    // Raw OCR of the whole frame first captured, scored alike: the story it names, none when no
    // reading was confident enough.
    std::string BaselineStory;
    int BaselineMs { 0 };
    // Set when the scene could not be run.
    std::string Error;

    std::string Serialise() const;
    // None for a line that is not an outcome.
    static std::optional<SceneOutcome> Parse(std::string_view line);
};
