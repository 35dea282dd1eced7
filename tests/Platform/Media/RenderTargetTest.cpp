/*
 * Exercises pooled render targets, the holder that returns them, the scope that switches the
 * active target, and the copy from the active target into a texture. The pool and the active
 * target are static state that outlives a test. SetUp therefore demands that nothing is still
 * taken and empties the free list, and TearDown clears the active target. A test that takes
 * targets from the pool has to give them back before it ends, or the next one fails in SetUp.
 */
#include "Platform/Media/ActiveRenderTextureScope.h"
#include "Platform/Media/RenderTexture.h"
#include "Platform/Media/RenderTexturePool.h"
#include "Platform/Media/RenderTextureReader.h"
#include "Platform/Media/TemporaryRenderTexture.h"
#include "Platform/Media/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using namespace Platform;

class RenderTargetTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so a leaked target is reported
        // here and not as odd counts further on.
        ASSERT_EQ(RenderTexturePool::TakenCount(), 0u) << "an earlier test kept a pooled target";
        // Get may hand out a returned target again, so free ones left by an earlier test would
        // blur which results are reuse.
        RenderTexturePool::DropFree();
    }
    void TearDown() override { RenderTexture::SetActive(nullptr); }
};

TEST_F(RenderTargetTest, PoolReportsTakenTargetsAndReusesReturnedOnesOfTheSameSize)
{
    const auto first = RenderTexturePool::Get(8, 4);
    const auto second = RenderTexturePool::Get(8, 4);
    EXPECT_NE(first, second);
    // The comparison is ordered: targets are listed in the order they were taken.
    EXPECT_EQ(RenderTexturePool::Taken(), (std::vector { first, second }));

    EXPECT_TRUE(RenderTexturePool::Release(first));
    EXPECT_FALSE(RenderTexturePool::Release(first)) << "given back twice";
    EXPECT_FALSE(RenderTexturePool::Release(RenderTexture::Create(8, 4))) << "never taken";
    // The two refused releases must leave the list alone, so second is still there.
    EXPECT_EQ(RenderTexturePool::Taken(), (std::vector { second }));

    // first is free at this point and has the same 32 pixels as a 4 x 8 target, so the pool must
    // match width and height, not the area.
    EXPECT_NE(RenderTexturePool::Get(4, 8), first) << "another size";
    EXPECT_EQ(RenderTexturePool::Get(8, 4), first);
    // Gives back second, the 4 x 8 target and first, so that the count is zero for the next SetUp.
    for (const auto& taken : RenderTexturePool::Taken()) {
        RenderTexturePool::Release(taken);
    }
}

TEST_F(RenderTargetTest, TemporaryTargetGoesBackWhenItsHolderEndsHoweverItEnds)
{
    {
        TemporaryRenderTexture target(2, 2);
        EXPECT_EQ(RenderTexturePool::TakenCount(), 1u);
        // Moving hands over the one taken target: the source is left with null and the count stays
        // 1.
        TemporaryRenderTexture moved = std::move(target);
        EXPECT_EQ(target.Target(), nullptr);
        EXPECT_EQ(RenderTexturePool::TakenCount(), 1u);
        moved.Release();
        // A second Release on the same holder must be harmless; the destructors of both holders
        // still run after it.
        moved.Release();
        EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);
    }
    // Unwinding destroys the holder before the handler runs, which is what returns the target
    // here.
    try {
        TemporaryRenderTexture target(2, 2);
        throw std::runtime_error("render failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(RenderTexturePool::TakenCount(), 0u);
}

TEST_F(RenderTargetTest, ActiveScopeRestoresThePreviousTarget)
{
    const auto outer = RenderTexture::Create(1, 1);
    const auto inner = RenderTexture::Create(1, 1);
    RenderTexture::SetActive(outer);
    {
        ActiveRenderTextureScope scope(inner);
        EXPECT_EQ(RenderTexture::Active(), inner);
    }
    EXPECT_EQ(RenderTexture::Active(), outer);
}

// A 3 x 2 target whose pixel (x, y) is (10x + y, 100 + y, 200, 250).
std::shared_ptr<RenderTexture> Numbered()
{
    auto target = RenderTexture::Create(3, 2);
    auto pixels = target->Pixels();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are stored one after another at four bytes a pixel: (2, 1) starts at byte (1 *
            // 3 + 2) * 4 = 20 and holds 21, 101, 200, 250.
            const auto at = static_cast<std::size_t>((y * 3 + x) * 4);
            pixels[at] = static_cast<std::uint8_t>(10 * x + y);
            pixels[at + 1] = static_cast<std::uint8_t>(100 + y);
            pixels[at + 2] = 200;
            pixels[at + 3] = 250;
        }
    }
    return target;
}

TEST_F(RenderTargetTest, ReadActiveCopiesARegionIntoTheTexture)
{
    ActiveRenderTextureScope scope(Numbered());

    auto rgba = Texture2D::Create(3, 2);
    ASSERT_TRUE(RenderTextureReader::ReadActive(*rgba, 0, 0, 3, 2, 0, 0));
    EXPECT_TRUE(std::equal(rgba->Pixels().begin(), rgba->Pixels().end(), RenderTexture::Active()->Pixels().begin()));

    // The lower-right 2 x 1 into a 2 x 2 RGB texture at (0, 1).
    auto rgb = Texture2D::Create(2, 2, TextureFormat::RGB24);
    // The arguments are source x and y, width and height, then the position in the texture. Row 0
    // stays zero, and row 1 gets source pixels (1, 1) and (2, 1) without their alpha.
    ASSERT_TRUE(RenderTextureReader::ReadActive(*rgb, 1, 1, 2, 1, 0, 1));
    const std::vector<std::uint8_t> expected { 0, 0, 0, 0, 0, 0, 11, 101, 200, 21, 101, 200 };
    EXPECT_EQ(std::vector<std::uint8_t>(rgb->Pixels().begin(), rgb->Pixels().end()), expected);
}

TEST_F(RenderTargetTest, ReadActiveRefusesWhatDoesNotFit)
{
    auto texture = Texture2D::Create(3, 2);
    EXPECT_FALSE(RenderTextureReader::ReadActive(*texture, 0, 0, 1, 1, 0, 0)) << "no active target";

    ActiveRenderTextureScope scope(Numbered());
    // Columns 1 to 3 are asked of a source whose last column is 2; the next call would likewise
    // write row 2 of a texture with two rows.
    EXPECT_FALSE(RenderTextureReader::ReadActive(*texture, 1, 0, 3, 2, 0, 0)) << "past the source";
    EXPECT_FALSE(RenderTextureReader::ReadActive(*texture, 0, 0, 3, 2, 0, 1)) << "past the texture";
    EXPECT_FALSE(RenderTextureReader::ReadActive(*texture, -1, 0, 1, 1, 0, 0));
    auto grey = Texture2D::Create(3, 2, TextureFormat::R8);
    // The region fits here, so it is the R8 format that is refused.
    EXPECT_FALSE(RenderTextureReader::ReadActive(*grey, 0, 0, 3, 2, 0, 0));
    // A refused read must not copy the part that would have fitted: after four refusals the
    // texture still holds its initial zeros.
    EXPECT_TRUE(std::all_of(texture->Pixels().begin(), texture->Pixels().end(), [](std::uint8_t v) { return v == 0; }));
}

} // namespace
