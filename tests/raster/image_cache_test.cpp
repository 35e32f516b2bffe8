/*
 * Checks how cached images are packed, unpacked, trimmed and released when memory is short. The
 * fixture tests set up the memory pools and work buffers by hand, add records straight to the
 * cache and draw them band by band, so that the storage form and the width left can be read
 * between steps. The last two tests print whole jobs under a limited budget, measured from what an
 * empty page uses, and compare the result with the expected pixels.
 */
#include "raster/image/image_cache.h"

#include <gtest/gtest.h>

#include "raster/lifecycle.h"
#include "render/image_draw.h"
#include "render/painter.h"
#include "support/image_job.h"

namespace vesk::test {
namespace {

class ImageCacheTest : public testing::Test {
protected:
    // The pools come first, and the phase and row width are set because these tests draw bands
    // without opening a page.
    void SetUp() override {
        mem_Init();
        job_AllocWorkBuffers();
        memoryState.pagePhase = PagePhase::drawing;
        page.wordsPerRow = 1;
    }

    void TearDown() override {
        // The records and buffers are given back before the pools are freed. The budget must then
        // read 0, which makes every test of the fixture a leak check as well.
        img_CacheFreeAll();
        job_FreeWorkBuffers();
        mem_FreePools();
        page_ResetGeometry();
        bandMode = {};
        EXPECT_EQ(memBudget.used, 0);
    }

    // A grey ramp along each row.
    static ImageRecord& addRecord(int width, int rows) {
        ImageRecord& record = *img_CacheNewRecord(width, rows, 1);
        record.pixels = Block<uint8_t>::allocate(record.rawBytes());
        // Each level is repeated four times, so the rows pack well. Up to a width of 1024 the
        // level fits a byte, since 1023 / 4 is 255.
        for (size_t i = 0; i < record.rawBytes(); ++i) record.pixels[i] = uint8_t(i % size_t(width) / 4);
        return record;
    }

    // Its rows run upward through four bands.
    static ImageRecord& addTurnedRecord() {
        ImageRecord& record = addRecord(1024, 8);
        // The box is 8 wide and 1024 high, so a source row becomes a page column. The source
        // column is 1023 minus the page line, which means that the first band uses columns 768 to
        // 1023 and the highest columns are finished first.
        record.placement = {ImageAxis::from(1023 * kFixedOne, -kFixedOne, true), {0, kFixedOne}, true, {0, 0, 7, 1023}};
        return record;
    }

