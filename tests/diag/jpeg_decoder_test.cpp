/*
 * Tests the JPEG decoder from three sides: against djpeg on streams from cjpeg, against the
 * formula of the inverse transform, and with streams built or damaged by hand. Decoding has two
 * steps, first the markers and then the rows, and the outcome tells a stream that is no JPEG from
 * one refused in its headers and one with a corrupt scan. The last tests turn streams into BMP
 * data, which is left in the global decodedBmp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "diag/jpeg/dct.h"
#include "diag/jpeg/decompress.h"
#include "diag/jpeg_tools.h"

namespace vesk::test {
namespace {

// These are the second bytes of the markers; a 0xFF goes before each.
constexpr uint8_t kSof = 0xC0, kDht = 0xC4, kSos = 0xDA, kDqt = 0xDB, kApp0 = 0xE0;
const Bytes kEoi = {0xFF, 0xD9};

struct Decoded {
    JpegResult result;
    Picture picture;
};

Decoded decode(const Bytes& stream) {
    JpegDecoder decoder;
    jpeg_InitDecoder(decoder, stream);
    // The frame gives the size of the rows, so nothing may be allocated before the markers are
    // accepted. A refused stream comes back with an empty picture.
    if (const JpegResult result = jpeg_ReadMarkers(decoder); result != JpegResult::ok) return {result};
    const JpegFrame& frame = decoder.frame;
    const size_t stride = frame.width * frame.componentCount;
    Bytes rows(stride * frame.height);
    const JpegResult result = jpeg_DecodeRows(decoder, rows, stride);
    return {result, {frame.width, frame.height, frame.componentCount, rows}};
}

Bytes segment(uint8_t marker, const Bytes& contents) {
    // The length counts its own two bytes, so 65533 bytes of contents are the most that fit.
    return Bytes{0xFF, marker, uint8_t((contents.size() + 2) >> 8), uint8_t(contents.size() + 2)} + contents;
}

// Takes '0' and '1', and skips blanks.
Bytes scanOf(std::string bits) {
    std::erase(bits, ' ');
    // Negating the unsigned size gives the bits missing to a full byte: 13 bits need 3 more. The
    // filling is ones, as JPEG wants it.
    bits.append(-bits.size() % 8, '1');
    Bytes scan;
    for (size_t at = 0; at < bits.size(); at += 8) {
        scan.push_back(std::stoi(bits.substr(at, 8), nullptr, 2));
        // A zero after 0xFF marks it as data; without it the decoder would see a marker.
        if (scan.back() == 0xFF) scan.push_back(0);
    }
    return scan;
}

// One row of blocks. DC codes: 00 size 0, 01 size 7, 10 size 15, 110 size 16. AC codes: 00 end of block, 01 size 15,
// 10 sixteen zeros, 110 fifteen zeros and size 1.
Bytes handMade(uint8_t width, uint8_t components, uint16_t step, const std::string& bits) {
    Bytes quant = {0x10}, frame = {8, 0, 8, 0, width, components}, scan = {components};
    // All 64 steps are equal, so a coefficient is simply its coded value times step.
    for (int k = 0; k < 64; ++k) quant = quant + Bytes{uint8_t(step >> 8), uint8_t(step)};
    for (uint8_t id = 1; id <= components; ++id) {
        frame = frame + Bytes{id, 0x11, 0};
        scan = scan + Bytes{id, 0};
    }
    // The counts are by code length: none of one bit, three of two bits and one of three. This
    // makes the codes 00, 01, 10 and 110, and leaves 111 without a meaning.
    const Bytes counts = Bytes{0, 3, 1} + Bytes(13);
    const Bytes tables = Bytes{0x00} + counts + Bytes{0, 7, 15, 16, 0x10} + counts + Bytes{0x00, 0x0F, 0xF0, 0xF1};
    return Bytes{0xFF, 0xD8} + segment(kDqt, quant) + segment(kSof, frame) + segment(kDht, tables) +
           segment(kSos, scan + Bytes{0, 63, 0}) + scanOf(bits) + kEoi;
}

TEST(JpegDecoder, AgreesWithDjpegOnWhatCjpegWrites) {
    // Most sizes are no multiple of the block groups, so the cut at the right and bottom edges is
    // tested along with sampling factors and restart intervals.
    const struct {
        int width, height, components;
        const char* options;
    } cases[] = {
        {1, 1, 3, ""},
        {203, 37, 1, "-quality 95"},
        {41, 19, 1, "-sample 2x2 -restart 2B"},
        {97, 17, 3, "-sample 1x1 -quality 100"},
        {203, 37, 3, "-sample 2x1 -restart 1"},
        {203, 37, 3, "-sample 2x2 -optimize"},
        {192, 32, 3, "-sample 2x2 -restart 1B"},
        {50, 50, 3, "-sample 1x2"},
        {131, 40, 3, "-sample 4x2"},
        {131, 50, 3, "-sample 3x1,1x1,3x1"},
        {50, 70, 3, "-sample 1x1,1x4,2x2"},
        {64, 64, 3, "-quality 5"},  // 16-bit tables in an extended frame
    };
    for (const auto& [width, height, components, options] : cases) {
        const Bytes stream = cjpeg(wavyPicture(width, height, components, 40), options);
        const Decoded decoded = decode(stream);
        EXPECT_EQ(decoded.result, JpegResult::ok) << options;
        // Grey samples can differ only by the rounding of the transform; colour adds the scaling
        // up of Cb and Cr and the conversion to RGB.
        EXPECT_LE(largestDifference(decoded.picture, djpeg(stream)), components == 1 ? 1 : 4) << options;
    }
}

// In the bits, 01 0011011 means 7 bits of value 27; the leading 0 makes it negative, 27 - 127 =
// -100. Step 8 cancels the division by 8 in the transform, so every sample moves by -100. DC
// values are differences, so the next Cb is -100 + 127 = 27.
TEST(JpegDecoder, ColoursAreFlooredAndClamped) {
    // Y, Cb - 128 and Cr - 128 are 128, -100 and 70, and then 228, 27 and 70.
    const Decoded decoded = decode(handMade(9, 3, 8,
                                            "00 00  01 0011011 00  01 1000110 00"
                                            "01 1100100 00  01 1111111 00  00 00"));
    ASSERT_EQ(decoded.result, JpegResult::ok);
    const Bytes& row = decoded.picture.samples;
    // These are pixels 7 and 8, on either side of the border between the two blocks. Blue falls
    // below 0 in the first, and red rises above 255 in the second.
    EXPECT_EQ(Bytes(&row[21], &row[27]), (Bytes{128 + 97, 128 - 15, 0, 255, 228 - 59, 255}));
}

TEST(JpegDecoder, InverseTransformMatchesTheDefinitionOnEveryShortcut) {
    const auto basis = [](int frequency, int at) {
        return std::cos((2 * at + 1) * frequency * std::numbers::pi / 16) / (frequency ? 2 : std::sqrt(8));
    };
    std::minstd_rand random;
    for (int round = 0; round < 400; ++round) {
        SparseBlock sparse;
        sparse.coefficients[0] = int(random() % 2400) - 1200;
        // The coefficients stay within a square at the top left whose side runs from 1 to 8, and
        // their number runs from 0 to 10, so that blocks with empty rows and columns of every
        // extent come up.
        for (int n = 0, side = 1 + round % 8; n < round % 11; ++n) {
            const int place = random() % side * 8 + random() % side;
            sparse.coefficients[place] = int(random() % 600) - 300;
            // Each AC coefficient must have its bit here, since the transform may skip places that
            // are not marked. Place 0 is DC and gets none.
            if (place > 0) sparse.acPlaces |= uint64_t{1} << place;
        }
        // Saved beforehand, because the transform sets the coefficients to zero for the next
        // block.
        const DctBlock coefficients = sparse.coefficients;
        // Marking all 63 AC places leaves no room for a shortcut, so both calls must agree to the
        // byte.
        SparseBlock dense = {coefficients, ~uint64_t{1}};
        Bytes fast(64), plain(64);
        jpeg_InverseDct(sparse, fast.data(), 8);
        jpeg_InverseDct(dense, plain.data(), 8);
        ASSERT_EQ(fast, plain);
        ASSERT_EQ(sparse.coefficients, DctBlock{});
        for (int at = 0; at < 64; ++at) {
            double exact = 128;
            for (int n = 0; n < 64; ++n) exact += coefficients[n] * basis(n % 8, at % 8) * basis(n / 8, at / 8);
            // Half a level is allowed for rounding to whole numbers and a quarter for the
            // arithmetic itself.
            ASSERT_NEAR(plain[at], std::clamp(exact, 0.0, 255.0), 0.75);
        }
    }
}

TEST(JpegDecoder, RefusesHeadersThatItCannotDecode) {
    const Picture picture = wavyPicture(16, 16, 3, 10);
    const Bytes good = cjpeg(picture);
    // Offset 0 is the 0xFF, 1 the marker, 2 and 3 the length, and the contents start at 4. In the
    // frame, 5 is thus the height, 7 the width, 9 the number of components, and 10 to 12 the id,
    // factors and table of the first. The row without a frame changes the marker into that of a
    // comment, so the frame is skipped.
    const struct {
        const char* what;
        uint8_t marker;
        size_t offset;  // from the marker
        Bytes patch;
    } cases[] = {
        {"no JFIF", kApp0, 6, {'X'}},
        {"JFIF 2", kApp0, 9, {2}},
        {"a length below 2", kApp0, 2, {0, 1}},
        {"a length beyond the end", kApp0, 2, {0xFF, 0xFF}},
        {"12 bits", kSof, 4, {12}},
        {"no height", kSof, 5, {0, 0}},
        {"no width", kSof, 7, {0, 0}},
        {"two components", kSof, 9, {2}},
        {"four components", kSof, 9, {4}},
        {"ids 1, 4, 5", kSof, 13, {4, 0x11, 1, 5}},
        {"a factor of 0", kSof, 14, {0x01}},
        {"a factor of 5", kSof, 11, {0x15}},
        {"factors that do not divide", kSof, 14, {0x31}},
        {"an undefined quantisation table", kSof, 12, {2}},
        {"quantisation table 4 used", kSof, 12, {4}},
        {"a scan without a frame", kSof, 1, {0xFE}},
        {"quantisation table 4 defined", kDqt, 4, {4}},
        {"a short quantisation table", kDqt, 4, {0x10}},
        {"Huffman table 4 defined", kDht, 4, {4}},
        {"three codes of one bit", kDht, 5, {3, 1, 2}},
        {"more codes than symbols", kDht, 20, {9}},
        {"an unknown component in the scan", kSos, 5, {9}},
        {"a component twice in the scan", kSos, 7, {1}},
        {"an undefined Huffman table", kSos, 6, {0x03}},
        {"Huffman table 4 used", kSos, 6, {0x40}},
    };
    for (const auto& [what, marker, offset, patch] : cases) {
        Bytes stream = good;
        std::ranges::copy(patch, &stream[segmentAt(good, marker) + offset]);
        EXPECT_EQ(decode(stream).result, JpegResult::refused) << what;
    }
    for (const char* options : {"-progressive", "-arithmetic", "-rgb"}) {
        EXPECT_EQ(decode(cjpeg(picture, options)).result, JpegResult::refused) << options;
    }
}

TEST(JpegDecoder, SkipsFillBytesAndSegmentsOfAnyLength) {
    const Bytes plain = cjpeg(wavyPicture(16, 16, 3, 10));
    // After the start come a stray byte, an 0xFF 0x00 that is no marker, and fill bytes. The
    // segment has the greatest length possible and holds nothing but 0xFF, so it must be jumped
    // over by its length and not searched.
    const Bytes padded = Bytes{0xFF, 0xD8, 0x12, 0xFF, 0x00, 0xFF, 0xFF} + segment(0xE1, Bytes(65533, 0xFF)) +
                         Bytes(plain.begin() + 2, plain.end());
    EXPECT_EQ(decode(padded).result, JpegResult::ok);
    EXPECT_EQ(decode(padded).picture, decode(plain).picture);
}

TEST(JpegDecoder, FailsWhereverTheStreamIsCutOff) {
    const Bytes whole = cjpeg(wavyPicture(40, 20, 3, 30), "-restart 2B");
    // The scan header of three components takes 14 bytes: 2 for the marker and 12 for the segment.
    const size_t scanStart = segmentAt(whole, kSos) + 14;
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes part(whole.begin(), whole.begin() + length);
        const JpegResult inHeaders = length < 2 ? JpegResult::notJpeg : JpegResult::refused;
        ASSERT_EQ(decode(part).result, length < scanStart ? inHeaders : JpegResult::corrupt) << length;
        // An end marker after a shortened scan must not make it pass. The last two lengths are
        // left out, because with size - 2 the added marker would restore the whole stream.
        if (length >= scanStart && length < whole.size() - 2) {
            ASSERT_EQ(decode(part + kEoi).result, JpegResult::corrupt) << length;
        }
    }
}

TEST(JpegDecoder, EndsACorruptScan) {
    // Four runs of sixteen zeros after the DC value reach past place 63. That is accepted, as no
    // coefficient is stored there.
    EXPECT_EQ(decode(handMade(8, 1, 1, "00 10 10 10 10")).result, JpegResult::ok) << "zeros past the last place";
    // In the fourth case each 1101 skips fifteen places and sets the next, so the places are 16,
    // 32, 48 and then 64, one past the block.
    for (const char* bits : {
             "111",                        // no such DC code
             "00 111",                     // no such AC code
             "110 1000000000000000 00",    // a difference of 16 bits
             "00 1101 1101 1101 1101 00",  // a coefficient in place 64
             "00 00 1111 00000000",        // a byte between the scan and EOI
         }) {
        EXPECT_EQ(decode(handMade(8, 1, 1, bits)).result, JpegResult::corrupt) << bits;
    }
}

TEST(JpegDecoder, LargestCoefficientsOverflowNothing) {
    std::string bits;
    // Ten blocks across for each of three components make 30. Each adds 32767 to its component's
    // DC, which ends at 327670; times the step of 65535 this is far more than 32 bits hold.
    for (int block = 0; block < 30; ++block) {
        bits += "10 111111111111111";
        for (int k = 1; k < 64; ++k) bits += block % 2 ? "01 111111111111111" : "01 000000000000000";
    }
    EXPECT_EQ(decode(handMade(80, 3, 65535, bits)).result, JpegResult::ok);
}

TEST(JpegDecoder, HugeFrameWithLittleDataFailsInTheHeaders) {
    Bytes stream = cjpeg(wavyPicture(16, 16, 3, 10));
    // Height and width both become 65535. The helper decode() is not used here: it would size its
    // rows by the frame, nearly 13 GB, if the markers were accepted.
    std::fill_n(&stream[segmentAt(stream, kSof) + 5], 4, 0xFF);
    JpegDecoder decoder;
    jpeg_InitDecoder(decoder, stream);
    EXPECT_EQ(jpeg_ReadMarkers(decoder), JpegResult::corrupt);
}

// Takes the bytes up to the position, so the buffer must be left where writing ended.
Bytes contentsOf(const ByteBuffer& buffer) { return {buffer.data, buffer.data + buffer.pos}; }

TEST(JpegToBmp, GreyImageGetsHeadersPaletteAndPaddedRows) {
    // Two bytes of other data stand in front, so decoding has to start at the buffer's position:
    // it fails at 0 and works at 2.
    Bytes stream = Bytes{7, 7} + handMade(3, 1, 8, "01 1000000 00");
    ByteBuffer input = jpeg_BufBorrow(stream);
    EXPECT_EQ(jpeg_DecompressToBmp(input), JpegResult::notJpeg);
    input.pos = 2;
    ASSERT_EQ(jpeg_DecompressToBmp(input), JpegResult::ok);

    // The pixels start at 1078 = 54 + 4 * 256, after a full grey palette. Three pixels filled up
    // to 4 bytes, times 8 rows, give 32.
    Bytes header =
        Bytes{'B', 'M'} + littleEndian<int32_t>({1078 + 32, 0, 1078, 40, 3, 8, 0x80001, 0, 32, 0, 0, 256, 0});
    for (int level = 0; level < 256; ++level) header = header + Bytes(3, level) + Bytes{0};
    EXPECT_EQ(contentsOf(decodedBmp.header), header);
    // The DC value 64 on top of 128 gives 192, or 0xC0. The fourth byte of each row is padding and
    // must be 0.
    EXPECT_EQ(contentsOf(decodedBmp.pixels), littleEndian<uint32_t>(std::vector<uint32_t>(8, 0x00C0C0C0)));
    jpeg_FreeDecodeTables();
}

TEST(JpegToBmp, CallersAreaCutsTheRowsOff) {
    Bytes stream = cjpeg(wavyPicture(5, 9, 3, 30));
    const Bytes samples = decode(stream).picture.samples;
    Bytes area(16 + 7, 0xEE);
    ByteBuffer input = jpeg_BufBorrow(stream);
    ASSERT_EQ(jpeg_DecompressToBmp(input, area), JpegResult::ok);
    // The header describes the whole picture, 9 rows of 16 bytes, even though the area holds only
    // 23 bytes.
    EXPECT_EQ(contentsOf(decodedBmp.header),
              (Bytes{'B', 'M'} + littleEndian<int32_t>({54 + 144, 0, 54, 40, 5, 9, 0x180001, 0, 144, 0, 0, 0, 0})));
    jpeg_FreeDecodeTables();
    // The area belongs to the caller, so its bytes must survive the freeing above. It holds one
    // row of 15 bytes with its padding byte and the first 7 bytes of the next row.
    EXPECT_EQ(area, Bytes(&samples[0], &samples[15]) + Bytes{0} + Bytes(&samples[15], &samples[22]));
}

}  // namespace
}  // namespace vesk::test
