#include "RecognitionScene.h"

#include <cmath>
#include <iterator>
#include <random>

RecognitionScene RecognitionScene::Generate(std::uint64_t seed, int index)
{
    // Our own uniform on the engine's bits, so that the scenes do not depend on the library's distributions.
    std::mt19937_64 engine(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(index) * 0xBF58476D1CE4E5B9ull + 1u);
    const auto uniform = [&](double low, double high) {
        return static_cast<float>(low + (high - low) * static_cast<double>(engine() >> 11) * 0x1.0p-53);
    };
    const auto pick = [&](int count) { return static_cast<int>(engine() % static_cast<std::uint64_t>(count)); };

    RecognitionScene s;
    s.Index = index;
    constexpr int storyCount = static_cast<int>(std::size(Stories));
    const int story = pick(storyCount);
    s.Story = Stories[story];
    // A third of the scenes: the tracker names another story.
    if (index % 3 == 2) {
        s.TrackedAs = Stories[(story + 1 + pick(storyCount - 1)) % storyCount];
    }
    s.AngleDeg = uniform(0.0, 60.0) * (pick(2) == 0 ? 1.0f : -1.0f);
    s.Distance = uniform(0.7, 3.0);
    s.ApproachLength = uniform(0.5, 1.5);
    s.ApproachSpeed = uniform(0.2, 1.0);
    // A third sharp, a third lightly and a third heavily blurred.
    switch (index % 9 / 3) {
    case 0: s.Blur = uniform(0.0, 0.5); break;
    case 1: s.Blur = uniform(0.5, 1.5); break;
    default: s.Blur = uniform(1.5, 3.0); break;
    }
    s.Noise = uniform(0.0, 6.0);
    s.Gain = uniform(0.6, 1.3);
    s.Flicker = uniform(0.0, 0.12);
    s.Vignette = uniform(0.0, 0.4);
    s.Exposure = uniform(1.0 / 120.0, 1.0 / 30.0);
    return s;
}
