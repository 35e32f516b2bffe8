/*
 * Compresses and expands blocks with the LZRW1 functions and compares them with bytes worked out
 * by hand. A block is a header of 4 bytes, whose first byte tells stored from compressed, and then
 * groups of a 16-bit control word and up to 16 items. A set bit, lowest first, marks a copy of two
 * bytes, a clear one a literal. compress() throws when the compressor refuses, while expand()
 * passes a refusal on as nullopt.
 */
#include "diag/lzrw1.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "support/job_builder.h"

namespace vesk::test {
namespace {

const Bytes kCompressed = {0, 0, 0, 0};
const Bytes kStored = {1, 0, 0, 0};

Bytes compress(const Bytes& source) {
    Bytes block(source.size() + kLzrw1Slack, 0xEE);
    block.resize(lzrw1_Compress(source, block).value());
    return block;
}

std::optional<Bytes> expand(const Bytes& block, size_t room) {
    Bytes output(room);
    const std::optional<size_t> produced = lzrw1_Decompress(block, output);
    if (!produced) return std::nullopt;
    output.resize(*produced);
    return output;
}

Bytes counting(size_t count) {
    Bytes bytes(count);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

TEST(Lzrw1, StoresWhatDoesNotShrink) {
    for (const size_t size : {0, 2, 17, 256}) EXPECT_EQ(compress(counting(size)), kStored + counting(size));
    Bytes tooSmall(10 + kLzrw1Slack - 1);
    EXPECT_FALSE(lzrw1_Compress(counting(10), tooSmall));
}

TEST(Lzrw1, RunBecomesCopiesAndItsLastBytesLiterals) {
    // A literal, a copy from 1 back, one from the start of that copy, and 15 bytes that are too few for a copy.
    const Bytes firstGroup = Bytes{0x06, 0x00, 'a', 0x0F, 1, 0x0F, 16} + Bytes(13, 'a');
    // 0x06 marks items 1 and 2 as copies. The low digit of a copy is its length less 1, so 0x0F
    // copies 16 bytes: 1 + 16 + 16 + 13 make 46 and fill the group, and the other two bytes need a
    // second one.
    EXPECT_EQ(compress(Bytes(48, 'a')), (kCompressed + firstGroup + Bytes{0, 0, 'a', 'a'}));
    EXPECT_EQ(compress(Bytes(46, 'a')), kCompressed + firstGroup) << "an empty group has no control word";
}

TEST(Lzrw1, RoundTripsAcrossTheReachOfACopy) {
    std::minstd_rand random;
    // 4095 is the furthest that the 12 bits of a distance reach, so a period of 4096 offers no
    // copies and is stored.
    for (const size_t period : {3, 700, 4095, 4096}) {
        Bytes source(3 * period + 500);
        for (size_t n = 0; n < source.size(); ++n) source[n] = n < period ? random() >> 8 : source[n - period];
        const Bytes block = compress(source);
        EXPECT_EQ(block.size() < source.size(), period <= 4095) << period;
        EXPECT_EQ(expand(block, source.size()), source) << period;
    }
}

TEST(Lzrw1, ExpandsOverlappingAndFarCopies) {
    EXPECT_EQ(expand(kCompressed + Bytes{0x04, 0, 1, 2, 0x04, 2, 3}, 8), (Bytes{1, 2, 1, 2, 1, 2, 1, 3}));

    // 0xFFF0 makes four literals and twelve copies, 4 + 12 * 16 = 196 bytes. Four more copies
    // reach 260, so the last, 0x104 back and 3 long, fetches the first three bytes.
    Bytes block = kCompressed + Bytes{0xF0, 0xFF, 7, 8, 9, 0};
    for (int copy = 0; copy < 12; ++copy) block = block + Bytes{0x0F, 1};
    block = block + Bytes{0x1F, 0, 0x0F, 1, 0x0F, 1, 0x0F, 1, 0x0F, 1, 0x12, 0x04};  // the last from 260 back
    EXPECT_EQ(expand(block, 300), (Bytes{7, 8, 9} + Bytes(257) + Bytes{7, 8, 9}));
}

TEST(Lzrw1, StopsAtAnItemThatLeavesTheBlockOrTheOutput) {
    const std::pair<const char*, Bytes> cases[] = {
        {"half a header", {1, 0}},
        {"stored bytes beyond the output", kStored + Bytes(5)},
        {"half a control word", kCompressed + Bytes{0}},
        {"half a copy", kCompressed + Bytes{2, 0, 'a', 0x02}},
        {"a copy from before the output", kCompressed + Bytes{2, 0, 'a', 0x02, 2}},
        {"a copy from itself", kCompressed + Bytes{2, 0, 'a', 0x02, 0}},
        {"a copy beyond the output", kCompressed + Bytes{2, 0, 'a', 0x03, 1}},
        {"a literal beyond the output", kCompressed + Bytes{2, 0, 'a', 0x02, 1, 'b'}},
    };
    for (const auto& [what, block] : cases) EXPECT_FALSE(expand(block, 4)) << what;
}

}  // namespace
}  // namespace vesk::test
