#pragma once

#include "Platform/AR/CameraIntrinsics.h"

namespace Platform {

// How the simulated camera spoils its picture. The defaults give a clean, sharp image; the random
// parts follow the device's seed, so a visit repeats exactly.
//
// Blur is an angle of view, in milliradians, so that one blur is the same at every frame size and
// the image tracking judges it alike at each; a frame's pixels come from its focal length, here
// and nowhere else. With the simulated camera's optics a milliradian is a pixel of its 1280 px
// frame and half a pixel of its 640 px one.
struct RenderEffects {
    // Gaussian blur of the optics, standard deviation in milliradians; 0 for none.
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

    // A blur in pixels of the frame those intrinsics describe, and back; by the focal length
    // across the frame's width.
    static float BlurPixels(float milliradians, const CameraIntrinsics& intrinsics)
    {
        return milliradians * 1e-3f * intrinsics.FocalLength.x;
    }
    static float BlurMilliradians(float pixels, const CameraIntrinsics& intrinsics)
    {
        return intrinsics.FocalLength.x > 0.0f ? pixels * 1e3f / intrinsics.FocalLength.x : 0.0f;
    }
};

} // namespace Platform
