/*
 * Checks how a band of pixels becomes ink bits, with the band buffers filled by hand instead of by
 * rendering. Band loads the global buffers and points the halftoner at planes of its own; inBand
 * builds it at the end of a page, while the job's matrix is current. Slot 0 takes black, byte 3 of
 * a pixel, and later slots count down, so slot 2 takes byte 1. The Cmyk tests check the conversion
 * that yields such pixels.
 */
#include "planes/halftoner.h"

#include "base/bytes.h"
#include "planes/plane_page.h"

namespace vesk::test {
namespace {

using Words = std::vector<uint32_t>;

constexpr uint32_t kOld = 0x0F0F0F0F;
constexpr int kRowWords = 4;

// Band 1 of a page of four words by a matrix of 2 x 3, all its inks at 100, all its pixels marked.
struct Band {
    std::array<Words, 4> planes;

    Band() {
        std::ranges::fill(bandBuffers.BandCmykBuffer.span().first(4 * 128 * 256), uint8_t(100));
        std::ranges::fill(bandBuffers.BandPaintedMask, ~0u);
        for (int slot = 0; slot < 4; ++slot) {
            halftoner.htPlaneBits[slot] = (planes[slot] = Words(kRowWords * 256, kOld)).data();
        }
        halftoner.htPlaneTarget = planes[0].data();
    }
    ~Band() {
        // The halftoner points into planes, which are freed right after this body, so it must let
        // go of them here.
        halftoner = {};
        band_DisableScreenIndex();
    }

