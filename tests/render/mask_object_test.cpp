/*
 * Builds a stamp of 20000 by 240 pixels, packs it, and reads it back through band_ReadMaskRows for
 * several boxes that stand for bands. The unpacked bitmap stays at hand as the reference for each
 * pixel. Besides the pixels, the test limits the width of the returned box and the memory taken,
 * so unpacking whole rows would fail it even with the right picture.
 */
#include "render/mask_object.h"

#include <gtest/gtest.h>

#include "base/bit_rows.h"
#include "base/memory.h"

namespace vesk::test {
namespace {

// A stamp far wider than any band: each band takes the words that it can show, whatever the stamp's width.
TEST(PenStamps, AreUnpackedOnlyWithinTheColumnsOfTheBand) {
    constexpr int kWidth = 20000, kHeight = 240;
    constexpr int kWords = (kWidth + 31) / 32;
    std::vector<uint32_t> rows(size_t(kWords) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // The long runs shrink from both ends as y grows, and five rows in fifty go without one,
        // so neighbouring rows differ at both edges.
        if (y % 50 < 45) setBitRun(&rows[y * kWords], 60 * y + y % 7, kWidth - 1 - 20 * y);
        if (y % 3 == 0) setBitRun(&rows[y * kWords], 9000 + y, 9000 + 2 * y);
    }
    PenStamp stamp = {{}, kWidth, kHeight};
    // The first call has no room to write to and only gives the size; the second fills the block.
    stamp.packed = Block<uint8_t>::allocate(ge_PackBitmap(kWidth, kHeight, rows.data(), {}));
    ASSERT_TRUE(stamp.packed);
    ge_PackBitmap(kWidth, kHeight, rows.data(), stamp.packed.span());

    const PixelPoint at = {-12000, 100};
    const PixelBox cases[] = {{0, 100, 5099, 227},    {0, 0, 700, 120},    {-12000, 300, -11990, 339},
                              {7900, 150, 8100, 400}, {8000, 0, 9000, 99}, {-32768, 330, -12001, 400}};
    for (const PixelBox& limits : cases) {
        BandDlBlock block{{packPoint(at), lowWord(&stamp), highWord(&stamp)}};
        DlCursor cursor{&block};
        const int64_t before = memBudget.used;
        const MaskRows mask = band_ReadMaskRows(dlCommand(DL_STAMP, kNoClip), cursor, limits);
        const PixelBox wanted = intersection(limits, {at.x, at.y, at.x + kWidth - 1, at.y + kHeight - 1});
        if (isEmpty(wanted)) {
            EXPECT_TRUE(isEmpty(mask.box));
            continue;
        }
        ASSERT_FALSE(isEmpty(mask.box));
        EXPECT_TRUE(contains(mask.box, wanted));
        // Rounding out to whole 32-bit words adds at most 31 columns at each end, 62 together.
        EXPECT_LE(mask.box.right - mask.box.left, wanted.right - wanted.left + 62);
        EXPECT_LE(memBudget.used - before, int64_t(mask.wordsPerRow * 4) * (wanted.bottom - wanted.top + 1) + 64);
        for (int y = wanted.top; y <= wanted.bottom; ++y) {
            for (int x = wanted.left; x <= wanted.right; ++x) {
                ASSERT_EQ(bitAt(mask.row(y), x - mask.box.left), bitAt(&rows[(y - at.y) * kWords], x - at.x))
                    << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace vesk::test
