// The rows of a linearly filtered scale: the vector kernels against plain per-channel arithmetic.
#include "Platform/Render/PixelRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Platform::PixelRows;

// One channel of a mix, as the scale defines it.
std::uint32_t Channel(std::uint32_t a, std::uint32_t b, std::uint32_t weight) { return (a * (256 - weight) + b * weight + 128) >> 8; }

// Takes the words apart into channels, so that no carry passes from one to the next. The swap
// comes before Keep and Set, which therefore apply to the word as it is stored: 0x80112233 at
// weight 0, swapped, with Keep 0x00FFFFFF and Set 0xFF000000, becomes 0xFF332211.
std::uint32_t Reference(std::uint32_t a, std::uint32_t b, std::uint32_t weight, const PixelRows::Store& store)
{
    std::uint32_t c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = Channel((a >> (8 * i)) & 0xFF, (b >> (8 * i)) & 0xFF, weight);
    }
    if (store.SwapRedBlue) {
        std::swap(c[0], c[2]);
    }
    return ((c[0] | (c[1] << 8) | (c[2] << 16) | (c[3] << 24)) & store.Keep) | store.Set;
}

// The columns of a scaled row: entry x of First, Second and Weight belong together, the first two
// being pixel indices into Pixels.
struct Rows {
    std::vector<std::uint32_t> Pixels;
    std::vector<std::int32_t> First, Second;
    std::vector<std::uint16_t> Weight;
};

// `count` columns over a row of `pixels` pixels; the weights include none and all.
Rows RandomRows(std::size_t pixels, std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Rows rows;
    for (std::size_t i = 0; i < pixels; ++i) {
        rows.Pixels.push_back(static_cast<std::uint32_t>(random()));
    }
    for (std::size_t x = 0; x < count; ++x) {
        // Stops one short of the last pixel, so that First[x] + 1 is still in the row. The modulo
        // needs at least two pixels.
        rows.First.push_back(static_cast<std::int32_t>(random() % (pixels - 1)));
        rows.Second.push_back(static_cast<std::int32_t>(random() % pixels));
        // Of every five columns one takes the first pixel whole (0) and one the second (256); the
        // rest fall anywhere from 0 to 256. As 256 is a valid weight, a byte would be too small.
        const std::uint16_t weight = x % 5 == 0 ? 0 : x % 5 == 1 ? 256 : static_cast<std::uint16_t>(random() % 257);
        rows.Weight.push_back(weight);
    }
    return rows;
}

TEST(PixelRows, EveryKernelMixesEachChannelApartAsThePlainArithmetic)
{
    // The default store, one that swaps red and blue and forces the top byte to 0xFF, and one that
    // keeps the order and clears the top byte.
    const std::vector<PixelRows::Store> stores { {}, { true, 0x00FFFFFFu, 0xFF000000u }, { false, 0x00FFFFFFu, 0 } };
    // Short rows leave the vector code nothing or a tail.
    for (const std::size_t count : { std::size_t { 0 }, std::size_t { 1 }, std::size_t { 7 }, std::size_t { 8 }, std::size_t { 9 }, std::size_t { 61 } }) {
        for (const PixelRows::Store& store : stores) {
            SCOPED_TRACE(testing::Message() << count << " columns, swap " << store.SwapRedBlue << ", keep " << std::hex << store.Keep);
            // The seed changes with the count and the swap, and stays the same from run to run.
            const Rows rows = RandomRows(40, count, static_cast<unsigned>(count) * 7 + store.SwapRedBlue);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(rows.Pixels.data());
            // With a count of 0 these are empty and data() may be null, so the kernels must not
            // touch their pointers then.
            std::vector<std::uint32_t> expected(count), next(count), out(count, 1), outNext(count, 1);
            for (std::size_t x = 0; x < count; ++x) {
                expected[x] = Reference(rows.Pixels[rows.First[x]], rows.Pixels[rows.Second[x]], rows.Weight[x], store);
                next[x] = Reference(rows.Pixels[rows.First[x] + 1], rows.Pixels[rows.Second[x] + 1], rows.Weight[x], store);
            }
            PixelRows::Widen(bytes, 4, rows.First.data(), rows.Second.data(), rows.Weight.data(), out.data(), count, store);
            EXPECT_EQ(out, expected) << "Widen";
            PixelRows::WidenScalar(bytes, 4, rows.First.data(), rows.Second.data(), rows.Weight.data(), out.data(), count, store);
            EXPECT_EQ(out, expected) << "WidenScalar";
            // The second row lies one pixel after the first.
            PixelRows::WidenSideBySide(bytes, rows.First.data(), rows.Second.data(), rows.Weight.data(), out.data(), outNext.data(), count, store);
            EXPECT_EQ(out, expected) << "WidenSideBySide";
            EXPECT_EQ(outNext, next) << "WidenSideBySide, the second row";

            // WidenAdjacent is given no second table: it mixes a pixel with the one right after
            // it, so the expected row is worked out again from First alone.
            for (std::size_t x = 0; x < count; ++x) {
                expected[x] = Reference(rows.Pixels[rows.First[x]], rows.Pixels[rows.First[x] + 1], rows.Weight[x], store);
            }
            PixelRows::WidenAdjacent(bytes, rows.First.data(), rows.Weight.data(), out.data(), count, store);
            EXPECT_EQ(out, expected) << "WidenAdjacent";
        }
    }
}

