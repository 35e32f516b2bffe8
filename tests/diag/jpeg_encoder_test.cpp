/*
 * Encodes made-up pictures with the JPEG encoder and checks the streams against cjpeg, djpeg and
 * the module's own decoder. encode() builds BMP headers and padded rows and hands them to
 * compress(), which returns the status and cuts the stream to what was written; the tests then
 * look at whole streams, single segments or the scan alone. Settings travel through the global
 * jpegSettings, which the fixture puts back after each test. A test that decodes also frees the
 * decoder's tables before going on.
 */
#include <gtest/gtest.h>

#include "diag/jpeg/compress.h"
#include "diag/jpeg/decompress.h"
#include "diag/jpeg_tools.h"

namespace vesk::test {
namespace {

class JpegEncoding : public testing::Test {
    void TearDown() override { jpegSettings = {}; }
};

// The result is 54 bytes: the signature and three words make 14, and the ten words from the 40
// onwards are the info header. Planes and depth share a word, so 24 bits give 0x00180001.
Bytes headersOf(int width, int height, int bits) {
    return Bytes{'B', 'M'} + littleEndian<int32_t>({0, 0, 0, 40, width, height, bits << 16 | 1, 0, 0, 0, 0, 0, 0});
}

Bytes paddedRows(const Picture& picture) {
    Bytes rows;
    const int rowBytes = picture.width * picture.components;
    for (auto row = picture.samples.begin(); row != picture.samples.end(); row += rowBytes) {
        // The negated length modulo 4 is the padding: 17 colour pixels take 51 bytes and get 1
        // more, 8 take 24 and get none.
        rows = std::move(rows) + Bytes(row, row + rowBytes) + Bytes(-rowBytes & 3);
    }
    return rows;
}

// The size of the stream on entry is the room the encoder gets; on return it is the length
// written.
CompressResult compress(Bytes headers, Bytes rows, Bytes& stream) {
    ByteBuffer output = jpeg_BufBorrow(stream), header = jpeg_BufBorrow(headers), pixels = jpeg_BufBorrow(rows);
    header.pos = pixels.pos = 3;  // the encoder rewinds both
    const CompressResult result = jpeg_CompressBmp(output, header, pixels);
    stream.resize(output.pos);
    return result;
}

Bytes encode(const Picture& picture, const JpegSettings& settings = {}) {
    jpegSettings = settings;
    Bytes stream(100000);
    EXPECT_EQ(compress(headersOf(picture.width, picture.height, 8 * picture.components), paddedRows(picture), stream),
              CompressResult::ok);
    return stream;
}

Bytes scanOf(const Bytes& stream) {
    // Marker and length take 4 bytes, so this starts at the first entropy-coded byte and runs on
    // through the end marker.
    return {stream.begin() + segmentAt(stream, 0xDA) + 4 + segmentContents(stream, 0xDA).size(), stream.end()};
}

TEST_F(JpegEncoding, DjpegAndOurDecoderGetThePictureBack) {
    const struct {
        Picture picture;
        JpegSettings settings;
        int tolerance;
    } cases[] = {
        {wavyPicture(1, 1, 3, 0), {}, 4},
        {wavyPicture(17, 9, 3, 0), {}, 8},
        {wavyPicture(131, 37, 3, 0), {.sampling = 2}, 12},
        {wavyPicture(131, 37, 3, 0), {.restartInterval = 2}, 8},
        {wavyPicture(131, 37, 1, 120), {}, 18},
        {wavyPicture(131, 37, 1, 0), {.quality = 32, .restartInterval = 1}, 8},
    };
    for (const auto& [picture, settings, tolerance] : cases) {
        SCOPED_TRACE(testing::Message() << picture.width << " wide, tolerance " << tolerance);
        Bytes stream = encode(picture, settings);
        EXPECT_LE(largestDifference(djpeg(stream), picture), tolerance);

        ByteBuffer input = jpeg_BufBorrow(stream);
        // Both pictures leave their sizes at 0, so the comparison covers just the samples, padding
        // included.
        const Picture padded = {.samples = paddedRows(picture)};
        Picture decoded = {.samples = Bytes(padded.samples.size())};
        EXPECT_EQ(jpeg_DecompressToBmp(input, decoded.samples), JpegResult::ok);
        EXPECT_LE(largestDifference(decoded, padded), tolerance);
        jpeg_FreeDecodeTables();
    }
}

TEST_F(JpegEncoding, Quality32HasTheSegmentsOfCjpegsStandardTables) {
    for (const int components : {1, 3}) {
        const Picture picture = wavyPicture(17, 9, components, 0);
        const Bytes ours = encode(picture, {.quality = 32});
        const Bytes theirs = cjpeg(picture, components == 1 ? "-quality 50" : "-quality 50 -sample 2x1");
        size_t previous = 0;
        for (const uint8_t marker : {0xE0, 0xDB, 0xC0, 0xC4, 0xDA}) {
            EXPECT_EQ(segmentContents(ours, marker), segmentContents(theirs, marker)) << int(marker);
            // exchange() returns the place of the previous marker, so this checks the order, and
            // for the first marker that it is there at all.
            EXPECT_GT(segmentAt(ours, marker), std::exchange(previous, segmentAt(ours, marker)));
        }
        EXPECT_EQ(segmentAt(ours, 0xDD), 0u);
    }
}

TEST_F(JpegEncoding, QualityScalesTheTablesAndZeroCountsAsOne) {
    const Picture picture = wavyPicture(8, 8, 3, 0);
    const Bytes finest = segmentContents(encode(picture, {.quality = 1}), 0xDB);
    // An 8-bit table is its number and 64 values, so the second one starts at 65 and ends at 129.
    // The scale of 1/8 turns 16 into 2 and 99 into 12.
    EXPECT_EQ((Bytes{finest[1], finest[65], finest[129]}), (Bytes{16 / 8, 0x01, 99 / 8}));
    EXPECT_EQ(encode(picture, {.quality = 0}), encode(picture, {.quality = 1}));

    const Bytes coarse = encode(picture, {.quality = 200});  // three times the standard tables
    // Three times 99 is 297, too much for a byte, so values take two bytes, high one first. A
    // table is then 129 bytes, and the last value of the second is at 256 and 257.
    const Bytes wide = segmentContents(coarse, 0xDB);
    ASSERT_EQ(wide.size(), 2 * 129u);
    EXPECT_EQ((Bytes{wide[0], wide[2], wide[129], wide[256], wide[257]}), (Bytes{0x10, 48, 0x11, 297 >> 8, 297 & 255}));
    // Our decoder has to find the second 16-bit table of the segment behind the first.
    Bytes stream = coarse;
    ByteBuffer input = jpeg_BufBorrow(stream);
    // Eight pixels make rows of 24 bytes, which need no padding, so the decoded rows can be
    // compared as a picture.
    Picture decoded = {8, 8, 3, Bytes(8 * 8 * 3)};
    ASSERT_EQ(jpeg_DecompressToBmp(input, decoded.samples), JpegResult::ok);
    EXPECT_LE(largestDifference(decoded, djpeg(coarse)), 4);
    jpeg_FreeDecodeTables();
}

TEST_F(JpegEncoding, FlatBlocksGiveTheBitsWorkedOutByHand) {
    // 8 * -1 / 16 rounds away from zero: size 1 (010), 0, end of block (1010).
    EXPECT_EQ(scanOf(encode({3, 3, 1, Bytes(9, 127)}, {.quality = 32})), (Bytes{0x4A, 0xFF, 0xD9}));
    // Red is Y 75, Cb 84 and Cr 255, and so -212, -176 and 508 in steps of 2:
    // 111110 00101011 1010, 00 1010, 11111110 01001111 00, 111111110 111111100 00, and two bits to fill.
    EXPECT_EQ(scanOf(encode({1, 1, 3, {255, 0, 0}})),
              (Bytes{0xF8, 0xAE, 0x8A, 0xFE, 0x4F, 0x3F, 0xDF, 0xC3, 0xFF, 0xD9}));
}

TEST_F(JpegEncoding, EdgesAreFilledWithTheLastColumnAndRow) {
    const Picture small = wavyPicture(17, 9, 3, 50);
    Picture whole = {32, 16, 3};
    for (int n = 0; n < 32 * 16 * 3; ++n) {
        // A row of the large picture is 96 samples. Column 20 of row 12 takes pixel 8 * 17 + 16 =
        // 152, the last one of the small picture.
        whole.samples.push_back(small.samples[(std::min(n / 96, 8) * 17 + std::min(n / 3 % 32, 16)) * 3 + n % 3]);
    }
    for (const int sampling : {1, 2}) {
        EXPECT_EQ(scanOf(encode(small, {.sampling = sampling})), scanOf(encode(whole, {.sampling = sampling})));
    }
}

TEST_F(JpegEncoding, BadHeadersWriteNothing) {
    Bytes wrongSignature = headersOf(8, 8, 24);
    wrongSignature[1] = 'A';
    for (const Bytes& headers : {wrongSignature, headersOf(8, 8, 1), headersOf(0, 8, 24), Bytes{'B', 'M'}}) {
        Bytes stream(1000);
        EXPECT_EQ(compress(headers, Bytes(192), stream), CompressResult::badHeader);
        EXPECT_TRUE(stream.empty());
    }
}

TEST_F(JpegEncoding, RgbRowsHaveNoPaddingAndAStreamThatIsCutOffFails) {
    const Picture picture = wavyPicture(17, 19, 3, 20);
    const Bytes expected = encode(picture, {.quality = 9});
    // With the settings back at their defaults, the quality of 9 has to come from the argument.
    jpegSettings = {};
    Bytes area(expected.size());
    EXPECT_EQ(jpeg_CompressRgb(area, picture.samples.data(), 17, 19, 9), expected.size());
    EXPECT_EQ(area, expected);

    area.pop_back();
    EXPECT_EQ(jpeg_CompressRgb(area, picture.samples.data(), 17, 19, 9), 0u);
    EXPECT_EQ(compress(headersOf(17, 19, 24), paddedRows(picture), area), CompressResult::cutOff);
}

}  // namespace
}  // namespace vesk::test