    static void drawBand(ImageRecord& record, int band) {
        band_RgbBeginBand({256 * band, 256 * band + 255, 0, 32, 1});
        band_RenderImage(&record);
    }
};

TEST_F(ImageCacheTest, ReclaimSparesTheNewestThePaletteGreyAndTheOneBeingDrawn) {
    ImageRecord* records[5];
    // A record takes 800 bytes raw. Records 1, 2 and 4 are spared as palette grey, being drawn and
    // newest, which leaves 0 and 3 to be packed.
    for (ImageRecord*& record : records) record = &addRecord(400, 2);
    records[1]->colourFlag = ImageColour::paletteGrey;
    imageCache.beingDrawn = records[2];
    const size_t saved = img_CacheCompressAll(SIZE_MAX);
    EXPECT_EQ(saved, 2 * (800 - records[0]->pixels.size()));
    for (const int i : {0, 3}) EXPECT_EQ(records[i]->storage, ImageStorage::packed);
    for (const int i : {1, 2, 4}) EXPECT_EQ(records[i]->storage, ImageStorage::raw);
    // Five times 800: the total counts the unpacked size, also for the two records that are packed
    // now.
    EXPECT_EQ(img_CacheTotalBytes(), 4000u);
}

TEST_F(ImageCacheTest, PackingNeedsNoRoomAndUnpackingFallsBackToTheBand) {
    ImageRecord& record = addRecord(1000, 1400);
    const auto withoutRoom = [](auto&& step) {
        // Sets the limit to exactly what is in use, so a request for more budget during the step
        // fails, and puts the old limit back afterwards.
        const int64_t limit = std::exchange(memBudget.limit, memBudget.used);
        const bool done = step();
        memBudget.limit = limit;
        return done;
    };
    RawRows rows;
    const int64_t used = memBudget.used;
    // Packing has to work just when nothing is free, since it is the way to regain memory. The use
    // then falls by the difference between the raw and the packed length.
    EXPECT_TRUE(withoutRoom([&] { return img_CompressRecord(record) > 0; }));
    EXPECT_EQ(memBudget.used, used - int64_t(record.rawBytes() - record.pixels.size()));
    EXPECT_FALSE(withoutRoom([&] { return img_CacheDecompress(record, rows); }));
    // With unpacking to the heap turned off, the rows are delivered elsewhere and the record
    // itself stays packed. The last pixel of a row is 999 / 4, which is 249.
    img_SetDecompressToHeap(false);
    ASSERT_TRUE(img_CacheDecompress(record, rows));
    EXPECT_EQ(record.storage, ImageStorage::packed);
    EXPECT_EQ(rows.data[record.rawBytes() - 1], 249);
}

TEST_F(ImageCacheTest, PaddedPackBitsRowsBecomeRaw) {
    ImageRecord& record = addRecord(3, 2);
    // The control byte 253 repeats its value four times, so each row carries one byte of padding
    // beyond its three pixels. That byte has to be dropped for the rows to follow each other
    // directly.
    record.pixels = Block<uint8_t>::copyOf(Bytes{253, 1, 253, 2});
    record.storage = ImageStorage::packBits;
    RawRows rows;
    ASSERT_TRUE(img_CacheDecompress(record, rows));
    EXPECT_EQ(Bytes(rows.data, rows.data + 6), (Bytes{1, 1, 1, 2, 2, 2}));
}

TEST_F(ImageCacheTest, ATurnedImageShedsItsDrawnColumnsWhenMemoryIsShort) {
    const struct {
        bool plentiful, packed;
        // Holds the width left after bands 0 to 2. With plenty of memory nothing is trimmed. A
        // packed record loses 256 columns per band, while a raw one stays at 768 after the second
        // band and drops to 256 after the third.
        std::vector<int> rowPixels;
    } cases[] = {{true, true, {1024, 1024, 1024}}, {false, false, {768, 768, 256}}, {false, true, {768, 512, 256}}};
    for (const auto& [plentiful, packed, rowPixels] : cases) {
        ImageRecord& record = addTurnedRecord();
        if (packed) img_CompressRecord(record);
        img_SetDecompressToHeap(plentiful);
        for (int band = 0; band < 3; ++band) {
            drawBand(record, band);
            EXPECT_EQ(record.rowPixels, rowPixels[band]);
        }
        // The last band releases the record in each of the cases, so the reference must not be
        // used after this call.
        drawBand(record, 3);
        EXPECT_EQ(imageCache.imgFirst, nullptr);
    }
}

TEST_F(ImageCacheTest, OnlyTheLastPaintingPassOfABandTrimsOrReleases) {
    ImageRecord& record = addTurnedRecord();
    img_SetDecompressToHeap(false);
    markedPixelCount = 0;
    // Neither mode qualifies, so after four bands the record must still be in the cache at its
    // full width, although memory is short.
    for (const BandOutputMode mode : {BandOutputMode{PaintForm::live, false}, {PaintForm::maskPass, true}}) {
        bandMode = mode;
        for (int band = 0; band < 4; ++band) drawBand(record, band);
        ASSERT_EQ(imageCache.imgFirst, &record);
        EXPECT_EQ(record.rowPixels, 1024);
    }
    // The image has 8 * 1024 pixels. They are counted once although both modes draw them.
    EXPECT_EQ(markedPixelCount, 8u * 1024);
}

TEST(ImageCache, ASmallBudgetGivesTheSamePage) {
    int64_t usedByAnEmptyPage = 0;
    // Measured at run time, so the budgets below stay meaningful when the fixed cost of a page
    // changes.
    run(Job::onPage(1000, 1200).end(), {.atEndPage = [&] { usedByAnEmptyPage = memBudget.used; }});
    for (const int angle : {0, 90}) {
        Job job = Job::onPage(1000, 1200).rop(204);
        turnAt(job, 20, angle ? 920 : 20, angle);
        drawImage(
            job, {{900, 800}}, [](int x, int y) { return coordinateColour(x / 8, y); }, 50);
        const PrintedPage withPlenty = print(job);
        // The allowance is one byte per pixel for an image with three. Colours repeat over eight
        // columns, which makes packing worthwhile.
        const JobResult result = run(job.end(), {.memoryLimit = usedByAnEmptyPage + 900 * 800});
        ASSERT_EQ(result.fault, Fault{});
        EXPECT_EQ(result.pages.at(0), withPlenty);
    }
}

TEST(ImageCache, APageThatFitsOnceItsImagesArePackedPrints) {
    // Images in DeltaRow blocks that repeat one ramp: about half as long once packed, and together longer than the
    // budget unpacked. The budgets differ by less than a packed block over the length of a raw one, so some leave less
    // than a packed block of room at the first failed request.
    constexpr int kImages = 6, kSide = 200, kRowBytes = 3 * kSide, kBlockRows = 10;
    const auto ramp = [](int x) {
        const Rgb level = Rgb(2 * x);
        return (level & 0xFF) | ((level + 50) & 0xFF) << 8 | ((level + 100) & 0xFF) << 16;
    };
    // The row is sent as 75 commands of one control byte and eight data bytes, so its length field
    // is 600 / 8 * 9 = 675.
    Bytes firstBlock = littleEndian<uint16_t>({kRowBytes / 8 * 9});
    for (int x = 0; x < kRowBytes; x += 8) {
        firstBlock.push_back(0xE0);  // eight bytes from where the last command ended
        for (int i = x; i < x + 8; ++i) firstBlock.push_back(uint8_t(ramp(i / 3) >> 8 * (i % 3)));
    }
    // Nine row lengths of zero: each of these rows repeats the one above. Later blocks consist of
    // such rows alone and take the ramp from the seed row that the block before them left.
    firstBlock = firstBlock + Bytes(2 * (kBlockRows - 1));
    const auto origin = [](int image) { return PixelPoint{10 + image % 3 * 210, 10 + image / 3 * 210}; };
    int64_t usedByAnEmptyPage = 0;
    run(Job::onPage(800, 700).end(), {.atEndPage = [&] { usedByAnEmptyPage = memBudget.used; }});
    Job job = Job::onPage(800, 700).rop(204);
    for (int image = 0; image < kImages; ++image) {
        job.moveTo(origin(image).x, origin(image).y).op(Op::BeginImage, ImageHead{{kSide, kSide}}.attrs());
        for (int top = 0; top < kSide; top += kBlockRows) {
            readImage(job, top, kBlockRows, kDeltaRow, top == 0 ? firstBlock : Bytes(2 * kBlockRows));
        }
        job.op(Op::EndImage);
    }
    job.end();
    for (int step = 0; step < 8; ++step) {
        // Six raw images need 720000 bytes, far above the room given. The steps are 600 * 10 / 8 =
        // 750 bytes, and eight of them span the length of a raw block.
        const int64_t room = 450000 + step * kRowBytes * kBlockRows / 8;
        const JobResult result = run(job, {.memoryLimit = usedByAnEmptyPage + room});
        ASSERT_EQ(result.fault, Fault{}) << room;
        const PrintedPage& page = result.pages.at(0);
        int wrong = 0;
        for (int image = 0; image < kImages; ++image) {
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) wrong += page.at(origin(image).x + x, origin(image).y + y) != ramp(x);
            }
        }
        EXPECT_EQ(wrong, 0) << room;
        // Together with the count of wrong pixels this shows that nothing was painted outside the
        // six squares.
        EXPECT_EQ(page.paintedCount(), kImages * kSide * kSide) << room;
    }
}

}  // namespace
}  // namespace vesk::test