TEST(PixelRows, ThreeBytePixelsReadNoFurtherThanTheirRow)
{
    // RGB pixels, the last at the row's very end; the missing fourth byte reads as 0.
    const std::vector<std::uint8_t> row { 10, 20, 30, 200, 100, 0 };
    // Pixel 1 starts at byte 3 of 6, so loading four bytes there would reach one past the row.
    // Column 1 names it as both its first and its second pixel.
    const std::vector<std::int32_t> first { 0, 1 }, second { 1, 1 };
    const std::vector<std::uint16_t> weight { 64, 0 };
    std::vector<std::uint32_t> out(2);
    // Keeping all bits and setting none leaves the top byte visible, so anything but 0 read for
    // the missing byte would show.
    PixelRows::Widen(row.data(), 3, first.data(), second.data(), weight.data(), out.data(), 2, { true, 0xFFFFFFFFu, 0 });
    // With weight 64 the first channel is (10 * 192 + 200 * 64 + 128) >> 8 = 58, the others 40 and
    // 23; swapped, the word is 0x003A2817.
    EXPECT_EQ(out[0], (Channel(10, 200, 64) << 16) | (Channel(20, 100, 64) << 8) | Channel(30, 0, 64));
    EXPECT_EQ(out[1], (200u << 16) | (100u << 8));
}

TEST(PixelRows, MixingTwoRowsKeepsEachChannelAndMayWriteOverEither)
{
    std::mt19937 random(5);
    for (const int weight : { 0, 1, 77, 128, 255, 256 }) {
        SCOPED_TRACE(weight);
        // 37 is no multiple of 4 or 8, so a kernel working in such groups has a tail to finish.
        std::vector<std::uint32_t> upper(37), lower(37), expected(37);
        for (std::size_t x = 0; x < upper.size(); ++x) {
            upper[x] = static_cast<std::uint32_t>(random());
            lower[x] = static_cast<std::uint32_t>(random());
            // Mix takes no store, so the default one is used for the expected row.
            expected[x] = Reference(upper[x], lower[x], static_cast<std::uint32_t>(weight), {});
        }
        std::vector<std::uint32_t> out(upper.size());
        PixelRows::Mix(upper.data(), lower.data(), weight, out.data(), out.size());
        EXPECT_EQ(out, expected);
        PixelRows::MixScalar(upper.data(), lower.data(), weight, out.data(), out.size());
        EXPECT_EQ(out, expected);
        // Upper is source and destination at once. This comes last because the calls before it
        // still need upper as it was.
        PixelRows::Mix(upper.data(), lower.data(), weight, upper.data(), upper.size());
        EXPECT_EQ(upper, expected) << "in place";
    }
}

} // namespace
