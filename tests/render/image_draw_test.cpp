// Where image pixels land: scales, turns, blocks, bands, clips and raster operations.
#include <gtest/gtest.h>

#include <random>

#include "raster/image/placement.h"
#include "raster/lifecycle.h"
#include "render/image_band.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"

namespace vesk::test {
namespace {

// Each code is a truth table whose bit 4p + 2s + d holds the result for pattern bit p, source bit
// s and page bit d. 204 is 0xCC, the source itself; 0x66 is set where source and page differ, and
// 0x88 where both are set.
constexpr int kCopy = 204, kXor = 0x66, kAnd = 0x88;

Job copyingPage() { return Job::onPage().rop(kCopy); }

// The page pixel of user pixel (u, v) when the axes are turned around (250, 250).
PixelPoint turned(int u, int v, int angle) {
    // A pixel fills the unit on the far side of its user coordinate, so an axis that runs
    // backwards starts at 249 and not at 250: user pixel (0, 0) lands on (250, 250) at 0 degrees,
    // (250, 249) at 90, (249, 249) at 180 and (249, 250) at 270.
    const PixelPoint points[] = {{250 + u, 250 + v}, {250 + v, 249 - u}, {249 - u, 249 - v}, {249 - v, 250 + u}};
    return points[angle / 90];
}

// Both corners of the area belong to it, as in each PixelBox here, so an edge taken from a width
// or a clip needs 1 taken off.
int countWrong(const PrintedPage& page, const PixelBox& area, const Picture& expected) {
    int wrong = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) wrong += page.at(x, y) != expected(x, y);
    }
    return wrong;
}

TEST(ImageDraw, ScalesUpAndDownAtEveryTurn) {
    // Scaled up, every pixel becomes a block; scaled down, the last of those that share a place shows.
    const auto sourceOf = [](int at, int source, int destination) { return ((at + 1) * source - 1) / destination; };
    // sourceOf gives the last source pixel that falls on a place. From 64 to 32, place 0 takes (1
    // * 64 - 1) / 32 = 1, the later of pixels 0 and 1; from 20 to 40, places 0 and 1 both take
    // pixel 0 and place 2 takes 59 / 40 = 1.
    for (const ImageHead& head : {ImageHead{{20, 30}, {40, 90}}, {{64, 80}, {32, 20}}, {{40, 16}, {70, 22}}}) {
        for (const int angle : {0, 90, 180, 270}) {
            Job job = copyingPage();
            // The last argument is the number of source rows in a block. None of the heights 30,
            // 80 and 16 is a multiple of 7, so block ends never coincide with the end of the
            // image.
            const PrintedPage page = print(drawImage(turnAt(job, 250, 250, angle), head, coordinateColour, 7));
            const auto [width, height] = head.destination;
            int wrong = 0;
            for (int i = 0; i < width * height; ++i) {
                const auto [x, y] = turned(i % width, i / width, angle);
                const Rgb expected = coordinateColour(sourceOf(i % width, head.source.x, width),
                                                      sourceOf(i / width, head.source.y, height));
                wrong += page.at(x, y) != expected || page.tagAt(x, y) != 129;
            }
            EXPECT_EQ(wrong, 0) << width << " wide at " << angle;
            // The loop looks only at places inside the image; the count catches a pixel painted
            // outside them.
            EXPECT_EQ(page.paintedCount(), width * height);
        }
    }
}

TEST(ImageDraw, BlocksAndBandsLeaveNoGapAndPaintNothingTwice) {
    for (const ImageHead& head : {ImageHead{{21, 33}, {100, 200}}, {{150, 190}, {47, 61}}}) {
        for (const int angle : {0, 90, 180, 270}) {
            const auto printed = [&](int rop, int blockRows) {
                Job job = Job::onPage().rop(rop);
                return print(drawImage(turnAt(job, 250, 262, angle), head, coordinateColour, blockRows));
            };
            const PrintedPage copied = printed(kCopy, 1);
            EXPECT_EQ(copied.paintedCount(), head.destination.x * head.destination.y) << angle;
            // 999 is more than either source height, 33 or 190, so the whole image comes in one
            // block, to be compared with one block for each row.
            EXPECT_EQ(copied, printed(kCopy, 999)) << angle;
            // XOR makes double painting visible: a pixel that two blocks both paint gets the
            // source merged in twice and goes back to what it was, which a copy would hide.
            EXPECT_EQ(printed(kXor, 1), printed(kXor, 999)) << angle;
        }
    }
}

