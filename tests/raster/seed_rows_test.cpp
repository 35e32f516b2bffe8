/*
 * Tests a row coder in which each row is stored as changes to the row above, the first one against
 * zeros. A row starts with a 16-bit count of the words that follow, and its commands skip
 * unchanged words or write new ones. The same table drives decoder and encoder, so it fixes which
 * command form is chosen as well as what the form means.
 */
#include "raster/seed_rows.h"

#include <gtest/gtest.h>

#include <random>

#include "support/job_builder.h"

namespace vesk::test {
namespace {

using Words = std::vector<uint16_t>;

// The two bytes of each word differ, so swapped bytes would show.
constexpr uint16_t A = 0xA1A2, B = 0xB1B2, C = 0xC1C2;

Words operator+(Words a, const Words& b) {
    for (const uint16_t word : b) a.push_back(word);
    return a;
}

Bytes bytesOf(const Words& words) { return littleEndian<uint16_t>(words); }

// The rows that were decoded, without their padding.
Bytes decodeRows(const Bytes& block, size_t rowBytes, size_t rows) {
    // The seed starts as 0xEE bytes, which would show in the first row if the decoder did not
    // clear it.
    std::vector<uint32_t> seed((rowBytes + 3) / 4, 0xEEEEEEEE), out(seed.size() * rows);
    const size_t decoded = band_DecodeSeedRows(block, out, rowBytes, rows, seed, seed.size());
    Bytes result;
    for (size_t row = 0; row < decoded; ++row) {
        std::copy_n(reinterpret_cast<uint8_t*>(&out[row * seed.size()]), rowBytes, std::back_inserter(result));
    }
    return result;
}

Bytes encodeRows(const Bytes& rows, size_t rowBytes) {
    // A row of one byte can cost a count, a command and a literal, 6 bytes in all, so the block
    // gets 8 for each byte.
    Bytes block(8 * rows.size());
    block.resize(band_EncodeSeedRows(rows, rowBytes, block));
    return block;
}

TEST(SeedRows, EveryCommandFormDecodesAndIsWhatTheEncoderChooses) {
    // Offsets count from where the last command stopped, and an offset field of 63 puts the offset
    // in the next word. 0x0202 skips 2 words and writes 2 + 1 copies. 0x40A0 skips 1, writes 2
    // literals and copies 4 more words from two back. 0x6010 copies from one byte nearer, so 22 33
    // 44 repeats every three bytes.
    const struct {
        const char* what;
        Words commands, row;
    } cases[] = {
        {"no command", {}, {0, 0}},
        {"repeat", {0x0202, A}, {0, 0, A, A, A, 0}},
        {"repeats with a long offset", {0x3FFF, 63, A, 0x0003, A}, Words(63) + Words(260, A)},
        {"literals", {0x8201, A, B, 0x8400, C}, {0, A, B, 0, 0, C}},
        {"literal with a long offset", {0xFE00, 99, A}, Words(99) + Words{A}},
        {"pattern", {0x40A0, A, B}, {0, A, B, A, B, A, B, 0}},
        {"pattern with both long fields",
         {0x5FF1, 64, 9, A, B, C},
         Words(64) + Words{A, B, C, A, B, C, A, B, C, A, B, C}},
        {"shifted pattern", {0x6010, 0x2211, 0x4433}, {0x2211, 0x4433, 0x3322, 0x2244, 0x4433, 0}},
    };
    for (const auto& [what, commands, row] : cases) {
        const Bytes block = bytesOf(Words{uint16_t(commands.size())} + commands);
        EXPECT_EQ(decodeRows(block, 2 * row.size(), 1), bytesOf(row)) << what;
        EXPECT_EQ(encodeRows(bytesOf(row), 2 * row.size()), block) << what;
    }
}

TEST(SeedRows, RowsKeepWhatNoCommandWritesAndGoOutAtTheStride) {
    const Bytes block = bytesOf({2, 0x0003, A, 0, 2, 0x8200, B});
    std::vector<uint32_t> seed(2), out(8, 7);
    // The seed of 8 bytes limits the rows, not the 100 asked for. The last row needs 2 words
    // rather than the full stride of 3, so 8 words are enough for three rows.
    EXPECT_EQ(band_DecodeSeedRows(block, out, 100, 3, seed, 3), 3u);
    EXPECT_EQ(littleEndian<uint32_t>(out), bytesOf({A, A, A, A, 7, 0, A, A, A, A, 7, 0, A, B, A, A}));
    out.pop_back();
    EXPECT_EQ(band_DecodeSeedRows(block, out, 100, 3, seed, 3), 2u) << "the last row has no room";
}

TEST(SeedRows, StopsAtACommandThatLeavesTheRowOrTheData) {
    const std::pair<const char*, Words> secondRows[] = {
        {"no count", {}},
        {"a count beyond the data", {3, 0x0000, A}},
        {"no value", {1, 0x0000, A}},
        {"no long offset", {1, 0x3F00}},
        {"too few literals", {2, 0x8001, A, B}},
        {"a repeat beyond the row", {2, 0x0103, A}},
        {"an offset beyond the row", {3, 0xFE00, 0xFFFF, A}},
        {"a copy beyond the row", {3, 0x4010, A, B}},
    };
    // The rows hold 4 words. 0x0103 skips 1 and writes 4, one too many, and the faulty row is not
    // counted at all.
    for (const auto& [what, row] : secondRows) EXPECT_EQ(decodeRows(bytesOf(Words{0} + row), 8, 2), Bytes(8)) << what;
}

TEST(SeedRows, RoundTripsRowsOfNoisePatternsAndUnchangedStretches) {
    std::minstd_rand random;
    for (const size_t rowBytes : {1, 7, 64, 3001}) {
        Bytes rows;
        while (rows.size() < 8 * rowBytes) {
            // The periods give noise, a copy of the row above, or a short pattern of 1 to 36
            // bytes.
            const size_t periods[] = {SIZE_MAX, rowBytes, 1 + random() % 36};
            const size_t period = periods[random() % 3];
            for (size_t count = random() % (rowBytes / 2 + 2); count > 0; --count) {
                rows.push_back(period <= rows.size() ? rows[rows.size() - period] : random());
            }
        }
        rows.resize(8 * rowBytes);
        EXPECT_EQ(decodeRows(encodeRows(rows, rowBytes), rowBytes, 8), rows) << rowBytes;
    }
}

TEST(SeedRows, EncoderNotesRowLengthsAndKeepsToItsLimit) {
    const Bytes rows = bytesOf({A, B, A, B, A, C});
    std::vector<size_t> lengths(3);
    Bytes block(16), tooSmall(15);
    EXPECT_EQ(band_EncodeSeedRows(rows, 4, block, lengths), 16u);
    // The unchanged second row costs its count alone, and the third a count, a command and C.
    EXPECT_EQ(lengths, (std::vector<size_t>{8, 2, 6}));
    EXPECT_EQ(band_EncodeSeedRows(rows, 4, tooSmall), 0u);
}

}  // namespace
}  // namespace vesk::test
