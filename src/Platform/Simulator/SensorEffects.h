#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform {

// What the simulated camera's sensor does to a frame, in three passes over a plane of floats: the
// colour frame's BT.601 luma lit (gain, bias and the corners' vignette), the optics' Gaussian blur,
// then the noise added and the levels rounded to grey. Vectorised with AVX2 where the processor has
// it; the same results either way, bit for bit. Keeps the blur's scratch plane between frames.
class SensorEffects {
public:
    struct Lighting {
        float Gain { 1.0f };
        float Bias { 0.0f };
        float Vignette { 0.0f };
        // The vignette's centre, pixels, and the squared distance at which it is full.
        float CentreX { 0.0f };
        float CentreY { 0.0f };
        float CornerSquared { 1.0f };
    };

    // A clean sensor's grey: each RGBA pixel's luma rounded, rows `rowStride` bytes apart.
    static void Grey(const std::uint8_t* rgba, int width, int height, std::uint8_t* out, int rowStride);
    // `out` gets width x height levels, 0..255 (before the lighting), from RGBA rows.
    static void Light(const std::uint8_t* rgba, int width, int height, const Lighting& lighting, float* out);
    // Blurs the width x height plane in place, the border repeated; a sigma that is not positive
    // leaves it as it is.
    void Blur(std::vector<float>& plane, int width, int height, float sigma);
    // Each level with the noise of the pixel's index drawn from `noiseKey` (of standard deviation
    // `noiseSigma`; none when not positive), rounded into 0..255: rows `rowStride` bytes apart.
    static void Quantise(const float* plane, int width, int height, float noiseSigma, std::uint64_t noiseKey, std::uint8_t* out, int rowStride);

    // The plain loops, which the vector code must match.
    static void GreyScalar(const std::uint8_t* rgba, int width, int height, std::uint8_t* out, int rowStride);
    static void LightScalar(const std::uint8_t* rgba, int width, int height, const Lighting& lighting, float* out);
    void BlurScalar(std::vector<float>& plane, int width, int height, float sigma);
    static void QuantiseScalar(const float* plane, int width, int height, float noiseSigma, std::uint64_t noiseKey, std::uint8_t* out, int rowStride);

private:
    void Blur(std::vector<float>& plane, int width, int height, float sigma, bool vector);

    std::vector<float> _scratch;
};

} // namespace Platform
