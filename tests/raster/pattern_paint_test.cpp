// Whatever is painted with a pattern covers the pixels that a solid colour covers, and shows the pattern there.
#include <gtest/gtest.h>

#include "support/font_builder.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"

namespace vesk::test {
namespace {

// One draw function runs on both the solid and the patterned job. It may set the pen width or
// switch off pen or brush, but must not select a colour or pattern, since that would replace the
// source under test. The lambdas in kScenes capture nothing, as a plain function pointer requires.
struct Scene {
    const char* name;
    void (*draw)(Job&);
};

Job& zigzag(Job& job, int width, int style) {
    job.noBrush().penWidth(width).op(Op::SetLineCap, Id::LineCapStyle, ubyte(style));
    job.op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(style));
    return job.moveTo(60, 60).lineTo(400, 130).lineTo(90, 300).lineTo(90, 420).lineTo(380, 530).op(Op::PaintPath);
}

Job& curve(Job& job, int width) {
    job.noBrush().penWidth(width).moveTo(60, 60);
    job.op(Op::BezierPath,
           {{Id::ControlPoint1, xy(700, 100)}, {Id::ControlPoint2, xy(-200, 500)}, {Id::EndPoint, xy(400, 520)}});
    return job.op(Op::PaintPath);
}

// The sides cross one another, so filling and clipping both depend on how the overlaps are
// counted.
Job& star(Job& job) { return job.polygon({250, 20, 400, 560, 30, 210, 480, 200, 100, 550}); }
// NewPath drops the star once it has become the clip, so that the next paint does not draw it as
// well.
Job& clipToStar(Job& job) { return star(job).clipToPath().op(Op::NewPath); }

Job& letters(Job& job) {
    // Rows of 40 pixels take 5 bytes, and 70 of them make the 350. The repeated bits 11101100
    // leave gaps inside the glyph where the page has to show through.
    job.raw(download("F", bitmapHeader(600), {{'A', BitmapChar{0, -1, 40, 70, Bytes(350, 0xEC)}.data()}}));
    return job.raw(setFont("F")).moveTo(200, 220).raw(show("AAAA", {50, -150, 200, 0}, {10, 100, -300, 0}));
}

// Under the default raster operation the brush shows where the image is black.
Job& stencil(Job& job) {
    const auto bars = [](int x, int y) { return (x + y) % 3 == 0 ? kWhite : 0; };
    // The image is stretched 20.5 times across and about 15.7 times down, so its pixels cannot all
    // cover equally many device pixels.
    return drawImage(job.moveTo(40, 50), {{20, 30}, {410, 470}}, bars, 7);
}

const Scene kScenes[] = {
    {"rectangle", [](Job& job) { job.penWidth(9).rectangle(30, 40, 400, 550); }},
    {"polygon", [](Job& job) { star(job.noPen()).op(Op::PaintPath); }},
    {"ellipse", [](Job& job) { job.penWidth(20).op(Op::Ellipse, Id::BoundingBox, box(30, 40, 400, 550)); }},
    {"hairline", [](Job& job) { zigzag(job, 1, 0); }},
    {"mitred stroke", [](Job& job) { zigzag(job, 41, 0); }},
    {"round stroke", [](Job& job) { zigzag(job, 41, 1); }},
    {"square caps", [](Job& job) { zigzag(job, 41, 2); }},
    {"dashes",
     [](Job& job) {
         zigzag(job.op(Op::SetLineDash, Id::LineDashStyle, ubyteArray({40, 30})), 15, 1);
     }},
    {"thin curve", [](Job& job) { curve(job, 3); }},
    {"wide curve", [](Job& job) { curve(job, 50); }},
    {"text", [](Job& job) { letters(job); }},
    {"image", [](Job& job) { stencil(job); }},
    {"clipped rectangle", [](Job& job) { clipToStar(job).noPen().rectangle(30, 40, 400, 550); }},
    {"clipped stroke", [](Job& job) { zigzag(clipToStar(job), 41, 1); }},
    {"clipped text", [](Job& job) { letters(clipToStar(job)); }},
    {"clipped image", [](Job& job) { stencil(clipToStar(job)); }},
    {"text outside a rectangle", [](Job& job) { letters(job.clipRectangle(210, 240, 270, 400, true)); }},
};

TEST(PatternPaint, CoversWhatASolidColourCoversInBothAnchorModes) {
    for (const Scene& scene : kScenes) {
        Job solidJob = Job::onPage();
        scene.draw(solidJob);
        const PrintedPage solid = print(solidJob);
        // Guards against a scene that paints next to nothing, for which the comparison below would
        // pass without testing much.
        ASSERT_GT(solid.count(0), 500) << scene.name;
        // Rendered once; per window with a small tile; per window with a tile larger than any.
        for (const PixelPoint scale : {PixelPoint{1, 1}, {13, 3}, {128, 128}}) {
            // The tile measures 8 by 8, 104 by 24 or 1024 by 1024 device pixels.
            Pattern pattern{8, 8, Bytes(3 * 64), {8 * scale.x, 8 * scale.y}};
            for (int i = 0; i < 64; ++i) storeRgb(&pattern.rows[3 * i], coordinateColour(i % 8, i / 8));
            Job job = Job::onPage();
            // The inner call selects the pattern for the brush and the outer one for the pen, so
            // fills and strokes both show it.
            selectPattern(selectPattern(definePattern(job, pattern)), 1, {}, Op::SetPenSource);
            scene.draw(job);
            const PrintedPage patterned = print(job);
            int wrong = 0;
            for (int y = 0; y < solid.height; ++y) {
                for (int x = 0; x < solid.width; ++x) {
                    // At a scale of 13, x = 110 lies in pattern column 110 / 13 = 8, which wraps
                    // to 0.
                    const Rgb tilePixel = coordinateColour(x / scale.x % 8, y / scale.y % 8);
                    wrong += patterned.at(x, y) != (solid.at(x, y) == 0 ? tilePixel : kWhite);
                }
            }
            EXPECT_EQ(wrong, 0) << scene.name << " at scale " << scale.x;
            // The tags are compared apart from the colours, because a wrong tag would not show in
            // any pixel value.
            EXPECT_TRUE(patterned.tags == solid.tags) << scene.name << " at scale " << scale.x;
        }
    }
}

}  // namespace
}  // namespace vesk::test
