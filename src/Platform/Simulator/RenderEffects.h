#pragma once

namespace Platform {

// How the simulated camera spoils its picture. The defaults give a clean, sharp image; the random
// parts follow the device's seed, so a visit repeats exactly.
struct RenderEffects {
    // Gaussian blur of the optics, standard deviation in pixels; 0 for none.
    float BlurSigma { 0.0f };
    // Sensor noise added to every pixel, standard deviation in grey levels; 0 for none.
    float NoiseSigma { 0.0f };
    // Lighting: every level becomes Gain x level + Bias before blur and noise.
    float Gain { 1.0f };
    float Bias { 0.0f };
    // How much darker the image corners are than its centre, 0 to 1.
    float Vignette { 0.0f };
    // Largest random change of the gain in a frame, as a fraction of it.
    float Flicker { 0.0f };
    // How long the shutter stays open, seconds: a camera that moves meanwhile smears its picture
    // along the way (MotionBlur). 0 for none.
    float ExposureSeconds { 0.0f };
};

} // namespace Platform
