/*
 * Runs the band walkers on lines, trapezoids, triangles and parallelograms and gathers the spans
 * they report as {row, first column, last column}. One test compares the spans with figures worked
 * out by hand; the next cuts random shapes into bands and expects the same list as a single walk
 * over all rows. The last goes through a whole print job instead and compares the pixels of one
 * drawing placed at several heights on the page.
 */
#include <gtest/gtest.h>

#include <random>

#include "render/shape_walkers.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

using Spans = std::vector<std::array<int, 3>>;

// Only the rows limit a walk: the columns here are 0 to 0, yet expected spans reach column 31.
constexpr PixelBox kEverywhere = {0, -1000, 0, 1000};

// The reference lets every copy of the collector append to one list. A row with x0 > x1 is empty
// and is dropped, so reporting it makes no difference to a comparison.
struct Collect {
    Spans& spans;
    void operator()(int y, int x0, int x1) const {
        if (x0 <= x1) spans.push_back({y, x0, x1});
    }
};

template <class Walk>
Spans spansOf(Walk walk) {
    Spans spans;
    walk(kEverywhere, Collect{spans});
    return spans;
}

constexpr Fixed px(double pixels) { return toFixed(pixels); }

TEST(ShapeWalkers, HandWorkedShapes) {
    const auto line = [](PixelPoint a, PixelPoint b) {
        return spansOf([&](auto limits, auto paint) { band_WalkLine(a, b, limits, paint); });
    };
    // The line moves five columns a row, so row 1 is centred on 5 and reaches 2.5 to each side: 3
    // to 7.
    EXPECT_EQ(line({0, 0}, {10, 2}), (Spans{{0, 0, 2}, {1, 3, 7}, {2, 8, 10}}));
    EXPECT_EQ(line({5, 0}, {4, 3}), (Spans{{0, 5, 5}, {1, 5, 5}, {2, 4, 4}, {3, 4, 4}}));

    const auto trapezoid = [](DlTrapezoid t) {
        return spansOf([&](auto limits, auto paint) { band_WalkTrapezoid(t, limits, paint); });
    };
    // Edges round to the nearest column and the right one is left out: row 1 runs from 9.5 to
    // 13.4, which gives 10 to 12. In row 0 both 10.5 and 11.4 round to 11, so nothing is left.
    // With the flag true, as in the next case, edges that both round to 10 still give pixel 10.
    EXPECT_EQ(trapezoid({0, 2, px(10.5), px(11.4), px(8.5), px(15.4), false}), (Spans{{1, 10, 12}, {2, 9, 14}}));
    EXPECT_EQ(trapezoid({0, 0, px(10.4999), px(10.4), px(10.4999), px(10.4), true}), (Spans{{0, 10, 10}}));

    const auto triangle = [](Triangle t) {
        return spansOf([&](auto limits, auto paint) { band_WalkTriangle(t, limits, paint); });
    };
    EXPECT_EQ(triangle({{4, 0}, {8, 2}, {0, 4}}), (Spans{{0, 4, 4}, {1, 3, 6}, {2, 2, 8}, {3, 1, 4}, {4, 0, 0}}));
    EXPECT_EQ(triangle({{4, 7}, {9, 7}, {2, 7}}), (Spans{{7, 2, 9}}));

    const auto shape = [](Parallelogram p) {
        return spansOf([&](auto limits, auto paint) { band_WalkParallelogram(p, limits, paint); });
    };
    // The corners are (10, 0), (6, 2), (12, 2) and, with both edges added, (8, 4).
    EXPECT_EQ(shape({{px(10), 0}, {px(-4), px(2)}, {px(2), px(2)}}),
              (Spans{{0, 8, 11}, {1, 6, 12}, {2, 6, 12}, {3, 7, 10}, {4, 8, 8}}));
    EXPECT_EQ(shape({{px(10), 0}, {0, px(1)}, {px(20), px(1)}}), (Spans{{0, 9, 20}, {1, 9, 31}, {2, 20, 31}}));
    EXPECT_EQ(shape({{px(10), 0}, {px(4), 0}, {px(4), px(4)}}),
              (Spans{{0, 10, 12}, {1, 11, 15}, {2, 12, 16}, {3, 13, 17}, {4, 16, 18}}));
}

