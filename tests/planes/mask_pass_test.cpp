/*
 * Plays the same display items through band_WalkItemsA in different forms and compares what
 * reaches the band buffers. The mask pass sets bits in BandPaintedMask and paints nothing, the
 * live form paints colour and tags, and the masked form paints just the pixels whose bits are set.
 * The buffers are global and reused from band to band, so the tests clear them before a pass that
 * must start empty. A nonzero tag is what counts as painted.
 */
#include "planes/plane_page.h"
#include "render/painter.h"
#include "support/font_builder.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"

namespace vesk::test {
namespace {

void playInForm(int band, PaintForm form) {
    bandMode = {form, false};
    band_WalkItemsA(Page_Head->pBandStore->itemLists[band].first);
    bandMode = {};
}

struct Marks {
    int marked = 0, painted = 0, unlike = 0;
};

Marks marksOf(const Job& job) {
    Marks marks;
    const auto compare = [&](int band) {
        std::ranges::fill(bandBuffers.BandPaintedMask, 0);
        band_ClearRaster();
        playInForm(band, PaintForm::maskPass);
        for (int row = 0; row < 256; ++row) EXPECT_TRUE(band_IsWhiteRow(row));
        playInForm(band, PaintForm::live);
        for (int i = 0; i < 256 * 640; ++i) {
            // Bit i of the mask matches pixel i because 640 columns fill exactly 20 words, with no
            // padding between rows.
            const bool marked = bitAt(bandBuffers.BandPaintedMask.data(), i), painted = bandBuffers.BandTagPlane[i];
            marks = {marks.marked + marked, marks.painted + painted, marks.unlike + (marked != painted)};
        }
        return true;
    };
    inPlanes(job, eachBand(compare));
    // Without this, a job that painted nothing would pass with unlike at 0.
    EXPECT_GT(marks.painted, 0);
    return marks;
}

Job& addShapes(Job& job) {
    job.penWidth(9).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(2)).rectangle(20, 200, 90, 300);
    job.polygon({120, 190, 300, 230, 200, 330}).op(Op::PaintPath).clipRectangle(0, 0, 420, 280);
    return job.polygon({330, 190, 500, 200, 400, 330}).op(Op::PaintPath).penWidth(1).op(Op::PaintPath);
}

// Strokes keep the default ROP, so it takes transparency to make them read the destination.
Job transparent() { return Job::onPage().op(Op::SetPaintTxMode, Id::TxMode, ubyte(1)); }

TEST(MaskPass, MarksExactlyThePixelsOfWhatReadsTheDestinationOrHasAPattern) {
    // ROP 0x66 is an exclusive or with the destination, so it has to read it. The pattern job
    // draws without a pen, as an opaque stroke would be painted but not marked.
    Job blended = transparent(), image = Job::onPage().rop(0x66).moveTo(30, 230), pattern = Job::onPage().noPen();
    selectPattern(definePattern(pattern, {1, 1, {1, 2, 3}}));
    image.polygon({0, 200, 200, 220, 60, 330}).clipToPath().op(Op::NewPath).moveTo(30, 230);
    for (const Job& job : {addShapes(blended), drawImage(image, {{30, 30}, {100, 70}}), addShapes(pattern)}) {
        EXPECT_EQ(marksOf(job).unlike, 0);
    }
}

TEST(MaskPass, MarksNothingOfOpaqueObjectsAndTheWholeBoxOfAGlyph) {
    Job opaque = Job::onPage().moveTo(30, 30);
    EXPECT_EQ(marksOf(addShapes(drawImage(opaque, {{30, 30}}))).marked, 0);

    const BitmapChar stripes = {0, -1, 16, 24, Bytes(48, 0xF0)};
    Job text = Job::onPage().rop(0x5A).raw(download("F", bitmapHeader(600), {{'A', stripes.data()}}));
    const Marks marks = marksOf(text.raw(setFont("F")).moveTo(25, 250).raw(show("A")));
    // 0xF0 sets 8 of the 16 columns, so 192 pixels are painted, yet all 384 of the box are marked.
    EXPECT_EQ(marks.painted, 8 * 24);
    EXPECT_EQ(marks.marked, 16 * 24);
}

TEST(MaskPass, CountsAPixelForEverySpanAndMeasuresWholeWords) {
    inPlanes(Job::onPage().noPen().rop(0x66).rectangle(30, 5, 34, 6).rectangle(33, 5, 70, 7), [] {
        std::ranges::fill(bandBuffers.BandPaintedMask, 0);
        EXPECT_EQ(out_MeasureContentBox(), PixelBox{});
        markedPixelCount = 0;
        playInForm(0, PaintForm::maskPass);
        EXPECT_EQ(markedPixelCount, 4 + 2 * 37);
        // Columns 30 to 69 touch words 0 to 2, so the box widens to 0 and 96; right and bottom are
        // exclusive.
        EXPECT_EQ(out_MeasureContentBox(), (PixelBox{0, 5, 96, 7}));
    });
}

TEST(MaskedForms, PaintTheMarkedPixelsAsTheLiveFormsDoAndNoOthers) {
    Job job = Job::onPage().brush(10, 200, 30).raw(download("F", bitmapHeader(600), {{'A', block(70, 9).data()}}));
    addShapes(job).op(Op::SetClipToPage).op(Op::NewPath).raw(setFont("F")).moveTo(10, 10).raw(show("A"));
    drawImage(job.moveTo(10, 40), {{50, 9}, {130, 20}});
    selectPattern(definePattern(job, {2, 1, {1, 2, 3, 4, 5, 6}})).rectangle(5, 80, 140, 99);
    inPlanes(job, [] {
        const auto play = [](PaintForm form) {
            band_ClearRaster();
            playInForm(0, form);
            const BandBuffers& band = bandBuffers;
            return PrintedPage{640,
                               256,
                               {&band.BandRgbBuffer[0], &band.BandRgbBuffer[3 * 640 * 256]},
                               {&band.BandTagPlane[0], &band.BandTagPlane[640 * 256]}};
        };
        PrintedPage expected = play(PaintForm::live);
        // A row has 20 words and 20 % 3 is 2, so the marks shift from row to row, and within three
        // rows a column meets a word with only its end pixels marked, an empty one and a full one.
        constexpr uint32_t kMarks[] = {0x80000001, 0, ~0u};
        for (int i = 0; i < 640 * 256; ++i) {
            bandBuffers.BandPaintedMask[i / 32] = kMarks[i / 32 % 3];
            if (bitAt(bandBuffers.BandPaintedMask.data(), i)) continue;
            storeRgb(&expected.rgb[3 * i], kWhite);
            expected.tags[i] = 0;
        }
        EXPECT_EQ(play(PaintForm::masked), expected);
    });
}

}  // namespace
}  // namespace vesk::test
