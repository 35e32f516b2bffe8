// The formats, compression modes and errors of the image operators.
#include <gtest/gtest.h>

#include "diag/jpeg/compress.h"
#include "raster/image/row_codecs.h"
#include "raster/image/row_format.h"
#include "support/image_job.h"

namespace vesk::test {
namespace {

using Colours = std::vector<Rgb>;

constexpr int kGrey = 1, kRgb = 2;
constexpr Fault kMissingData{Error::MissingData, Subsystem::image};
constexpr Fault kExtraData{Error::ExtraData, Subsystem::image};
constexpr Fault kBadValue{Error::IllegalAttributeValue, Subsystem::image};
constexpr Fault kBadSequence{Error::IllegalOperatorSequence, Subsystem::kernel};

// A palette is always sent with depth 2, whatever the depth of the image that will index it.
Job inSpace(int space, const Bytes& palette = {}) {
    Attrs attributes{{Id::ColorSpace, ubyte(space)}};
    if (!palette.empty()) {
        attributes.push_back({Id::PaletteDepth, ubyte(2)});
        attributes.push_back({Id::PaletteData, ubyteArray(palette)});
    }
    return Job::onPage(200, 300).op(Op::SetColorSpace, attributes).rop(204).moveTo(10, 10);
}

Job begun(const ImageHead& head, Job job = inSpace(kGrey)) { return job.op(Op::BeginImage, head.attrs()); }

// Takes the job by value, so one opened image can be the start of many cases.
Job withBlock(Job job, int startLine, int rows, int mode, const Bytes& data, const Attrs& more = {}) {
    return readImage(job, startLine, rows, mode, data, more);
}

// The pixels that the job's open image paints, row by row.
Colours pixelsOf(Job job) {
    // Closes the image itself, so the caller leaves it open. The box spans what was painted, and a
    // missing row or column at the rim therefore makes the result shorter than expected.
    const PrintedPage page = print(job.op(Op::EndImage));
    const PixelBox painted = page.paintedBox();
    Colours pixels;
    for (int y = painted.top; y <= painted.bottom; ++y) {
        for (int x = painted.left; x <= painted.right; ++x) pixels.push_back(page.at(x, y));
    }
    return pixels;
}

Colours greys(const Bytes& levels) {
    Colours colours;
    for (const uint8_t level : levels) colours.push_back(band_GreyRamp(level));
    return colours;
}

Bytes countingPalette(size_t length) {
    Bytes palette(length);
    // The period 251 differs from the 256 entries of a palette, so a wrong index or stride shows.
    // Entry 255 of an RGB palette starts at byte 765, and 765 % 251 is 12, which gives the
    // expected 0x0E0D0C.
    for (size_t i = 0; i < length; ++i) palette[i] = uint8_t(i % 251);
    return palette;
}

TEST(ImageData, EveryFormatGivesItsPixelsInEveryLosslessMode) {
    const struct {
        int space, depth;
        Bytes palette, row;
        Colours expected;
    } cases[] = {
        {kGrey, 0, {}, {0b01100000, 0b10111111}, greys({0, 255, 255, 0, 0, 0, 0, 0, 255, 0})},
        {kGrey, 1, {}, {0x01, 0xF7}, greys({0, 31, 255})},
        {kGrey, 2, {}, {9, 8, 7, 6, 5}, greys({9, 8, 7, 6, 5})},
        {kRgb, 2, {}, {1, 2, 3, 4, 5, 6}, {0x030201, 0x060504}},
        {kGrey, 0, {40, 90}, {0b10100000}, greys({90, 40, 90})},
        {kGrey, 1, countingPalette(16), {0x2F, 0x70}, greys({2, 15, 7})},
        {kGrey, 2, countingPalette(256), {255, 3}, greys({4, 3})},
        {kRgb, 0, countingPalette(6), {0b01000000}, {0x020100, 0x050403}},
        {kRgb, 1, countingPalette(48), {0xF0, 0x10}, {0x2F2E2D, 0x020100, 0x050403}},
        {kRgb, 2, countingPalette(768), {255, 1}, {0x0E0D0C, 0x050403}},
    };
    // Some rows have bits left over after their last pixel, mostly set to 1, which must not
    // appear. In {0xF0, 0x10} the indices are 15, 0 and 1, and the fourth half byte is unused.
    for (const auto& [space, depth, palette, row, expected] : cases) {
        const PixelPoint size{int(expected.size()), 2};
        const Job job = begun({size, size, depth, !palette.empty()}, inSpace(space, palette));
        // The size is unsigned, so negating it wraps, and the remainder by 4 is the padding
        // needed: 3 for a row of 5 bytes, 0 for one of 4. The filler is not zero, so padding taken
        // for pixels would be noticed.
        const Bytes padded = row + Bytes(-row.size() % 4, 0xEE);
        // A PackBits literal: the control byte is the number of bytes less one.
        const Bytes literal = Bytes{uint8_t(padded.size() - 1)} + padded;
        // One DeltaRow command with offset 0. Its upper three bits hold the number of bytes less
        // one, so this form serves rows of up to eight bytes. The final zero length makes the
        // second row a copy of the first.
        const Bytes delta = Bytes{uint8_t(row.size() + 1), 0, uint8_t((row.size() - 1) << 5)} + row + Bytes{0, 0};
        Colours twoRows = expected;
        for (const Rgb colour : expected) twoRows.push_back(colour);
        SCOPED_TRACE(testing::PrintToString(row));
        EXPECT_EQ(pixelsOf(withBlock(job, 0, 2, kRawRows, padded + padded)), twoRows);
        // A multiple of 1 turns padding off, so the rows follow each other directly.
        EXPECT_EQ(pixelsOf(withBlock(job, 0, 2, kRawRows, row + row, {{Id::PadBytesMultiple, ubyte(1)}})), twoRows);
        // The control byte 128 between the rows does nothing and must be skipped.
        EXPECT_EQ(pixelsOf(withBlock(job, 0, 2, kPackBits, literal + Bytes{128} + literal)), twoRows);
        EXPECT_EQ(pixelsOf(withBlock(job, 0, 2, kDeltaRow, delta)), twoRows);
    }
}

TEST(ImageData, LargeBlocksExpandPixelByPixelAsSmallOnes) {
    // A fixed seed gives the same data in every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (const ColorDepth depth : {ColorDepth::oneBit, ColorDepth::fourBits}) {
        for (const int bytesPerPixel : {1, 3}) {
            // 64 pixels end on a whole byte at both depths, while 61 and 67 end inside one.
            for (const int width : {61, 64, 67}) {
                RowFormat format{width, true, depth, bytesPerPixel};
                const int bits = format.bitsPerSample(), rows = 90;
                // Three bytes more than a row needs, so an expansion that took the rows as
                // adjacent would go wrong from the second row on.
                const size_t stride = format.sourceRowBytes() + 3;
                const Bytes palette = randomBytes(random, size_t(bytesPerPixel) << bits),
                            in = randomBytes(random, stride * rows);
                Bytes expected;
                for (int row = 0; row < rows; ++row) {
                    for (int x = 0; x < width; ++x) {
                        const int at = x * bits;
                        // The first pixel is in the highest bits. With four bits a pixel, x = 1
                        // starts at bit 4, so the byte is shifted by 8 - 4 - 4 = 0 and masked to
                        // its lower half.
                        const int index = in[row * stride + at / 8] >> (8 - bits - at % 8) & ((1 << bits) - 1);
                        const auto entry = palette.begin() + index * bytesPerPixel;
                        expected.insert(expected.end(), entry, entry + bytesPerPixel);
                    }
                }
                // Eight guard bytes follow the pixels. A routine that writes in larger units must
                // leave them untouched.
                Bytes out(expected.size() + 8, 0xEE);
                img_ExpandRows(format, palette.data(), in.data(), stride, rows, out.data());
                EXPECT_EQ(out, expected + Bytes(8, 0xEE)) << bits << " " << bytesPerPixel << " " << width;
            }
        }
    }
}

TEST(ImageData, PackBitsRowsMayBeUnpaddedOrPaddedToThree) {
    // The control byte 254 gives three copies, exactly one row, so the rows are accepted without
    // padding to four. In the second case 251 gives six copies, which is four pixels padded to a
    // multiple of three.
    EXPECT_EQ(pixelsOf(withBlock(begun({{3, 2}}), 0, 2, kPackBits, {254, 7, 254, 9})), greys({7, 7, 7, 9, 9, 9}));
    EXPECT_EQ(
        pixelsOf(withBlock(begun({{4, 2}}), 0, 2, kPackBits, {251, 7, 251, 9}, {{Id::PadBytesMultiple, ubyte(3)}})),
        greys({7, 7, 7, 7, 9, 9, 9, 9}));
}

TEST(ImageData, TheSeedRowStartsAtZeroAndPassesFromBlockToBlockButNotToTheNextImage) {
    // Leaves 50 and 60 in the seed row of the first image. The second image opens with a row of
    // length zero, which must come out as 0, 0 and not as these two.
    Job job = withBlock(begun({{2, 1}}), 0, 1, kDeltaRow, {3, 0, 0x20, 50, 60}).op(Op::EndImage);
    job = withBlock(begun({{2, 3}}, job), 0, 2, kDeltaRow, {0, 0, 2, 0, 0x01, 5});
    // The second replacement lies beyond the row.
    EXPECT_EQ(pixelsOf(withBlock(job, 2, 1, kDeltaRow, {4, 0, 0x00, 6, 0x01, 99})), greys({0, 0, 0, 5, 6, 5}));
}

TEST(ImageData, EmptyBlocksPaintNothing) {
    // A block of no rows may still carry data, which is ignored without an ExtraData fault. The
    // reverse holds as well: the last block announces one row, has no data and leaves that row
    // unpainted.
    Job job = withBlock(begun({{2, 2}}), 0, 0, kPackBits, {253, 1});
    job = withBlock(withBlock(job, 0, 0, kDeltaRow, {0, 0}), 0, 1, kRawRows, {3, 4, 0, 0});
    EXPECT_EQ(pixelsOf(withBlock(job, 1, 1, kRawRows, {})), greys({3, 4}));
}

TEST(ImageData, BlocksAndSeedRowsMayOutgrowEveryWorkBuffer) {
    Bytes skips(5300000, 128);
    // 253 takes the next byte, 128, as its value and repeats it four times: one row of two pixels
    // with its padding. The millions of 128 that follow are empty commands.
    skips[0] = 253;
    EXPECT_EQ(pixelsOf(withBlock(begun({{2, 1}}), 0, 1, kPackBits, skips)), greys({128, 128}));
    // The seed row needs 3 * 65535 bytes although the image is scaled down to two pixels. An
    // unchanged first row is black.
    EXPECT_EQ(pixelsOf(withBlock(begun({{65535, 1}, {2, 1}}, inSpace(kRgb)), 0, 1, kDeltaRow, {0, 0})), greys({0, 0}));
}

// A block is held in memory that grows with its bytes as they arrive: its bytes come through whole however large it
// grows, and a length announced far beyond the data that follows costs no more than one the size of a piece read.
TEST(ImageData, ABlockTakesMemoryAsItsBytesArrive) {
    Bytes literalAtTheEnd(300000, 128);
    // The one literal comes after 300000 empty commands, so bytes lost or reordered while the
    // block grows would change the two pixels.
    literalAtTheEnd.insert(literalAtTheEnd.end(), {1, 7, 9});
    EXPECT_EQ(pixelsOf(withBlock(begun({{2, 1}}), 0, 1, kPackBits, literalAtTheEnd)), greys({7, 9}));

    const auto usedAtTheEnd = [](const Bytes& length) {
        Job job = begun({{4, 4}});
        job.op(Op::ReadImage,
               {{Id::StartLine, uint16(0)}, {Id::BlockHeight, uint16(4)}, {Id::CompressMode, ubyte(kPackBits)}});
        // Writes the length by hand, because the announced length and the data that follows have
        // to disagree.
        job.raw(length).raw(Bytes(16, 0));
        int64_t used = 0;
        // The job is not ended, so the memory is measured while the block is still waiting for its
        // bytes.
        run(job, {.atEndOfInput = [&] { used = memBudget.used; }});
        return used;
    };
    // The length has its lowest byte first: 0x50000000, more than a gigabyte, against 0x10000,
    // which is 65536. Both must cost the same after sixteen bytes.
    EXPECT_EQ(usedAtTheEnd({0xFA, 0, 0, 0, 0x50}), usedAtTheEnd({0xFA, 0, 0, 1, 0}));
}

TEST(ImageData, AJpegBlockMustBeWholeAndFitItsRows) {
    const Bytes flat(3 * 40 * 9, 128);
    Bytes jpeg(2000);
    // Cuts the buffer to the length that the encoder returns, so the block ends where the picture
    // does.
    jpeg.resize(jpeg_CompressRgb(jpeg, flat.data(), 40, 9, 1));
    const Job open = begun({{40, 18}}, inSpace(kRgb));
    EXPECT_EQ(pixelsOf(withBlock(withBlock(open, 0, 9, kJpeg, jpeg), 9, 9, kJpeg, jpeg)), Colours(40 * 18, 0x808080));
    // The same picture of 40 by 9 is refused for a block of 8 rows, for an image 41 wide, for a
    // grey image and when its last six bytes are missing.
    for (const Job& job :
         {withBlock(open, 0, 8, kJpeg, jpeg), withBlock(begun({{41, 9}}, inSpace(kRgb)), 0, 9, kJpeg, jpeg),
          withBlock(begun({{40, 9}}), 0, 9, kJpeg, jpeg),
          withBlock(open, 0, 9, kJpeg, {jpeg.begin(), jpeg.end() - 6})}) {
        EXPECT_EQ(faultOf(job), (Fault{Error::IllegalDataValue, Subsystem::jpeg}));
    }
}

TEST(ImageErrors, OfBeginImage) {
    const Fault unsupported{Error::InternalError, Subsystem::image};
    // One bit per pixel with a palette. Without a palette in the colour state this is
    // MissingPalette, and sixteen entries do not match the two that one bit can select.
    const ImageHead indexed{{1, 1}, {1, 1}, 0, 1};
    const struct {
        Job job;
        Fault fault;
        int detail = 0;
    } cases[] = {
        {inSpace(kGrey).op(Op::BeginImage, Id::ColorDepth, ubyte(2)), {Error::MissingAttribute}},
        {inSpace(kGrey).op(Op::BeginImage, Id::ColorDepth, uint16(2)),
         {Error::IllegalAttributeDataType, Subsystem::image}},
        {begun({{1, 1}, {1, 1}, 3}), kBadValue},
        {begun({{1, 1}, {1, 1}, 2, 2}), kBadValue},
        {begun({{1, 0}, {1, 1}}), kBadValue},
        {begun({{1, 1}, {0, 1}}), kBadValue},
        {begun(indexed), {Error::MissingPalette, Subsystem::image}},
        {begun(indexed, inSpace(kGrey, countingPalette(16))), {Error::ImagePaletteMismatch, Subsystem::image}},
        {begun({{1, 1}, {1, 1}, 1}, inSpace(kRgb)), unsupported, 27},
        {begun({}, inSpace(4)), unsupported, 27},
        {begun({}, inSpace(5)), {Error::InternalError}, 121},
        {begun({}, inSpace(kGrey).op(Op::SetPageRotation, Id::PageAngle, sint16(30))), unsupported, 22},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        // These jobs are run as they stand, without closing the image or the page, since the fault
        // has to arise at BeginImage.
        const JobResult result = run(test.job);
        EXPECT_EQ(result.fault, test.fault);
        EXPECT_EQ(result.detail, test.detail);
    }
}

TEST(ImageErrors, OfReadImageAndEndImage) {
    // A row of ten one-bit pixels takes two bytes, padded to four, so three rows are 12 raw bytes:
    // 11 are too few and 13 too many.
    const Job open = begun({{10, 3}, {10, 3}, 0});
    // With row 0 already read, a block may neither start at row 0 again nor reach past row 2, and
    // the image cannot be ended yet.
    const Job started = withBlock(open, 0, 1, kRawRows, Bytes(4));
    // Claims 3 * 65535 * 65535 bytes. Missing or broken data has to be found before memory for the
    // pixels is requested; just the last case, whose DeltaRow data is complete, may run out of
    // memory.
    const Job huge = begun({{65535, 65535}}, inSpace(kRgb));
    const struct {
        Job job;
        Fault fault;
    } cases[] = {
        {withBlock(inSpace(kGrey), 0, 1, kRawRows, Bytes(4)), kBadSequence},
        {Job(open).op(Op::EndImage), kBadSequence},
        {Job(started).moveTo(1, 1), kBadSequence},
        {Job(started).op(Op::EndImage), kMissingData},
        {Job(started).op(Op::EndImage, Id::StartLine, uint16(0)), {Error::IllegalAttribute}},
        {withBlock(started, 0, 1, kRawRows, Bytes(4)), kBadValue},
        {withBlock(started, 1, 3, kRawRows, Bytes(12)), kBadValue},
        {withBlock(open, 0, 1, 4, Bytes(4)), kBadValue},
        {withBlock(open, 0, 1, kRawRows, Bytes(5), {{Id::PadBytesMultiple, ubyte(5)}}), kBadValue},
        {withBlock(open, 0, 3, kRawRows, Bytes(11)), kMissingData},
        {withBlock(open, 0, 3, kRawRows, Bytes(13)), kExtraData},
        {withBlock(open, 0, 1, kRawRows, Bytes(4), {{Id::BlockByteLength, uint32(5)}}), kMissingData},
        {withBlock(open, 0, 1, kRawRows, Bytes(4), {{Id::BlockByteLength, uint32(3)}}), kExtraData},
        {withBlock(open, 0, 3, kPackBits, {254, 0}), kMissingData},
        {withBlock(open, 0, 3, kPackBits, {246, 0}), kMissingData},
        {withBlock(open, 0, 2, kDeltaRow, {0, 0}), kMissingData},
        {withBlock(open, 0, 1, kDeltaRow, {3, 0, 0, 1}), kMissingData},
        {withBlock(open, 0, 1, kDeltaRow, {2, 0, 0x20, 1}), kMissingData},
        {withBlock(open, 0, 1, kJpeg, Bytes(4)), {Error::InternalError, Subsystem::jpeg}},
        // None of these may ask for the twelve gigabytes that it claims.
        {withBlock(huge, 0, 65535, kRawRows, Bytes(4)), kMissingData},
        {withBlock(huge, 0, 65535, kPackBits, {129, 0}), kMissingData},
        {withBlock(huge, 0, 65535, kDeltaRow, {0, 0}), kMissingData},
        {withBlock(huge, 0, 65535, kJpeg, {0xFF, 0xD8, 0xFF, 0xD9}), {Error::IllegalDataValue, Subsystem::jpeg}},
        {withBlock(huge, 0, 65535, kDeltaRow, Bytes(2 * 65535)), {Error::InsufficientMemory}},
    };
    // The PackBits cases give 3 bytes and 11, while three rows need 6 unpadded or 12 padded, so 11
    // bytes fit neither form. In the last two short DeltaRow cases a row length runs past the
    // data, and a command wants two bytes where its row has one left.
    for (const auto& test : cases) EXPECT_EQ(faultOf(test.job), test.fault) << "case " << &test - cases;
}

TEST(ImageErrors, APageThatEndsInsideAnImageClosesIt) {
    // The image is left with one of its two rows read when the page ends.
    Job job = withBlock(begun({{2, 2}}), 0, 1, kDeltaRow, {0, 0}).endPage().beginPage(200, 300);
    // The second page must not continue the image. withBlock works on a copy, so the next line
    // still goes on from the new page, where drawing is allowed again.
    EXPECT_EQ(faultOf(withBlock(job, 1, 1, kDeltaRow, {0, 0})), kBadSequence);
    EXPECT_EQ(print(job.noPen().rectangle(10, 10, 20, 20)).paintedCount(), 100);
}

TEST(RowCodecs, PackBitsWritesOnlyItsWindow) {
    // Decodes to 1, 2, 3, then four times 9, then 4, 5: nine bytes. The final 7 announces a
    // literal with no data behind it and adds nothing.
    const Bytes packed{2, 1, 2, 3, 253, 9, 1, 4, 5, 7};
    Bytes out(6);
    EXPECT_EQ(img_PackBitsLength(packed), 9u);
    // Skips two decoded bytes and fills the six of the window, so it begins inside one literal and
    // ends inside another.
    EXPECT_EQ(img_DecodePackBits(packed, 2, out), 6u);
    EXPECT_EQ(out, (Bytes{3, 9, 9, 9, 9, 4}));
    // Just one byte is left after skipping eight, and the return value tells how many were
    // written.
    EXPECT_EQ(img_DecodePackBits(packed, 8, out), 1u);
}

TEST(RowCodecs, ADeltaOffsetIsExtendedUntilAByteBelow255) {
    Bytes seed(300), row(300), expected(300);
    // An offset of 31 in the command means that more bytes follow and are added, up to and
    // including the first below 255: 31 + 255 + 2 = 288.
    expected[31 + 255 + 2] = 7;
    // The next offset counts from the byte after the last one written, so 3 more from 289 gives
    // 292.
    expected[31 + 255 + 2 + 1 + 3] = 8;
    EXPECT_TRUE(img_DecodeDeltaRow(Bytes{6, 0, 31, 255, 2, 7, 3, 8}, 1, seed, row.data()));
    EXPECT_EQ(row, expected);
}

TEST(RowCodecs, RunPairsStopAtTheLimit) {
    Bytes out(4);
    // The first byte of a pair is the count less one: one 5, then ten times 6, of which three
    // still fit.
    EXPECT_EQ(img_ExpandRunPairs(Bytes{0, 5, 9, 6}, out), 4u);
    EXPECT_EQ(out, (Bytes{5, 6, 6, 6}));
}

}  // namespace
}  // namespace vesk::test