TEST(ShapeWalkers, BandsOfAnyHeightAddUpToTheWholeShape) {
    // The fixed seed gives the same shapes on each run, so the round printed on failure is enough
    // to find the shape again.
    std::mt19937 random(5);
    const auto upTo = [&](int limit) { return int(random() % limit); };
    for (int round = 0; round < 3000; ++round) {
        const int wide = 1 << (2 + upTo(10));
        // The height is at least one fixed-point unit, so an edge always goes down; sideways it
        // goes up to half of wide either way.
        const auto edge = [&](int rows) { return FixedPoint{upTo(wide << 16) - (wide << 15), upTo(rows << 16) + 1}; };
        const FixedPoint corner = {px(3000) + upTo(kFixedOne), upTo(kFixedOne)};
        const FixedPoint first = edge(round % 2 ? 2 : 20);
        // Adding first.y makes the second edge end lower than the first.
        const FixedPoint second = edge(40) + FixedPoint{0, first.y};
        const auto walk = [&](const PixelBox& limits, Collect paint) {
            if (round % 4 < 2) return band_WalkParallelogram({corner, first, second}, limits, paint);
            if (round % 4 == 2) return band_WalkLine(wholeParts(corner), wholeParts(corner + second), limits, paint);
            band_WalkTriangle({wholeParts(corner), wholeParts(corner + first), wholeParts(corner + second)}, limits,
                              paint);
        };
        Spans banded;
        // Limits include their last row, so with height 4 the bands are 0 to 3, 4 to 7 and so on.
        // The lowest corner lies less than 1 + 20 + 60 = 81 rows down, so 100 rows hold every
        // shape.
        for (int top = 0, height = 1 + upTo(9); top < 100; top += height)
            walk({0, top, 0, top + height - 1}, Collect{banded});
        ASSERT_EQ(banded, spansOf(walk)) << round;
    }
}

TEST(BandEdges, LeaveNoSeamInADrawing) {
    // Outside a rectangle, strokes are cut into trapezoids that the band edges cut again.
    for (const bool outsideAClip : {false, true}) {
        const auto drawingAt = [&](int top) {
            Job job = Job::onPage().op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(0, top));
            if (outsideAClip) job.clipRectangle(30, 30, 400, 180, true);
            job.brush(200, 0, 0).pen(0, 0, 200).op(Op::SetLineCap, Id::LineCapStyle, ubyte(1));
            job.penWidth(15).polygon({20, 40, 148, 72, 84, 200}).op(Op::PaintPath);
            job.penWidth(100).noBrush().op(Op::NewPath).moveTo(230, 70).lineTo(260, 110).op(Op::PaintPath);
            job.penWidth(1)
                .op(Op::NewPath)
                .moveTo(330, 5)
                .lineTo(340, 200)
                .lineTo(520, 60)
                .lineTo(350, 70)
                .op(Op::PaintPath);
            job.penWidth(7).op(Op::SetLineCap, Id::LineCapStyle, ubyte(2)).op(Op::NewPath).moveTo(350, 70);
            job.lineTo(600, 190).lineTo(410, 220).op(Op::PaintPath);
            const PrintedPage page = print(job.rectangle(400, 20, 450, 190));
            // Takes the 230 rows from the origin down, at three bytes a pixel, so drawings made at
            // different origins can be compared byte for byte.
            return Bytes(&page.rgb[3 * size_t(top) * page.width], &page.rgb[3 * size_t(top + 230) * page.width]);
        };
        const Bytes insideOneBand = drawingAt(10);
        for (const int top : {100, 190, 193, 246})
            EXPECT_TRUE(drawingAt(top) == insideOneBand) << outsideAClip << " " << top;
    }
}

}  // namespace
}  // namespace vesk::test
