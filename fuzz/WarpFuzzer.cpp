// The perspective warp's scalar and AVX2 kernels against each other, on sources of any size and stride
// (down to the smallest buffer the caller accepts) and any homography, NaN and infinities included.
// Every buffer sits against a guard page, at its end and then at its start.
#include "FuzzCheck.h"
#include "GuardedBuffer.h"
#include "OCR/PlaqueProjection.h"
#include "OCR/WarpGrayKernels.h"
#include "QuietLog.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fuzzer/FuzzedDataProvider.h>

using KelvarraAR::PlaqueProjection;
namespace Kernels = KelvarraAR::WarpGrayKernels;

namespace {

float AnyFloat(FuzzedDataProvider& input)
{
    return std::bit_cast<float>(input.ConsumeIntegral<std::uint32_t>());
}

PlaqueProjection::Homography MakeHomography(FuzzedDataProvider& input, int srcW, int srcH)
{
    PlaqueProjection::Homography H;
    if (input.ConsumeBool()) {
        // Raw bits: the degenerate, huge and non-finite maps a broken quad could give.
        for (float* field : { &H.a, &H.b, &H.c, &H.d, &H.e, &H.f, &H.g, &H.h }) {
            *field = AnyFloat(input);
        }
        return H;
    }
    // A quad around the source, as the capture projects one.
    const auto coordinate = [&](int side) { return input.ConsumeFloatingPointInRange(-0.5f * side, 1.5f * side); };
    const Platform::Vec2 p0 { coordinate(srcW), coordinate(srcH) };
    const Platform::Vec2 p1 { coordinate(srcW), coordinate(srcH) };
    const Platform::Vec2 p2 { coordinate(srcW), coordinate(srcH) };
    const Platform::Vec2 p3 { coordinate(srcW), coordinate(srcH) };
    (void)PlaqueProjection::Homography::TrySquareToQuad(p0, p1, p2, p3, H);
    return H;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    if (!Kernels::HasAvx2()) {
        std::fprintf(stderr, "This processor has no AVX2: the vector kernel falls back to the scalar one.\n");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int srcW = input.ConsumeIntegralInRange(1, 300);
    const int srcH = input.ConsumeIntegralInRange(1, 200);
    const int pixelStride = input.ConsumeIntegralInRange(1, 4);
    const int rowStride = (srcW - 1) * pixelStride + 1 + input.ConsumeIntegralInRange(0, 16);
    const int dstW = input.ConsumeIntegralInRange(1, 70);
    const int dstH = input.ConsumeIntegralInRange(1, 12);
    // The caller accepts a plane that ends right after its last pixel.
    const std::size_t srcSize = static_cast<std::size_t>(srcH - 1) * static_cast<std::size_t>(rowStride)
        + static_cast<std::size_t>(srcW - 1) * static_cast<std::size_t>(pixelStride) + 1 + input.ConsumeIntegralInRange(0, 7);
    const PlaqueProjection::Homography H = MakeHomography(input, srcW, srcH);

    GuardedBuffer atEnd(srcSize, GuardedBuffer::Against::End);
    const std::size_t seed = input.remaining_bytes();
    for (std::size_t i = 0; i < srcSize; ++i) {
        atEnd.Data()[i] = seed > 0 ? data[size - seed + i % seed] : static_cast<std::uint8_t>(i * 37);
    }
    GuardedBuffer atStart(srcSize, GuardedBuffer::Against::Start);
    std::memcpy(atStart.Data(), atEnd.Data(), srcSize);

    const std::size_t dstSize = static_cast<std::size_t>(dstW) * static_cast<std::size_t>(dstH);
    GuardedBuffer scalar(dstSize, GuardedBuffer::Against::End);
    Kernels::Scalar({ atEnd.Data(), srcSize, srcW, srcH, rowStride, pixelStride }, H, scalar.Data(), dstW, dstH);

    GuardedBuffer vectorEnd(dstSize, GuardedBuffer::Against::End);
    Kernels::Avx2({ atEnd.Data(), srcSize, srcW, srcH, rowStride, pixelStride }, H, vectorEnd.Data(), dstW, dstH);
    FUZZ_CHECK(vectorEnd == scalar);

    GuardedBuffer vectorStart(dstSize, GuardedBuffer::Against::Start);
    Kernels::Avx2({ atStart.Data(), srcSize, srcW, srcH, rowStride, pixelStride }, H, vectorStart.Data(), dstW, dstH);
    FUZZ_CHECK(vectorStart == scalar);

    // The public entry point takes the same path.
    GuardedBuffer warped(dstSize, GuardedBuffer::Against::End);
    PlaqueProjection::WarpGray({ atEnd.Data(), srcSize }, srcW, srcH, rowStride, pixelStride, H, { warped.Data(), dstSize }, dstW, dstH);
    FUZZ_CHECK(warped == scalar);
    return 0;
}
