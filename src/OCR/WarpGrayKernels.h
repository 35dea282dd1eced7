#pragma once

#include "OCR/PlaqueProjection.h"

#include <cstddef>
#include <cstdint>

// The per-pixel loops behind PlaqueProjection::WarpGray. Every kernel gives the same bytes as Scalar;
// they are separate so that tests and benchmarks can compare them. Buffers are checked by the caller.
namespace KelvarraAR::WarpGrayKernels {

struct Source {
    const std::uint8_t* Data { nullptr };
    std::size_t Size { 0 };
    int Width { 0 };
    int Height { 0 };
    int RowStride { 0 };
    int PixelStride { 0 };
};

// Fills the packed dstW x dstH image.
void Scalar(const Source& src, const PlaqueProjection::Homography& H, std::uint8_t* dst, int dstW, int dstH);

// AVX2 with the scalar loop for row tails; falls back to Scalar where the CPU lacks AVX2.
bool HasAvx2();
void Avx2(const Source& src, const PlaqueProjection::Homography& H, std::uint8_t* dst, int dstW, int dstH);

} // namespace KelvarraAR::WarpGrayKernels
