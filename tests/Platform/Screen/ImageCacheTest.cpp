/*
 * Checks how the image cache answers for packaged files that are broken, oversized or drawn at
 * extreme sizes. The fixture points the process-wide resource root at a temporary folder, the
 * tests write their files there, and the cache is then asked for them by path relative to that
 * root. Refusals are judged by a null surface and the captured log, drawings by the surface's size
 * and its middle pixel. The earlier root has to come back afterwards, because other tests read
 * through it.
 */
#include "Platform/Media/ClaimedSizePng.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Screen/ImageCache.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Content.Path() / "Images");
        Platform::ResourceStore::SetRoot(Content.Path());
    }
    void TearDown() override { Platform::ResourceStore::SetRoot(Previous); }

    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream(Content.Path() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
    {
        cairo_surface_flush(surface);
        // Rows are stride bytes apart, which may be more than four bytes per pixel, so the row is
        // found in bytes and only then indexed in 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(surface) + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }

    // Initialised when the fixture is constructed, before SetUp changes the root, so it holds the
    // root to return to.
    const std::filesystem::path Previous = Platform::ResourceStore::Root();
    Testing::TemporaryFolder Content;
    Platform::ImageCache Cache;
};

TEST_F(ImageCacheTest, AHostileImageIsRefusedOnceWithItsNameAndReason)
{
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Reason;
    };
    std::vector<std::uint8_t> cut = Platform::PngCodec::Encode(std::vector<std::uint8_t>(32 * 32 * 4, 90), 32, 32, 4);
    cut.resize(cut.size() / 2);
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'><rect";
    const std::vector<Case> cases {
        { "Images/Huge.png", Testing::ClaimedSizePng(30000, 30000, 4), "its 30000 x 30000 pixels are more than an image may have" },
        { "Images/Cut.png", cut, "it is cut short" },
        { "Images/Text.png", std::vector<std::uint8_t>(40, 'x'), "it is not a PNG image" },
        { "Images/Broken.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()), "is not an SVG drawing" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Put(c.Name, c.Bytes);
        Testing::LogCapture log;
        EXPECT_EQ(Cache.Packaged(c.Name, 64, 64, std::nullopt), nullptr);
        // The second request must fail as well but add no message: the count below stays at 1 for
        // two refusals.
        EXPECT_EQ(Cache.Packaged(c.Name, 64, 64, std::nullopt), nullptr);
        EXPECT_EQ(log.Count(std::string("The image '") + c.Name + "'"), 1) << (log.Texts().empty() ? "" : log.Texts().front());
        EXPECT_TRUE(log.Contains(c.Reason)) << (log.Texts().empty() ? "" : log.Texts().front());
    }
}

// A drawing is drawn at the box's size, but a box far past the screen gets no surface past the
// bound a decoded image has: the painter scales the drawing up instead.
TEST_F(ImageCacheTest, AnSvgForAHugeBoxIsDrawnWithinTheBound)
{
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='30000000' height='30000000' viewBox='0 0 10 10'>"
                            "<rect width='10' height='10' fill='#ff0000'/></svg>";
    Put("Images/Icon.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    struct Case {
        int Width;
        int Height;
        int DrawnWidth;
        int DrawnHeight;
    };
    // The expected sizes keep the box's shape within 8192 a side and 4096 x 4096 pixels in all.
    // 30000 x 10 shrinks by 8192 / 30000, which makes the height 2.73, cut to 2. 20000 x 20000 at
    // 8192 a side would still hold too many pixels, so it ends at 4096. The last case sits exactly
    // on the bound and is left alone.
    for (const Case c : { Case { 40, 30, 40, 30 }, Case { 20000, 20000, 4096, 4096 }, Case { 30000, 10, 8192, 2 },
             Case { 4096, 4096, 4096, 4096 } }) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        cairo_surface_t* surface = Cache.Packaged("Images/Icon.svg", c.Width, c.Height, std::nullopt);
        ASSERT_NE(surface, nullptr);
        const int width = cairo_image_surface_get_width(surface);
        const int height = cairo_image_surface_get_height(surface);
        EXPECT_EQ(width, c.DrawnWidth);
        EXPECT_EQ(height, c.DrawnHeight);
        EXPECT_EQ(PixelAt(surface, width / 2, height / 2), 0xFFFF0000u) << "the drawing fills the surface";
    }
}

} // namespace