TEST(ImageDraw, ABlockDoesNotShowThroughTheTransparentStartOfTheNext) {
    // With source mode 1 a white source pixel leaves the page alone. Operation 240 is 0xF0, the
    // pattern itself, so the rectangle lays 0x090909 on pixels 10 to 13 each way before the image
    // is copied over it.
    Job job = copyingPage().op(Op::SetSourceTxMode, Id::TxMode, ubyte(1)).noPen().brush(9, 9, 9).rop(240);
    job.rectangle(10, 10, 14, 14).rop(kCopy).moveTo(10, 10);
    const PrintedPage page = print(drawImage(
        job, {{2, 2}, {4, 4}}, [](int, int y) { return y ? kWhite : 0xFF; }, 1));
    EXPECT_EQ(countWrong(page, {10, 10, 13, 13}, [](int, int y) { return y < 12 ? 0xFF : 0x090909; }), 0);
}

TEST(ImageDraw, TheBrushIsThePatternOperand) {
    // The job selects no raster operation, so the one in force from the start applies, which ORs
    // brush and source. The first brush byte is the lowest of the Rgb: 0xF0000F | 0x010230 =
    // 0xF1023F.
    Job job = Job::onPage().brush(0x0F, 0, 0xF0).moveTo(10, 10);
    EXPECT_EQ(print(drawImage(job, {}, [](int, int) { return 0x010230; })).at(10, 10), 0xF1023Fu);
}

TEST(ImageDraw, APatternBrushShowsThroughEveryBlockAndBand) {
    Job job = Job::onPage();
    // The 2 by 2 pattern holds the values 1, 2 in its first row and 3, 4 in its second. It is
    // anchored to the page and not to the image, so the image's first pixel at (11, 241), odd both
    // ways, gets 1 + 1 + 2 = 4.
    selectPattern(definePattern(job, {2, 2, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}})).moveTo(11, 241);
    const PrintedPage page = print(drawImage(
        job, {{9, 30}}, [](int, int y) { return y << 8; }, 7));
    const auto merged = [](int x, int y) { return (y - 241) << 8 | (1 + x % 2 + y % 2 * 2); };
    EXPECT_EQ(countWrong(page, {11, 241, 19, 270}, merged), 0);
}

TEST(ImageDraw, OneGreyPixelPerRowDrawsEveryRow) {
    for (const int width : {1, 2}) {
        Job job = Job::onPage().op(Op::SetColorSpace, Id::ColorSpace, ubyte(1)).rop(kAnd).moveTo(10, 10);
        // In PackBits a count byte of 253 repeats the next byte 257 - 253 = 4 times, so the first
        // row is four bytes of 0x3C and the second four of 0x0F, whichever width is tested.
        readImage(job.op(Op::BeginImage, ImageHead{{width, 2}, {2, 1}}.attrs()), 0, 2, kPackBits,
                  {253, 0x3C, 253, 0x0F});
        // Both rows fall on one line. At a width of 1 each row is drawn and AND merges them, 0x3C
        // & 0x0F = 0x0C; at a width of 2 the last row alone shows, 0x0F.
        EXPECT_EQ(print(job.op(Op::EndImage)).at(10, 10), band_GreyRamp(width == 1 ? 0x0C : 0x0F));
    }
}

