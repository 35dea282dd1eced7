#include "OCR/PlaqueProjection.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraAR::PlaqueProjection;
using Platform::Vec2;

// A smooth texture: OpenCV samples at 1/32 pixel, so steep edges would differ by more than the
// rounding; with at most about 20 levels per pixel the two agree within one grey level.
cv::Mat Texture(int w, int h)
{
    cv::Mat img(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double value = 128.0 + 55.0 * std::sin(x * 0.19 + y * 0.07) + 40.0 * std::cos(y * 0.23 - x * 0.05)
                + 25.0 * std::sin((x + y) * 0.031);
            img.at<std::uint8_t>(y, x) = cv::saturate_cast<std::uint8_t>(value);
        }
    }
    return img;
}

// The map OpenCV applies with WARP_INVERSE_MAP: destination pixel centres through H, less half a pixel.
cv::Mat InverseMap(const PlaqueProjection::Homography& h, int dstW, int dstH)
{
    const cv::Matx33d square(h.a, h.b, h.c, h.d, h.e, h.f, h.g, h.h, 1.0);
    const cv::Matx33d toUnit(1.0 / dstW, 0.0, 0.5 / dstW, 0.0, 1.0 / dstH, 0.5 / dstH, 0.0, 0.0, 1.0);
    const cv::Matx33d toCentres(1.0, 0.0, -0.5, 0.0, 1.0, -0.5, 0.0, 0.0, 1.0);
    return cv::Mat(toCentres * square * toUnit);
}

TEST(WarpAgreement, RandomConvexQuadsAgreeWithOpenCvWithinOneLevel)
{
    cv::setNumThreads(1);
    constexpr int SrcW = 640;
    constexpr int SrcH = 480;
    const cv::Mat src = Texture(SrcW, SrcH);
    const std::span<const std::uint8_t> plane(src.data, static_cast<std::size_t>(SrcW) * SrcH);
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> corner(-0.2f, 0.2f);
    std::uniform_int_distribution<int> size(40, 400);

    int tested = 0;
    while (tested < 40) {
        // Corners around a rectangle, some reaching past the image so the border repeat is compared too.
        const std::array<Vec2, 4> quad { { { SrcW * (0.1f + corner(random)), SrcH * (0.1f + corner(random)) },
            { SrcW * (0.9f + corner(random)), SrcH * (0.1f + corner(random)) },
            { SrcW * (0.9f + corner(random)), SrcH * (0.9f + corner(random)) },
            { SrcW * (0.1f + corner(random)), SrcH * (0.9f + corner(random)) } } };
        if (!PlaqueProjection::HasExpectedWinding(quad)) {
            continue;
        }
        PlaqueProjection::Homography H;
        ASSERT_TRUE(PlaqueProjection::Homography::TrySquareToQuad(quad[0], quad[1], quad[2], quad[3], H));
        const int dstW = size(random);
        const int dstH = size(random);

        std::vector<std::uint8_t> ours(static_cast<std::size_t>(dstW) * dstH);
        PlaqueProjection::WarpGray(plane, SrcW, SrcH, SrcW, 1, H, ours, dstW, dstH);
        cv::Mat theirs;
        cv::warpPerspective(src, theirs, InverseMap(H, dstW, dstH), cv::Size(dstW, dstH), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
            cv::BORDER_REPLICATE);

        int worst = 0;
        for (int i = 0; i < dstH; ++i) {
            for (int j = 0; j < dstW; ++j) {
                const int difference = std::abs(ours[static_cast<std::size_t>(i * dstW + j)] - theirs.at<std::uint8_t>(i, j));
                worst = std::max(worst, difference);
            }
        }
        EXPECT_LE(worst, 1) << "quad " << tested << " to " << dstW << " x " << dstH;
        ++tested;
    }
}

} // namespace