    Words row(int slot, int y) const { return {&planes[slot][kRowWords * y], &planes[slot][kRowWords * (y + 1)]}; }
};

void inBand(const std::function<void(Band&)>& test) {
    Job job = Job::onPage(128, 600);
    const auto atEndPage = [&] {
        Band band;
        test(band);
    };
    // Line 256 meets the second row.
    run(useMatrix(job, {2, 3, {0, 255, 100, 101, 101, 100}}).end(), {.atEndPage = atEndPage});
}

TEST(Halftoner, ReplacesTheMarkedPixelsOfTheBoxInThePlanesOfTheBand) {
    inBand([](Band& band) {
        bandBuffers.BandPaintedMask[1] = 0xFFFF0000;
        bandBuffers.BandPaintedMask[2] = 0;
        halftoner.bandContentBox = {40, 0, 40, 3};
        ht_HalftoneBand(1);
        EXPECT_EQ(band.row(0, 0), Words(4, kOld));

        halftoner.bandContentBox = {8, 0, 120, 3};
        halftoner.planeCount = 1;
        bandBuffers.BandCmykBuffer[4 * (2 * 128 + 32) + 3] = 0;  // a threshold of 0 still inks it
        ht_HalftoneBand(1);
        // An ink prints where its level reaches the threshold: 100 against the row 100, 101 inks
        // the even columns, 0xAA. Columns 0 to 7 and 120 to 127 lie outside the box and 48 to 95
        // are unmarked, so they keep kOld.
        EXPECT_EQ(band.row(0, 0), (Words{0x0FAAAAAA, 0xAAAA0F0F, kOld, 0xAAAAAA0F}));
        EXPECT_EQ(band.row(0, 1), (Words{0x0F555555, 0x55555555, 0x55555555, 0x5555550F}));
        EXPECT_EQ(band.row(0, 2)[1], 0xAAAAAAAA);
        EXPECT_EQ(band.row(0, 3), Words(4, kOld));
        EXPECT_EQ(band.row(1, 0), Words(4, kOld));
    });
}

TEST(Halftoner, TakesEachPixelsScreenFromTheIndexPlaneAndGivesNoInkWithoutOne) {
    inBand([](Band& band) {
        const uint8_t low = 1;
        const PlaneScreen always = {1, 1, 0, 0, &low};
        const ScreenSet solid = {always, always, always, always};
        ASSERT_TRUE(band_EnableScreenIndex());
        screenIndex.ScreenSetTable = {nullptr, &solid, &colorState.matrixSet->screens};
        std::fill_n(&screenIndex.BandScreenIndexPlane[8], 8, 1);
        std::fill_n(&screenIndex.BandScreenIndexPlane[16], 8, 2);
        halftoner.bandContentBox = {0, 0, 32, 1};
        ht_HalftoneBand(1);
        // Index 0 gives no ink, index 1 inks all of columns 8 to 15 because 100 reaches 1, and
        // index 2 gives the job's matrix, 0xAA.
        EXPECT_EQ(band.row(3, 0), (Words{0x00FFAA00, kOld, kOld, kOld}));

        halftoner.planeOutputRequest = true;
        ht_HalftonePlane(1, 0);
        // With planeOutputRequest set, words 1 to 3 are stored too, though they lie outside the
        // content box, and index 0 makes them 0.
        EXPECT_EQ(band.row(0, 0), (Words{0x00FFAA00, 0, 0, 0}));
    });
}

TEST(Halftoner, ForOnePlaneStoresWholeWordsButNoneWithoutInk) {
    inBand([](Band& band) {
        for (int x = 32; x < 95; ++x) bandBuffers.BandCmykBuffer[4 * x + 1] = 0;
        halftoner.neutralBox = {5, 0, 70, 0};
        ht_HalftonePlane(1, 2);
        // This box is inclusive and widens to words, so columns 5 to 70 cover words 0 to 2. Word 1
        // has no ink and is left alone; word 2 has ink at column 95, which misses its threshold of
        // 101, so a 0 is stored.
        EXPECT_EQ(band.row(0, 0), (Words{0xAAAAAAAA, kOld, 0, kOld}));
        EXPECT_EQ(band.row(0, 1), Words(4, kOld));
    });
}

TEST(Halftoner, ExtractsThePaintedGreys) {
    inBand([](Band&) {
        const Bytes pixels = {128, 128, 128, 128, 128, 129, 7, 7, 7, 9, 9, 9};
        std::ranges::copy(pixels, bandBuffers.BandRgbBuffer.data());
        std::ranges::copy(Bytes{129, 129, 0, 3}, bandBuffers.BandTagPlane.data());
        const auto extracted = [] {
            band_ClearGreyPlane();
            ht_ExtractNeutralGrey();
            return Bytes(&bandBuffers.BandGreyPlane[0], &bandBuffers.BandGreyPlane[4]);
        };
        EXPECT_EQ(extracted(), Bytes(4));
        halftoner = {.outputMode = OutputMode::halftone, .tagEnable = true, .bandContentBox = {0, 0, 3, 1}};
        // The second pixel is not grey, the third has tag 0 and the fourth lies at the box's
        // exclusive right edge. The plane keeps light, 128, not ink.
        EXPECT_EQ(extracted(), (Bytes{128, 0, 0, 0}));
        EXPECT_EQ(halftoner.neutralBox, (PixelBox{0, 0, 127, 255}));
    });
}

TEST(Cmyk, RowsConvertInPlace) {
    Bytes pixels = {255, 0, 0, 100, 100, 100, 10, 200, 90, 255, 255, 255, 1, 1, 1, 1};
    // Four pixels grow from 12 bytes to 16, so plain forward writing would overwrite the second
    // pixel's red, byte 3, before it is read.
    color_RgbToCmykRow(pixels.data(), pixels.data(), 2, 2);
    EXPECT_EQ(pixels, (Bytes{0, 255, 255, 0, 0, 0, 0, 155, 190, 0, 110, 55, 0, 0, 0, 0}));
}

TEST(Cmyk, ABoxConvertsAlikeWithAndWithoutTheCacheAndClearsAllAroundIt) {
    inBand([](Band&) {
        const auto colourAt = [](int i) { return Rgb(i / 3 % 700 * 0x012345 & kWhite); };
        Bytes rgb(3 * 128 * 256);
        for (int i = 0; i < 128 * 256; ++i) storeRgb(&rgb[3 * i], colourAt(i));
        for (const auto convert : {color_RgbToCmykBand, color_RgbToCmykBandCached}) {
            Bytes cmyk(4 * 128 * 256, 0xEE);
            convert(rgb.data(), cmyk.data(), {5, 2, 100, 90});
            color_FreeConvertedColours();
            for (int i = 0; i < 128 * 256; ++i) {
                const bool inside = i % 128 >= 5 && i % 128 < 100 && i / 128 >= 2 && i / 128 < 90;
                ASSERT_EQ(loadLittle<Cmyk>(&cmyk[4 * i]), inside ? color_RgbToCmyk(colourAt(i)) : 0) << i;
            }
        }
    });
}

}  // namespace
}  // namespace vesk::test