// The row step is truncated, so that rows times step falls just short of the height asked for. Where the image covers
// its last line to the end, its last row reaches that line under every raster operation, so that two images that meet
// leave no line between them.
TEST(ImageDraw, StackedImagesFillTheirBoxesUnderEveryRasterOperation) {
    for (const int rop : {kCopy, kAnd, kXor}) {
        // Each paints a white page black.
        const Picture picture = [rop](int, int) { return rop == kXor ? Rgb(0xFFFFFF) : Rgb(0); };
        Job job = Job::onPage().rop(rop).moveTo(100, 100);
        drawImage(job, {{8, 11}, {60, 78}}, picture).moveTo(100, 178);
        const PrintedPage page = print(drawImage(job, {{8, 13}, {60, 66}}, picture));
        // The heights 78 and 66 make 144 lines, 100 to 243, with the seam between 177 and 178.
        EXPECT_EQ(page.paintedBox(), (PixelBox{100, 100, 159, 243})) << rop;
        // A gap at the seam leaves white under all three operations. A line painted by both images
        // shows only under XOR, which turns it white again.
        EXPECT_EQ(page.count(Rgb{}), 60 * 144) << rop;
    }
}

// Two images one above the other, under fine and coarse scales and mirrored, each inverting the page: a line that
// both paint turns back, and one that neither paints stays white.
TEST(ImageDraw, ImagesOneAboveTheOtherShareNoLineAndLeaveNone) {
    std::mt19937 random(7);
    // The x axis takes the absolute value, so a negative scale mirrors the image up the page and
    // leaves its columns running to the right.
    const float scales[] = {1.0f / 3, 0.37f, 0.5f, 0.7f, 0.83f, 0.9f, 1.0f, 1.7f, -0.5f, -1.0f / 3, -0.83f};
    const auto below = [&](int bound) { return int(random() % unsigned(bound)); };
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const float scale = scales[below(std::size(scales))];
        const int x = 200 + below(40), y = 30 + below(500), width = 30 + below(40);
        const ImageHead upper = {{4, 1 + below(40)}, {width, 1 + below(200)}};
        const ImageHead lower = {{4, 1 + below(40)}, {width, 1 + below(60)}};
        // 0x55 inverts the page whatever the source is, and XOR with a white source does the same,
        // so two operations that read their operands differently must give the same picture.
        const int rop = round % 2 ? 0x55 : kXor;
        const Picture picture = [rop](int, int) { return rop == kXor ? Rgb(0xFFFFFF) : Rgb(0); };
        Job job = Job::onPage().rop(rop);
        job.op(Op::SetPageScale, Id::PageScale, real32Xy(std::fabs(scale), scale)).moveTo(x, y);
        // The second image starts where the first one ends in user units. Both edges go through
        // the same scale, so the seam often falls between two page lines.
        drawImage(job, upper, picture).moveTo(x, y + upper.destination.y);
        const PrintedPage page = print(drawImage(job, lower, picture));
        const PixelBox painted = page.paintedBox();
        if (isEmpty(painted)) continue;
        ++compared;
        // Each picture is a single colour, so one column through the middle stands for the whole
        // width. A line painted twice or not at all is white there and fails.
        const int column = (painted.left + painted.right) / 2;
        for (int line = painted.top; line <= painted.bottom; ++line) {
            ASSERT_EQ(page.at(column, line), Rgb(0)) << "line " << line << " at scale " << scale << ", round " << round;
        }
    }
    // Rounds that miss the page are passed over; this keeps the test from succeeding with hardly
    // anything compared.
    EXPECT_GT(compared, 250);
}

TEST(ImageDraw, AnImageOneLineHighDoesNotVanish) {
    Job job = Job::onPage().rop(kAnd).moveTo(10, 10);
    EXPECT_EQ(print(drawImage(job, {{2, 3}, {2, 1}})).paintedBox(), (PixelBox{10, 10, 11, 10}));
}

TEST(ImageDraw, AMirroredAxisIsDrawnMirrored) {
    for (const PixelPoint sign : {PixelPoint{-1, 1}, {1, -1}}) {
        Job job = copyingPage();
        turnAt(job, 250, 250, 0).op(Op::SetPageScale, Id::PageScale, real32Xy(float(sign.x), float(sign.y)));
        const PrintedPage page = print(drawImage(job, {{20, 30}, {40, 60}}, coordinateColour, 4));
        // A mirrored axis starts on 250 itself and runs down to 250 - 39 = 211, unlike the half
        // turn in turned, which starts at 249.
        const PixelBox area = boxOfCorners<int>({250, 250}, {250 + 39 * sign.x, 250 + 59 * sign.y});
        EXPECT_EQ(page.paintedBox(), area);
        // Twice the size along both axes, so the distance from 250 halves to the source pixel:
        // columns 250 and 249 show pixel 0, and 248 shows pixel 1.
        const auto mirrored = [](int x, int y) { return coordinateColour(abs(x - 250) / 2, abs(y - 250) / 2); };
        EXPECT_EQ(countWrong(page, area, mirrored), 0);
    }
}

