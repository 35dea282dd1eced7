#include "RecognitionScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <random>

RecognitionScene RecognitionScene::Generate(std::uint64_t seed, int index)
{
    // Our own uniform on the engine's bits, so that the scenes do not depend on the library's distributions.
    std::mt19937_64 engine(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull + 1u);
    const auto uniform = [&](double low, double high) {
        return static_cast<float>(low + (high - low) * static_cast<double>(engine() >> 11) * 0x1.0p-53);
    };
    const auto pick = [&](int count) { return static_cast<int>(engine() % static_cast<std::uint64_t>(count)); };
    const auto side = [&] { return pick(2) == 0 ? 1.0f : -1.0f; };

    RecognitionScene s;
    s.Index = index;
    constexpr int storyCount = static_cast<int>(std::size(Stories));
    const int story = pick(storyCount);
    s.Story = Stories[story];
    // A third of the scenes: the tracker names another story.
    if (index % 3 == 2) {
        s.TrackedAs = Stories[(story + 1 + pick(storyCount - 1)) % storyCount];
    }
    s.AngleDeg = uniform(0.0, 60.0) * side();
    s.Distance = uniform(0.7, 3.0);
    s.ApproachLength = uniform(0.5, 1.5);
    s.ApproachSpeed = uniform(0.2, 1.0);
    // A third sharp, a third lightly and a third heavily blurred, up to the tracker's limit for
    // finding a plaque (1.5 mrad, optics and motion together).
    switch (index % 9 / 3) {
    case 0: s.Blur = uniform(0.0, 0.5); break;
    case 1: s.Blur = uniform(0.5, 1.0); break;
    default: s.Blur = uniform(1.0, 1.5); break;
    }
    s.Noise = uniform(0.0, 12.0);
    s.Gain = uniform(0.35, 1.35);
    s.Flicker = uniform(0.0, 0.12);
    s.Vignette = uniform(0.0, 0.4);
    s.Exposure = uniform(1.0 / 120.0, 1.0 / 30.0);
    s.ElevationDeg = uniform(0.0, 8.0) * side();
    s.RollDeg = uniform(0.0, 10.0) * side();
    s.Shake = uniform(0.1, 1.0);
    s.ShakeSeed = engine();
    // A sensor's black level lifted by flare, or set a little low.
    s.Bias = uniform(-10.0, 20.0);
    // Half the scenes: the light changes while the visitor scans.
    if (pick(2) == 0) {
        s.GainAfter = uniform(0.35, 1.35);
        s.LightChangeAt = uniform(0.0, 0.3);
        s.LightChangeSeconds = uniform(0.3, 2.0);
    } else {
        s.GainAfter = s.Gain;
    }
    return s;
}

float RecognitionScene::GainAt(double sinceSighting) const
{
    if (!LightChanges()) {
        return Gain;
    }
    const double t = std::clamp((sinceSighting - static_cast<double>(LightChangeAt)) / static_cast<double>(LightChangeSeconds), 0.0, 1.0);
    // Eased at both ends, as a cloud's edge passes.
    const float w = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * t));
    return Gain + (GainAfter - Gain) * w;
}
