#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One scene of the recognition benchmark: a plaque on a wall, a visitor who walks up to it and
// stops, and the camera's troubles on the way. The same seed and index give the same scene.
struct RecognitionScene {
    int Index { 0 };
    // The story whose plaque is on the wall.
    std::string Story;
    // The reference the tracker takes it for, when the tracker is wrong.
    std::optional<std::string> TrackedAs;
    // Where the visitor stops: degrees off the plaque's normal (either side) and metres away.
    float AngleDeg { 0.0f };
    float Distance { 1.0f };
    // The walk: metres walked towards the plaque along the same line, and metres per second.
    float ApproachLength { 1.0f };
    float ApproachSpeed { 0.5f };
    // The camera: optical blur in pixels, noise in grey levels, gain, its flicker from frame to
    // frame, vignette, and the shutter time in seconds.
    float Blur { 0.0f };
    float Noise { 0.0f };
    float Gain { 1.0f };
    float Flicker { 0.0f };
    float Vignette { 0.0f };
    float Exposure { 0.0f };

    static constexpr const char* Stories[] = { "Old Mill", "Old School House", "Harbour Light" };

    static RecognitionScene Generate(std::uint64_t seed, int index);
};