TEST(ImageDraw, ExtremeScalesAndPositionsAreHarmless) {
    for (const float scale : {0.0f, 1e-7f, 32767.0f, -1e30f}) {
        for (const int angle : {0, 90}) {
            Job job = copyingPage();
            // A scale of 0 flattens the x axis, 1e-7 shrinks 65535 units to less than a hundredth
            // of a pixel, and -1e30 goes far beyond what an int can hold. The test asks only that
            // the job ends without a fault.
            turnAt(job, 250, 250, angle).op(Op::SetPageScale, Id::PageScale, real32Xy(scale, 1));
            drawImage(job, {{3, 2}, {65535, 65535}}).moveTo(-32768, 32767);
            EXPECT_EQ(faultOf(drawImage(job, {{3, 2}, {65535, 9}}).end()), Fault{});
        }
    }
}

TEST(ImageDraw, AnImageFromTheFarEdgeReachesAsFarAsItsSizeTakesIt) {
    // Six source pixels 6500 columns wide from column -32300, so that the last two meet at column 200: the same as two
    // pixels from column -6300, well inside the range.
    const auto ofSix = [](int x, int y) { return coordinateColour(x, y); };
    const auto lastTwo = [](int x, int y) { return coordinateColour(x + 4, y); };
    Job safe = copyingPage().moveTo(-6300, 20);
    const PrintedPage expected = print(drawImage(safe, {{2, 1}, {13000, 5}}, lastTwo));
    // These two checks pin the reference page itself, so that two equally wrong or empty pages
    // cannot pass as equal below.
    ASSERT_EQ(expected.at(199, 20), coordinateColour(4, 0));
    ASSERT_EQ(expected.at(200, 24), coordinateColour(5, 0));
    for (const float scale : {1.0f, 10.0f}) {
        Job job = copyingPage().op(Op::SetPageScale, Id::PageScale, real32Xy(scale, 1));
        // At a scale of 10 the image starts at -3230 and is 3900 units wide, which again makes
        // columns -32300 to 6699, so the page must be the same.
        job.moveTo(int(-32300 / scale), 20);
        EXPECT_EQ(print(drawImage(job, {{6, 1}, {int(39000 / scale), 5}}, ofSix)), expected) << scale;
    }
}

// Under a scale of hundreds of pixels a unit, the page and a clip of 200 pixels are both narrower than half a unit; the
// image that covers them still shows.
TEST(ImageDraw, ACoarseScaleDoesNotHideTheImage) {
    for (const bool clipped : {false, true}) {
        for (const float scale : {100.0f, 1000.0f, 2000.0f}) {
            Job job = copyingPage();
            if (clipped) job.clipRectangle(100, 100, 300, 300);
            job.op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(50, 50));
            job.op(Op::SetPageScale, Id::PageScale, real32Xy(scale, scale)).moveTo(0, 0);
            const PrintedPage page = print(drawImage(job, {{3, 3}, {3, 3}}));
            // Three units from 50 end at 50 + 300 - 1 = 349 under a scale of 100; under 1000 they
            // end at 3049, and the page edge at 544 and 609 cuts them.
            const int reach = 50 + 3 * int(scale) - 1;
            const PixelBox image = intersection(PixelBox{50, 50, reach, reach}, PixelBox{0, 0, 544, 609});
            const PixelBox expected = clipped ? intersection(image, PixelBox{100, 100, 299, 299}) : image;
            EXPECT_EQ(page.paintedBox(), expected) << clipped << " " << scale;
            EXPECT_EQ(page.paintedCount(), (expected.right - expected.left + 1) * (expected.bottom - expected.top + 1))
                << clipped << " " << scale;
        }
    }
}

