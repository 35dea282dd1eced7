/*
 * Turns a seed into a repeatable hand movement. The constructor draws a frequency and a phase for
 * each wave of each axis, Sum adds up one axis's sines at a given time, and Apply lays the results
 * on a pose. Nothing changes after construction, so the same time gives the same shake in any
 * order of calls.
 */
#include "HandShake.h"

#include "Platform/Core/SplitMix.h"

#include <cmath>
#include <numbers>

namespace {

// Per wave: its band of frequencies, Hz, and its amplitude at full strength, in degrees of turn
// and metres of position.
struct Band {
    double Low, High;
    float Degrees, Metres;
};
constexpr Band Bands[] = { { 0.3, 1.2, 0.5f, 0.004f }, { 1.5, 4.0, 0.12f, 0.001f }, { 7.0, 11.0, 0.025f, 0.0001f } };

} // namespace

HandShake::HandShake(std::uint64_t seed, float strength)
{
    std::uint64_t n = 0;
    // The counter makes each draw different. Reordering the draws changes the movement that a seed
    // stands for.
    const auto uniform = [&] { return Platform::SplitMix::Uniform(Platform::SplitMix::Mix(seed ^ ++n * 0x9E3779B97F4A7C15ull)); };
    for (int axis = 0; axis < Axes; ++axis) {
        for (int wave = 0; wave < Waves; ++wave) {
            const Band& band = Bands[wave];
            Wave& w = _waves[static_cast<std::size_t>(axis)][static_cast<std::size_t>(wave)];
            w.Hertz = band.Low + (band.High - band.Low) * static_cast<double>(uniform());
            w.Phase = 2.0 * std::numbers::pi * static_cast<double>(uniform());
            // Axes 0 to 2 turn, in degrees; 3 to 5 shift, in metres.
            w.Amplitude = strength * (axis < 3 ? band.Degrees : band.Metres);
        }
    }
}

float HandShake::Sum(int axis, double time) const
{
    double sum = 0.0;
    for (const Wave& w : _waves[static_cast<std::size_t>(axis)]) {
        sum += static_cast<double>(w.Amplitude) * std::sin(2.0 * std::numbers::pi * w.Hertz * time + w.Phase);
    }
    return static_cast<float>(sum);
}

Platform::Pose HandShake::Apply(const Platform::Pose& pose, double time) const
{
    using Platform::Quat;
    using Platform::Vec3;
    const Quat turn = Quat::AngleAxis(Sum(0, time), Vec3::Up()) * Quat::AngleAxis(Sum(1, time), Vec3::Right())
        * Quat::AngleAxis(Sum(2, time), Vec3::Forward());
    const Vec3 shift { Sum(3, time), Sum(4, time), Sum(5, time) };
    // The shift is rotated into the world and the turn multiplied on the right, so both act along
    // the camera's own axes.
    return { pose.Position + pose.Rotation * shift, pose.Rotation * turn };
}
