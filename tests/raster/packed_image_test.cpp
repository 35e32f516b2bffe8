/*
 * Checks the delta packer against hand-coded bytes, against its own unpacker and against packing
 * in place. The helper pack asks for the length with an empty destination before it packs, and
 * unpack trims its buffer to the length reported, so a comparison covers length and content
 * together.
 */
#include "raster/image/packed_image.h"

#include <gtest/gtest.h>

#include <random>

#include "support/job_builder.h"

namespace vesk::test {
namespace {

Bytes pack(const Bytes& raw, int bytesPerPixel) {
    Bytes packed(img_PackDelta({}, raw, bytesPerPixel));
    EXPECT_EQ(img_PackDelta(packed, raw, bytesPerPixel), packed.size());
    return packed;
}

Bytes withHeader(const Bytes& commands, size_t rawLength, uint8_t bytesPerPixel = 1) {
    return littleEndian<int32_t, size_t>({12 + commands.size(), rawLength}) + Bytes{bytesPerPixel, 0, 0, 0} + commands;
}

Bytes unpack(const Bytes& packed, size_t room) {
    Bytes raw(room);
    raw.resize(img_UnpackDelta(raw, packed));
    return raw;
}

TEST(PackedImage, RunsAreChosenAndCodedAsTheFormatSays) {
    // The 12 header bytes and a two-byte run would save nothing over 14 raw bytes, so the length
    // is still reported but the buffer keeps its zeros.
    EXPECT_EQ(pack(Bytes(14, 5), 1), Bytes(14));
    // A run holds at most 63 bytes, so 253 becomes 4 * 63 and one literal.
    EXPECT_EQ(pack(Bytes(253, 5), 1), withHeader({0xBF, 5, 0xBF, 5, 0xBF, 5, 0xBF, 5, 0x01, 5}, 253));
    EXPECT_EQ(pack({1, 50, 99, 1, 50, 99, 1, 50, 99, 1, 50, 99, 1, 50, 99}, 3),
              withHeader({0x85, 1, 0x85, 50, 0x85, 99}, 15, 3));
    // A literal up to where deltas can start, deltas up to where a repeat can, and a rest too short for either.
    EXPECT_EQ(pack({200, 100, 10, 17, 9, 10, 9, 11, 12, 13, 13, 13, 14, 15, 16, 17}, 1),
              withHeader({0x02, 200, 100, 0x44, 10, 0xF0, 0x97, 0xA9, 0x83, 13, 0x04, 14, 15, 16, 17}, 16));
}

TEST(PackedImage, RoundTripsNoiseRampsAndRuns) {
    std::mt19937 random(1);
    for (const int bytesPerPixel : {1, 3, 4}) {
        for (const unsigned spread : {1, 2, 12, 256}) {
            Bytes raw(1000 + random() % 300);
            // A spread of 12 gives steps from -6 to 5, which fit a four-bit delta at one byte a
            // pixel, while 256 gives plain noise.
            for (size_t i = 1; i < raw.size(); ++i) raw[i] = uint8_t(raw[i - 1] + random() % spread - spread / 2);
            EXPECT_EQ(unpack(pack(raw, bytesPerPixel), raw.size()), raw);
        }
    }
}

TEST(PackedImage, PackingOverItselfGivesTheSameBytes) {
    std::mt19937 random(2);
    const auto noise = [&](size_t length) { return randomBytes(random, length); };
    // Noise runs ahead of what has been read, and only the flat end lets the packed form catch up.
    const Bytes cases[] = {Bytes(5000, 7), noise(3000) + Bytes(4000, 9), noise(20) + Bytes(300, 1),
                           noise(999) + Bytes(1000, 0)};
    for (const int bytesPerPixel : {1, 3}) {
        for (const Bytes& raw : cases) {
            const PackedSize size = img_MeasurePacked(raw, bytesPerPixel);
            const Bytes packed = pack(raw, bytesPerPixel);
            ASSERT_EQ(size.length, packed.size());
            ASSERT_LT(size.length, raw.size());
            Bytes data = raw;
            Bytes staging(size.lead);
            img_PackInPlace(data, bytesPerPixel, staging);
            EXPECT_EQ(Bytes(data.begin(), data.begin() + ptrdiff_t(size.length)), packed) << size.lead;
        }
    }
    EXPECT_EQ(img_MeasurePacked(Bytes(5000, 7), 1).lead, 0u);
    // At 63 bytes a literal, 3000 noise bytes cost about 48 command bytes besides the header, and
    // the staging buffer has to hold that lead.
    EXPECT_GT(img_MeasurePacked(cases[1], 1).lead, 40u);
}

TEST(PackedImage, UnpackingStaysWithinBothBuffersAndTheHeadersLengths) {
    EXPECT_EQ(unpack(withHeader({}, 5), 5), Bytes{});
    EXPECT_EQ(unpack(withHeader({0xC7, 0x89, 7}, 3), 9), Bytes(3, 7));
    EXPECT_EQ(unpack(withHeader({0x89, 7}, 9), 2), Bytes(2, 7));
    EXPECT_EQ(unpack(withHeader({0x3F, 1, 2}, 99), 99), (Bytes{1, 2}));
    // Each nibble is a delta plus 8: the 9 adds 1 and wraps 255 to 0, the A adds 2. The command
    // announces 63 bytes, but output ends with the data.
    EXPECT_EQ(unpack(withHeader({0x7F, 255, 0x9A}, 99), 99), (Bytes{255, 0, 2}));
    // The second run lies past the packed length in the header and must not be read.
    EXPECT_EQ(unpack(withHeader({0x81, 1}, 9) + Bytes{0x81, 2}, 9), Bytes{1});
    EXPECT_EQ(unpack(Bytes(11, 0xFF), 9), Bytes{});
}

}  // namespace
}  // namespace vesk::test