TEST(ImageDraw, NothingIsDrawnWithoutACurrentPoint) {
    // No moveTo comes before the image, and that alone must keep it off the page.
    Job job = copyingPage();
    EXPECT_EQ(print(drawImage(job, {{4, 4}})).paintedCount(), 0);
}

TEST(ImageDraw, ObeysEveryKindOfClipAsItWasAtItsBeginning) {
    const std::vector<int> corner{120, 220, 180, 220, 180, 240, 150, 240, 150, 280, 120, 280};
    const auto inBox = [](int x, int y) { return x >= 130 && x < 199 && y >= 230 && y < 270; };
    const auto inCorner = [](int x, int y) { return x >= 120 && y >= 220 && y < 280 && x < (y < 240 ? 180 : 150); };
    const auto clipped = [] { return copyingPage().clipRectangle(130, 230, 199, 270); };
    // The flag true on a clip turns it inside out, which std::not_fn mirrors in the rule. A clip
    // to an empty path hides the whole image.
    const struct {
        Job job;
        std::function<bool(int, int)> visible;
    } cases[] = {
        {clipped(), inBox},
        {copyingPage().clipRectangle(130, 230, 199, 270, true), std::not_fn(inBox)},
        {copyingPage().polygon(corner).clipToPath(), inCorner},
        {copyingPage().polygon(corner).clipToPath(true), std::not_fn(inCorner)},
        {clipped().polygon(corner).op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)),
         [&](int x, int y) { return inBox(x, y) && inCorner(x, y); }},
        // A rectangle given as a path holds the whole image in one band and cuts it in the next.
        {copyingPage().polygon({90, 190, 210, 190, 210, 310, 90, 310}).clipToPath(), [](int, int) { return true; }},
        {copyingPage().polygon({90, 190, 210, 190, 210, 280, 90, 280}).clipToPath(),
         [](int, int y) { return y < 280; }},
        {copyingPage().clipRectangle(50, 200, 100, 300), [](int, int) { return false; }},
        {copyingPage().op(Op::NewPath).clipToPath(), [](int, int) { return false; }},
    };
    for (const auto& test : cases) {
        Job job = test.job;
        drawImage(job.moveTo(100, 200), {{100, 100}}, coordinateColour, 30);
        // The small triangle replaces the clip after the image has been sent. The image must still
        // show through the clip that held when it began, and the rectangle at (1, 1) lies outside
        // the area compared.
        const PrintedPage page = print(job.polygon({0, 0, 9, 0, 0, 9}).clipToPath().rectangle(1, 1, 2, 2));
        const auto expected = [&](int x, int y) {
            const bool shows = contains<int>({100, 200, 199, 299}, {x, y, x, y}) && test.visible(x, y);
            return shows ? coordinateColour(x - 100, y - 200) : kWhite;
        };
        EXPECT_EQ(countWrong(page, {90, 190, 210, 310}, expected), 0) << "case " << &test - cases;
    }
}

TEST(ImageDraw, ASlantedClipEdgeIsFollowedToThePixel) {
    Job job = copyingPage().polygon({100, 200, 300, 300, 100, 300}).clipToPath().moveTo(50, 150);
    const PrintedPage page = print(drawImage(job, {{2, 2}, {300, 200}}, [](int, int) { return 0; }));
    const auto triangle = [](int x, int y) { return y >= 200 && y < 300 && x >= 100 && x <= 2 * y - 300 ? 0 : kWhite; };
    EXPECT_EQ(countWrong(page, {50, 150, 350, 350}, triangle), 0);
}

