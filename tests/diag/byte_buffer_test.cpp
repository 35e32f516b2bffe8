/*
 * Pins down the edges of a memory buffer that is read, written and sought like a file. Transfers
 * stop at the capacity, and a position outside the data is kept but gives access to nothing. Two
 * helpers for 16-bit words are checked as well.
 */
#include "diag/byte_buffer.h"

#include <gtest/gtest.h>

#include "support/job_builder.h"

namespace vesk::test {
namespace {

TEST(ByteBuffer, CutsReadsAndWritesOffAtItsCapacity) {
    ByteBuffer buffer;
    ASSERT_TRUE(jpeg_BufCreate(buffer, 100));
    // Creating again over a live buffer is allowed, and the later capacity of 6 counts.
    ASSERT_TRUE(jpeg_BufCreate(buffer, 6));
    jpeg_BufWrite(buffer, "ab", 2);
    // Only 4 of the 10 bytes fit after "ab". The result is the address where this write began, not
    // where it ended.
    EXPECT_EQ(jpeg_BufWrite(buffer, "0123456789", 10), buffer.data + 2);
    EXPECT_EQ(buffer.pos, 6);

    char text[10] = {};
    EXPECT_EQ(jpeg_BufRead(buffer, text, 9), 0u);
    jpeg_BufRewind(buffer);
    EXPECT_EQ(jpeg_BufRead(buffer, text, 9), 6u);
    EXPECT_STREQ(text, "ab0123");

    jpeg_BufFree(&buffer);
    jpeg_BufFree(nullptr);
    // Freeing leaves the position alone, but nothing can be read any more.
    EXPECT_EQ(buffer.pos, 6);
    EXPECT_EQ(jpeg_BufRead(buffer, text, 1), 0u);
}

TEST(ByteBuffer, NoSeekLeadsOutsideTheData) {
    // Every case starts at position 3 of 8 bytes. Going back 2 from the end gives 6 with 2 bytes
    // readable, an unknown origin leaves 3, and sums too large for 32 bits stop at INT32_MAX.
    const struct {
        int32_t value;
        SeekOrigin origin;
        int32_t position;
        size_t readable;
    } cases[] = {
        {1, SeekOrigin::start, 1, 7},
        {-2, SeekOrigin::current, 1, 7},
        {0, SeekOrigin::backFromEnd, 8, 0},
        {2, SeekOrigin::backFromEnd, 6, 2},
        {1, SeekOrigin(3), 3, 5},
        {-1, SeekOrigin::start, -1, 0},
        {9, SeekOrigin::start, 9, 0},
        {INT32_MAX, SeekOrigin::current, INT32_MAX, 0},
        {INT32_MIN, SeekOrigin::backFromEnd, INT32_MAX, 0},
    };
    for (const auto& [value, origin, position, readable] : cases) {
        Bytes area(8), other(20, 1);
        ByteBuffer buffer = {area.data(), 3, 8};
        EXPECT_EQ(jpeg_BufSeek(&buffer, value, origin), position);
        // The copy has its own position but shares the bytes, so the read below starts from the
        // sought place again.
        ByteBuffer writer = buffer;
        jpeg_BufWrite(writer, other.data(), other.size());
        EXPECT_EQ(area, Bytes(8 - readable, 0) + Bytes(readable, 1));
        EXPECT_EQ(jpeg_BufRead(buffer, other.data(), other.size()), readable);
    }
    EXPECT_EQ(jpeg_BufSeek(nullptr, 0, SeekOrigin::start), -1);
}

TEST(ByteBuffer, WordHelpersKeepToSixteenBits) {
    uint16_t words[] = {0x1234, 0xFF00};
    jpeg_SwapBytes16(words);
    EXPECT_EQ(std::pair(words[0], words[1]), (std::pair<uint16_t, uint16_t>(0x3412, 0x00FF)));
    EXPECT_EQ(jpeg_RoundUp(16, 8), 16);
    EXPECT_EQ(jpeg_RoundUp(17, 8), 24);
    // The next multiple is 65536, which wraps to 0 in 16 bits.
    EXPECT_EQ(jpeg_RoundUp(65535, 8), 0);
}

}  // namespace
}  // namespace vesk::test
