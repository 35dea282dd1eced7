/*
 * Checks the JPEG encoder by decoding its output with libjpeg, which the encoder has no part in. A
 * two-coloured picture shows that rows keep their order and red and blue their places, and file
 * sizes show that the quality setting counts. Unusable sizes give an empty result, not an
 * exception.
 */
#include "Platform/Media/JpegCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

using Platform::JpegCodec;

struct Decoded {
    int Width { 0 };
    int Height { 0 };
    std::vector<std::uint8_t> Rgb;
};

// The test reads the result back with libjpeg itself.
Decoded Decode(const std::vector<std::uint8_t>& bytes)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal error, so a file libjpeg cannot read stops
    // the test run instead of returning a wrong picture.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    // libjpeg reads from this buffer without copying it, so the bytes must stay alive until
    // decoding is finished.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Reading the header sets the default output format, so this choice has to come after it and
    // before decompression starts.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is read only now, because starting the decompression settles it.
    Decoded out { static_cast<int>(info.output_width), static_cast<int>(info.output_height), {} };
    out.Rgb.resize(static_cast<std::size_t>(out.Width * out.Height * 3));
    // Each read moves output_scanline on by the rows delivered, which ends the loop and places the
    // next row.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.Rgb.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(out.Width * 3);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return out;
}

// Upper half red, lower half blue, alpha varying (it must not matter).
std::vector<std::uint8_t> Halves(int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * width + x) * 4)];
            const bool top = y < height / 2;
            p[0] = top ? 230 : 10;
            p[1] = 20;
            p[2] = top ? 10 : 230;
            // Wraps past 255 within the row: x = 37 gives 259, stored as 3.
            p[3] = static_cast<std::uint8_t>(x * 7);
        }
    }
    return rgba;
}

TEST(JpegCodec, EncodesRgbaUprightAtTheGivenQuality)
{
    const int width = 64;
    const int height = 48;
    const auto pixels = Halves(width, height);
    const auto fine = JpegCodec::Encode(pixels, width, height, 95);
    const auto coarse = JpegCodec::Encode(pixels, width, height, 5);
    ASSERT_FALSE(fine.empty());
    ASSERT_FALSE(coarse.empty());
    EXPECT_LT(coarse.size(), fine.size());

    const Decoded decoded = Decode(fine);
    ASSERT_EQ(decoded.Width, width);
    ASSERT_EQ(decoded.Height, height);
    const auto at = [&](int x, int y) { return &decoded.Rgb[static_cast<std::size_t>((y * width + x) * 3)]; };
    // Rows 5 and 42 lie well inside their halves, away from the colour change at row 24 where
    // compression blurs. The tolerance of 12 allows for the loss that JPEG has even at quality 95.
    EXPECT_NEAR(at(32, 5)[0], 230, 12);
    EXPECT_NEAR(at(32, 5)[2], 10, 12);
    EXPECT_NEAR(at(32, 42)[0], 10, 12);
    EXPECT_NEAR(at(32, 42)[2], 230, 12);
}

TEST(JpegCodec, RefusesBadInput)
{
    // A 2 x 2 RGBA picture needs 16 bytes, so this is one short.
    const std::vector<std::uint8_t> tooShort(15);
    EXPECT_TRUE(JpegCodec::Encode(tooShort, 2, 2, 90).empty());
    EXPECT_TRUE(JpegCodec::Encode(tooShort, 0, 2, 90).empty());
    EXPECT_FALSE(JpegCodec::Encode(std::vector<std::uint8_t>(16), 2, 2, 500).empty()) << "quality is clamped";
}

} // namespace