ImageRecord randomRecord(std::mt19937& random) {
    const auto below = [&](int limit) { return int(random() % unsigned(limit)); };
    // Some of the images keep the source's scale along an axis, whose lines are copied rather than sampled.
    const auto axis = [&](int extent) {
        // The shift picks one of seven magnitudes first, so steps from 0 or 1 up to nearly 2 << 24
        // come up about equally often, and both strong enlargement and strong reduction are
        // covered.
        const int step = below(5) == 0 ? kFixedOne : below(2 << (4 * below(7)));
        return ImageAxis::from(below(extent * kFixedOne), step, below(2));
    };
    ImageRecord record{.rows = 1 + below(60), .width = 2 + below(400), .bytesPerPixel = below(2) ? 3 : 1};
    record.rowPixels = record.width;
    record.pixels = Block<uint8_t>::allocate(record.rawBytes());
    // Two bytes in three are 255, so that even with three bytes a pixel about three pixels in ten
    // are wholly white, the ones that a transparent source passes over.
    for (uint8_t& byte : record.pixels) byte = uint8_t(below(3) ? 255 : below(256));
    const bool isTurned = below(2);
    // The extent of 1280 is the band's 40 words of 32 pixels, and 48 is three bands of 16 lines. A
    // turned image swaps the two, as its source rows then run down the page.
    const ImagePlacement image{
        axis(isTurned ? 48 : 1280), axis(isTurned ? 1280 : 48), isTurned, {3, 0, 1270, 99}, LastRowReach(below(3))};
    img_BlockBox(record, image, 0, true);
    return record;
}

TEST(ImageDraw, ScaledLinesEqualThePlainRuns) {
    constexpr int kLines = 16, kWords = 40;
    mem_Init();
    job_AllocWorkBuffers();
    // The band's shape is set by hand in globals that other tests read too, which is why
    // page_ResetGeometry comes at the end, after the buffers and pools are released.
    page.wordsPerRow = kWords;
    page.linesPerBand = kLines;
    std::mt19937 random(7);
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        const ImageRecord record = randomRecord(random);
        const auto painted = [&](void (*paint)()) {
            uint8_t* raster = bandBuffers.BandRgbBuffer.data();
            // 96 bytes are 32 pixels of 3 bytes, so this covers the whole band. Both painters
            // start from the same 0x5A, under which a missed pixel and a wrong XOR both show.
            uint8_t* rasterEnd = std::fill_n(raster, kLines * kWords * 96, 0x5A);
            band_RgbBeginBand({kLines, 2 * kLines - 1, 0, 32 * kWords, kWords});
            bandPlayer.rop_CurrentIndex = round % 2 ? kCopy : kXor;
            bandPlayer.sourceTx = round % 3 == 0;
            // An image that has nothing in this band gives empty bytes for both painters, which
            // are equal but prove nothing; compared leaves them out.
            if (!band_RgbBeginImage(record)) return Bytes{};
            imageBand.pixels = record.pixels.data();
            paint();
            return Bytes(raster, rasterEnd);
        };
        const Bytes plain = painted(band_RgbImageRuns);
        EXPECT_TRUE(painted(band_RgbImageLines) == plain) << "round " << round;
        compared += !plain.empty();
    }
    EXPECT_GT(compared, 150);
    job_FreeWorkBuffers();
    mem_FreePools();
    page_ResetGeometry();
}

TEST(ImageDraw, PhotographsAndMasksAreLikeGhostscripts) {
    // photo takes an angle, then x and y: translate uses the two numbers on top of the stack and
    // rotate the one beneath. It sets y to 0 again each time because grestore does not undo a def,
    // and the row procedure counts y up.
    const std::string program = R"(
        /photo { gsave translate rotate 150 110 scale /y 0 def /row 192 string def
            64 48 8 [64 0 0 -48 0 48]
            { 0 1 63 { /x exch def row x 3 mul x 4 mul put row x 3 mul 1 add y 5 mul put
                       row x 3 mul 2 add x y add 2 mul put } for /y y 1 add def row } false 3 colorimage
            grestore } def
        0 60 60 photo 90 380 60 photo 180 220 400 photo 270 280 420 photo
        0.3 setgray 100 100 translate 200 150 scale
        8 4 true [8 0 0 -4 0 4] <A5 5A F0 33> imagemask showpage)";
    for (const char* options : {"", "-dCompressMode=2", "-dCompressMode=3"}) {
        EXPECT_LT(unlikenessToGhostscript(program, options), 0.005) << options;
    }
}

}  // namespace
}  // namespace vesk::test
