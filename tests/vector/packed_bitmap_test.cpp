/*
 * Packs small bitmaps with ge_PackBitmap and holds the result against expected bytes, then unpacks
 * parts of a larger, partly random one with ge_UnpackBitmapRows and holds the words against the
 * source rows. Both tests pack through packed(), which takes the height from the number of words,
 * so the rows it gets must be complete.
 */
#include "vector/stroke/packed_bitmap.h"

#include <gtest/gtest.h>

#include <random>

#include "base/bit_rows.h"
#include "support/job_builder.h"

namespace vesk::test {
namespace {

using Words = std::vector<uint32_t>;

// The first call gets an empty buffer and reports the size; the second fills a buffer of that size
// and has to return the same number.
Bytes packed(int width, const Words& rows) {
    const int height = int(rows.size()) / wordsForBits(width);
    Bytes out(ge_PackBitmap(width, height, rows.data(), {}));
    EXPECT_EQ(ge_PackBitmap(width, height, rows.data(), out), out.size());
    return out;
}

TEST(PackedBitmap, WritesEveryKindOfRecord) {
    EXPECT_EQ(packed(32, Words(14)), Bytes{0xE0});
    EXPECT_EQ(packed(32, Words(300)), (Bytes{0xF0, 0, 0x2C, 1}));
    EXPECT_EQ(packed(32, Words(16, 0xC0000000)), (Bytes{0x02, 0, 2, 0xF0, 15}));
    EXPECT_EQ(packed(32, {0x00FF0000, 0x03F00000, 0}), (Bytes{0x02, 8, 8, 0x64, 0x01, 32}));
    EXPECT_EQ(packed(32, {0x55555000}), (Bytes{0, 20} + Bytes(20, 1)));
    Words wide(10);
    setBitRun(wide.data(), 3, 302);
    EXPECT_EQ(packed(320, wide), (Bytes{0x02, 3, 0xFF, 0x2C, 1}));
}

TEST(PackedBitmap, UnpacksAnyPartAndRefusesShortBuffers) {
    constexpr int kWidth = 700, kWords = 22, kHeight = 90;
    std::mt19937 random(4);
    Words rows(kWords * kHeight);
    for (int y = 3; y < kHeight; ++y) {
        // The last word stays empty here, as only 28 of its 32 bits lie within the 700 columns.
        // Rows 0 to 2 and those with y % 30 from 5 to 8 stay blank.
        if (y % 30 < 5) std::generate_n(&rows[y * kWords], kWords - 1, std::ref(random));
        if (y % 30 > 8) setBitRun(&rows[y * kWords], 100 + y / 2 * 3, 699 - y / 2);
    }
    const Bytes data = packed(kWidth, rows);
    // Whole rows, then the words that hold columns 100 to 500 (3 to 15), and those of the last column alone.
    for (const auto& [part, firstWord, words] : {std::tuple(PixelBox{0, 0, kWidth - 1, kHeight - 1}, 0, kWords),
                                                 {{100, 41, 500, 70}, 3, 13},
                                                 {{699, 5, 699, 89}, 21, 1}}) {
        EXPECT_EQ(ge_UnpackedWords(kWidth, part).left, 32 * firstWord);
        Words out(words * (part.bottom - part.top + 1));
        ASSERT_TRUE(ge_UnpackBitmapRows(kWidth, data, out, part));
        for (int y = part.top; y <= part.bottom; ++y) {
            const auto row = out.begin() + (y - part.top) * words;
            EXPECT_TRUE(std::equal(row, row + words, &rows[y * kWords + firstWord])) << y;
        }
        // An output one word too small, or packed data cut off after 20 bytes, must be refused.
        EXPECT_FALSE(ge_UnpackBitmapRows(kWidth, data, std::span(out).subspan(1), part));
        EXPECT_FALSE(ge_UnpackBitmapRows(kWidth, std::span(data).first(20), out, part));
    }
}

}  // namespace
}  // namespace vesk::test
