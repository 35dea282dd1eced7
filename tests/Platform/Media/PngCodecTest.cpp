/*
 * Checks the PNG codec in both directions: what it writes is read back unchanged, and what it
 * cannot accept is refused. The round trip also looks at fixed byte positions in the file, which
 * hold because the header chunk has a constant size. Damaged files are made from the encoder's own
 * output by cutting it, inserting a chunk or changing the claimed size, and each must fail with a
 * reason that names its own defect.
 */
#include "Platform/Media/PngCodec.h"
#include "Platform/Media/ClaimedSizePng.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Platform::PngCodec;

// Both efforts write the same kind of file: 8-bit grey, RGB or RGBA with an sRGB chunk.
TEST(PngCodec, RoundTripsEveryChannelCountAtEitherEffort)
{
    for (const auto compression : { PngCodec::Compression::Small, PngCodec::Compression::Fast }) {
        for (int channels : { 1, 3, 4 }) {
            SCOPED_TRACE(testing::Message() << channels << " channels, effort " << static_cast<int>(compression));
            const int width = 5;
            const int height = 3;
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * channels));
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                // At most 5 * 3 * 4 = 60 bytes are filled, and their values are all different, so
                // swapped channels, rows or pixels would show.
                pixels[i] = static_cast<std::uint8_t>(i * 37 % 251);
            }
            const auto encoded = PngCodec::Encode(pixels, width, height, channels, compression);
            ASSERT_GT(encoded.size(), 41u);
            // The signature takes 8 bytes, the header chunk's length and type 8, width and height
            // 8, which puts the bit depth at 24 and the colour type at 25.
            EXPECT_EQ(encoded[24], 8) << "bit depth";
            EXPECT_EQ(encoded[25], channels == 1 ? 0 : channels == 3 ? 2 : 6) << "colour type";
            // The header chunk ends at 33 with its checksum. Four bytes of length follow, so the
            // next chunk's type is at 37 to 40.
            EXPECT_EQ(std::string(encoded.begin() + 37, encoded.begin() + 41), "sRGB");
            const auto decoded = PngCodec::Decode(encoded);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(decoded->Width, width);
            EXPECT_EQ(decoded->Height, height);
            EXPECT_EQ(decoded->Channels, channels);
            EXPECT_EQ(decoded->Pixels, pixels);
        }
    }
}

TEST(PngCodec, RefusesBadInput)
{
    const std::vector<std::uint8_t> tooShort(5);
    // 2 x 2 pixels of three channels need 12 bytes, and there are 5.
    EXPECT_TRUE(PngCodec::Encode(tooShort, 2, 2, 3).empty());
    // The bytes would be enough for one pixel of two channels; the channel count itself is
    // refused.
    EXPECT_TRUE(PngCodec::Encode(tooShort, 1, 1, 2).empty());
    EXPECT_FALSE(PngCodec::Decode(tooShort));
}

TEST(PngCodec, RefusesHostileFilesWithTheReason)
{
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        const char* Reason;
    };
    std::vector<std::uint8_t> cut = PngCodec::Encode(std::vector<std::uint8_t>(64 * 64 * 3, 90), 64, 64, 3);
    // Half the file still holds the whole header, so the cut falls in the image data and the
    // reason names IDAT.
    cut.resize(cut.size() / 2);
    // A text chunk after the header that claims 2 GB (0x78000000 bytes) and holds a few.
    std::vector<std::uint8_t> claimsChunk = PngCodec::Encode(std::vector<std::uint8_t>(3, 90), 1, 1, 3);
    // Four bytes of length, four of type, then only five of data. 0x78000000 is 2013265920, the
    // number the reason quotes.
    const std::vector<std::uint8_t> text { 0x78, 0, 0, 0, 'z', 'T', 'X', 't', 'k', 0, 0, 'x', 0x9c };
    // Position 33 is the first byte after the signature and the header chunk, so the header stays
    // valid and the reader meets this chunk next.
    claimsChunk.insert(claimsChunk.begin() + 33, text.begin(), text.end());
    // A chunk whose data fits but whose checksum is cut off.
    std::vector<std::uint8_t> noChecksum = PngCodec::Encode(std::vector<std::uint8_t>(3, 90), 1, 1, 3);
    // The header's 13 data bytes end at 29, so 31 leaves two of the four checksum bytes.
    noChecksum.resize(31);
    // The cases either side of the pixel bound belong together: 4097 x 4096 is refused for its
    // count, while the largest side with 2048 rows passes that check and fails only because its
    // pixels are missing.
    const std::vector<Case> cases {
        { "a header that claims 30000 x 30000 RGBA", Testing::ClaimedSizePng(30000, 30000, 4), "its 30000 x 30000 pixels are more than an image may have" },
        { "one side past the bound", Testing::ClaimedSizePng(PngCodec::MaxSide + 1, 1, 4), "pixels are more than an image may have" },
        { "sides within, pixels past", Testing::ClaimedSizePng(4097, 4096, 1), "its 4097 x 4096 pixels are more" },
        { "at the bound, its pixels missing", Testing::ClaimedSizePng(PngCodec::MaxSide, 2048, 1), "its pixels cannot be read" },
        { "cut in the middle", cut, "it is cut short: its IDAT chunk claims" },
        { "a chunk that claims 2 GB", claimsChunk, "it is cut short: its zTXt chunk claims 2013265920 bytes, more than the file holds" },
        { "a checksum cut off", noChecksum, "it is cut short: its IHDR chunk claims 13 bytes" },
        { "not a PNG", std::vector<std::uint8_t>(100, 'x'), "it is not a PNG image" },
        { "nothing", {}, "it is not a PNG image" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string error;
        EXPECT_FALSE(PngCodec::Decode(c.Bytes, &error));
        EXPECT_THAT(error, testing::HasSubstr(c.Reason));
    }
    // The claimed size is the true one here, so the file must decode. A wrongly mended checksum
    // would fail this check, and the refusals above could then have had that cause.
    const auto whole = PngCodec::Decode(Testing::ClaimedSizePng(1, 1, 4));
    ASSERT_TRUE(whole) << "the checksum is mended right";
    EXPECT_EQ(whole->Pixels, std::vector<std::uint8_t>(4, 200));
}

} // namespace
