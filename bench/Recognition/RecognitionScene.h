#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One scene of the recognition benchmark: a plaque on a wall, a visitor who walks up to it with
// the phone in a shaking hand and stops, and the camera's and the light's troubles on the way. The
// same seed and index give the same scene.
struct RecognitionScene {
    int Index { 0 };
    // The story whose plaque is on the wall.
    std::string Story;
    // The reference the tracker takes it for, when the tracker is wrong.
    std::optional<std::string> TrackedAs;
    // Where the visitor stops: degrees off the plaque's normal (either side), degrees above (or
    // below) it and metres away; the phone turned about its view by RollDeg.
    float AngleDeg { 0.0f };
    float ElevationDeg { 0.0f };
    float RollDeg { 0.0f };
    float Distance { 1.0f };
    // The walk: metres walked towards the plaque along the same line, and metres per second.
    float ApproachLength { 1.0f };
    float ApproachSpeed { 0.5f };
    // The hand: how strongly it shakes, 0 to 1 (HandShake), and the draw of its motion.
    float Shake { 0.0f };
    std::uint64_t ShakeSeed { 0 };
    // The camera: optical blur in milliradians, noise in grey levels, gain and offset, the gain's
    // flicker from frame to frame, vignette, and the shutter time in seconds.
    float Blur { 0.0f };
    float Noise { 0.0f };
    float Gain { 1.0f };
    float Bias { 0.0f };
    float Flicker { 0.0f };
    float Vignette { 0.0f };
    float Exposure { 0.0f };
    // The light changing during the scan (a cloud, a lamp): the gain goes over to GainAfter,
    // starting LightChangeAt seconds after the tracker first finds the plaque, as the scan starts,
    // and taking LightChangeSeconds; none when LightChangeSeconds is 0.
    float GainAfter { 1.0f };
    float LightChangeAt { 0.0f };
    float LightChangeSeconds { 0.0f };

    static constexpr const char* Stories[] = { "Old Mill", "Old School House", "Harbour Light" };

    static RecognitionScene Generate(std::uint64_t seed, int index);

    bool LightChanges() const { return LightChangeSeconds > 0.0f; }
    // The gain at a time after the first sighting, seconds.
    float GainAt(double sinceSighting) const;
};
