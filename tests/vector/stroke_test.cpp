#include <functional>
#include <numbers>
#include <span>

#include "vector/oracle.h"
#include "vector/stroke/pen.h"

namespace vesk::test {
namespace {

enum Cap { butt, roundCap, square, triangle };
enum Join { miter, roundJoin, bevel, none };

Job withPen(Job job, int width, Cap cap = butt, Join join = miter) {
    return job.noBrush()
        .penWidth(width)
        .op(Op::SetLineCap, Id::LineCapStyle, ubyte(cap))
        .op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(join));
}

PrintedPage stroked(Job job, const Coordinates& points) { return print(polyline(job, points).op(Op::PaintPath)); }

Job dashed(Job job, const std::vector<int>& elements, int offset = 0) {
    return job.op(Op::SetLineDash, {{Id::LineDashStyle, sint16Array(elements)}, {Id::DashOffset, sint16(offset)}});
}

Shape roundStroke(const Coordinates& points, double width, bool closed = false) {
    return [=](double x, double y) { return width / 2 - distanceToLines(points, closed, x, y); };
}

TEST(Stroke, RoundPenUnderEveryClipAloneAndWithAFill) {
    std::mt19937 random(3);
    for (const ClipCase& clip : clipCases()) {
        for (const int width : {9, 30, 130}) {
            const Coordinates points = randomPoints(random, 7);
            const Job job = withPen(clip.page, width, roundCap, roundJoin);
            EXPECT_TRUE(covers(stroked(job, points), roundStroke(points, width) & clip.visible, 2.5))
                << clip.name << " " << width;
            const PrintedPage filled = print(Job(job).brush(9, 9, 9).polygon(points).op(Op::PaintPath));
            EXPECT_TRUE(covers(filled, (roundStroke(points, width, true) | polygonShape(points)) & clip.visible, 2.5))
                << clip.name << " " << width;
        }
    }
}

// The stroke of a filled path waits until the fill is written, and then paints as the same stroke painted after it.
TEST(Stroke, StrokeOfAFilledPathPaintsAsTheSameStrokeAlone) {
    std::mt19937 random(8);
    for (const ClipCase& clip : clipCases()) {
        for (const int width : {1, 6, 9, 20, 21}) {
            const Coordinates points = randomPoints(random, 6);
            const auto pen = [&](Job& job) -> Job& {
                const Join join = width == 9 ? roundJoin : miter;
                job.pen(0, 0, 0).penWidth(width).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(join));
                return width == 21 ? job.op(Op::SetLineDash, {{Id::LineDashStyle, sint16Array({37, 11})}}) : job;
            };
            Job together = clip.page;
            pen(together.brush(200, 0, 0)).polygon(points).op(Op::PaintPath);
            Job apart = clip.page;
            apart.brush(200, 0, 0).noPen().polygon(points).op(Op::PaintPath);
            pen(apart.noBrush()).polygon(points).op(Op::PaintPath);
            EXPECT_EQ(print(together), print(apart)) << clip.name << " " << width;
        }
    }
}

// The stroke of a filled path waits for the fill in memory of its own, which its paint gives back: a plain page after
// it finds as much in use as after no such paint. Round joins make it hold stamps as well as trapezoids.
TEST(Stroke, StrokeOfAFilledPathGivesBackTheMemoryItWaitedIn) {
    const auto usedOnTheNextPage = [](int corners, Join join) {
        Job job = Job::onPage();
        if (corners > 0) {
            Coordinates zigzag;
            for (int i = 0; i < corners; ++i) zigzag.insert(zigzag.end(), {20 + i % 2 * 600, 20 + i * 760 / corners});
            job.brush(200, 200, 0).pen(0, 0, 90).penWidth(4).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(join));
            job.op(Op::SetLineDash, Id::LineDashStyle, uint16Array({2, 2})).polygon(zigzag).op(Op::PaintPath);
        }
        job.endPage().beginPage().rectangle(10, 10, 20, 20);
        int64_t used = 0;
        run(job.end(), {.atEndPage = [&] { used = memBudget.used; }});
        return used;
    };
    const int64_t plain = usedOnTheNextPage(0, miter);
    for (const int corners : {400, 1600}) {
        EXPECT_EQ(usedOnTheNextPage(corners, miter), plain) << corners;
        EXPECT_EQ(usedOnTheNextPage(corners, roundJoin), plain) << corners;
    }
}

TEST(Stroke, CapsAndJoins) {
    const Coordinates corner = {100, 100, 300, 100, 300, 300};
    const Shape bodies = polygonShape(cornersOf(100, 70, 300, 130)) | polygonShape(cornersOf(270, 100, 330, 300));
    const Shape bevelled = bodies | polygonShape({300, 70, 330, 100, 300, 100});
    const auto pen = [](Cap cap, Join join) { return withPen(Job::onPage(), 60, cap, join); };
    const std::pair<Job, Shape> cases[] = {
        {pen(butt, none), bodies},
        {pen(butt, bevel), bevelled},
        {pen(butt, miter), bodies | polygonShape(cornersOf(270, 70, 330, 130))},
        {pen(butt, miter).op(Op::SetMiterLimit, Id::MiterLength, ubyte(1)), bevelled},
        {pen(butt, roundJoin), bodies | discShape(300, 100, 30)},
        {pen(roundCap, none), roundStroke(corner, 60)},
        {pen(square, bevel),
         bevelled | polygonShape(cornersOf(70, 70, 100, 130)) | polygonShape(cornersOf(270, 300, 330, 330))},
        {pen(triangle, none),
         bevelled | polygonShape({100, 70, 70, 100, 100, 130}) | polygonShape({270, 300, 300, 330, 330, 300})},
    };
    for (const auto& [job, shape] : cases) EXPECT_TRUE(covers(stroked(job, corner), shape, 2));
}

TEST(Stroke, MiterLimitBevelsTenDegreesButNotTwenty) {
    const auto tip = [](int rise) {
        return stroked(withPen(Job::onPage(), 20), {50, 300 - rise, 350, 300, 50, 300 + rise}).paintedBox().right;
    };
    EXPECT_NEAR(tip(26), 351, 2);
    EXPECT_NEAR(tip(53), 350 + 10 / std::sin(std::atan(53 / 300.0)), 3);
}

// A pen 1,000 pixels wide turns by 12.2 degrees below the page's top, well within the miter limit of 10, and its tip
// lies 4,700 pixels down. The miter reaches far below the bevel, whose edge lies 497 pixels down.
TEST(Stroke, WidePenKeepsAMiterWhoseTipLiesFarOff) {
    const double slant = std::tan(6.1 * std::numbers::pi / 180);
    const int rise = 5000, across = int(std::lround(rise * slant));
    const PrintedPage page =
        stroked(withPen(Job::onPage(), 1000), {270 - across, 50 - rise, 270, 50, 270 + across, 50 - rise});
    for (const int y : {560, 600}) EXPECT_NE(page.tagAt(270, y), 0) << y;
}

TEST(Stroke, FinePens) {
    const auto rowsOf = [](int width) {
        return stroked(withPen(Job::onPage(), width), {100, 50, 200, 50}).paintedBox();
    };
    EXPECT_EQ(rowsOf(0), (PixelBox{100, 50, 200, 50}));
    EXPECT_EQ(rowsOf(1), (PixelBox{100, 49, 200, 50}));  // 1.5 wide, and an axis rectangle grows by one
    EXPECT_EQ(rowsOf(2), (PixelBox{100, 48, 200, 51}));
    EXPECT_EQ(stroked(withPen(Job::onPage(), 0), {100, 100, 130, 400}).paintedCount(), 301);
    EXPECT_EQ(stroked(withPen(Job::onPage(), 0), {400, 200, 100, 300}).paintedCount(), 301);
    EXPECT_EQ(print(withPen(Job::onPage(), 0).rectangle(10, 10, 30, 20)).paintedCount(), 2 * 20 + 2 * 10);
}

TEST(Stroke, ThinLinesStopAtEveryClip) {
    const Coordinates fan = {-40, 300, 600, 300, 250, -30, 250, 700, 0, 20, 500, 590};
    for (const ClipCase& clip : clipCases()) {
        const PrintedPage whole = stroked(withPen(Job::onPage(), 0), fan);
        const PrintedPage clipped = stroked(withPen(clip.page, 0), fan);
        int expected = 0;
        for (int y = 0; y < 610; ++y) {
            for (int x = 0; x < 545; ++x) {
                if (whole.tagAt(x, y)) expected += clip.visible(x, y) >= 0;
                ASSERT_TRUE(!clipped.tagAt(x, y) || (clip.visible(x, y) > -2 && distanceToLines(fan, false, x, y) < 2))
                    << clip.name;
            }
        }
        EXPECT_NEAR(clipped.paintedCount(), expected, 30) << clip.name;
    }
}

TEST(Stroke, RectanglesWithMitredAndRoundCorners) {
    const Shape frame =
        polygonShape(cornersOf(90, 190, 310, 410)) & outside(polygonShape(cornersOf(110, 210, 290, 390)));
    for (const ClipCase& clip : clipCases()) {
        EXPECT_TRUE(covers(print(withPen(clip.page, 20).rectangle(100, 200, 300, 400)), frame & clip.visible))
            << clip.name;
    }
    EXPECT_TRUE(covers(print(withPen(Job::onPage(), 40, butt, roundJoin).rectangle(100, 200, 300, 400)),
                       roundStroke(cornersOf(100, 200, 300, 400), 40, true), 2));
}

TEST(Stroke, PenIsRoundInUserSpace) {
    Job job = withPen(Job::onPage(), 40, roundCap, roundJoin).op(Op::SetPageScale, Id::PageScale, real32Xy(1, 3));
    const Coordinates user = {60, 40, 300, 40, 420, 150, 100, 120};
    const Shape shape = [inUser = roundStroke(user, 40)](double x, double y) { return inUser(x, y / 3); };
    EXPECT_TRUE(covers(stroked(job, user), shape, 2));
}

TEST(Stroke, DashPhase) {
    const auto inkedColumns = [](const Job& job) {
        const PrintedPage page = stroked(job, {100, 50, 200, 50});
        std::string columns;
        for (int x = 105; x < 200; x += 10) columns += page.tagAt(x, 50) ? '#' : '.';
        return columns;
    };
    const Job wide = withPen(Job::onPage(), 6);
    EXPECT_EQ(inkedColumns(dashed(wide, {20, 10})), "##.##.##.#");
    EXPECT_EQ(inkedColumns(dashed(wide, {20, 10}, 10)), "#.##.##.##");
    EXPECT_EQ(inkedColumns(dashed(wide, {20, 10}, -10)), ".##.##.##.");
    EXPECT_EQ(inkedColumns(dashed(wide, {20}, -10)), ".##..##..#");
    EXPECT_EQ(inkedColumns(dashed(wide, {20, 10}, 30000)), "##.##.##.#");
    EXPECT_EQ(inkedColumns(dashed(withPen(Job::onPage(), 0), {20, 10})), "##.##.##.#");
    EXPECT_EQ(inkedColumns(dashed(wide, {0, 0})), "..........");
    EXPECT_EQ(inkedColumns(dashed(wide, {10, -30})), "..........");
    EXPECT_EQ(inkedColumns(dashed(wide, {20, -5, 10, 20})), "###..###..");
    EXPECT_EQ(inkedColumns(dashed(wide, {20, 10}).op(Op::PushGS).op(Op::SetLineDash, Id::SolidLine, ubyte(0))),
              "##########");
    EXPECT_EQ(inkedColumns(dashed(dashed(wide, {20, 10}).op(Op::PushGS), {10}).op(Op::PopGS)), "##.##.##.#");
}

TEST(Stroke, DashesFarFromThePageKeepTheirPhaseAndCostNothing) {
    // An odd number of elements repeats after two passes, here 70 pixels.
    const Job job = dashed(withPen(Job::onPage(), 6, roundCap), {20, 10, 5});
    EXPECT_EQ(stroked(job, {-70 * 150, 50, 70 * 150, 50, 70 * 150, 120, -70 * 150, 120}),
              stroked(job, {-70, 50, 700, 50, 700, 120, -70, 120}));

    // A filled path has its stroke recorded, for which millions of dashes would not have the memory.
    Job zigzag = dashed(Job::onPage().penWidth(4), {1, 1}).moveTo(9, 9);
    for (int i = 0; i < 200; ++i) zigzag.lineTo(i % 2 ? 13000 : -13000, 2000 + i);
    EXPECT_EQ(run(zigzag.op(Op::PaintPath).end(), {.memoryLimit = 20'000'000}).fault, Fault{});
}

// Beyond the range box the pen follows the path as far as the page can tell; 70 pixels bring the pattern back.
// A dashed rectangle far beyond the page dashes its sides as the same outline drawn as any other path does.
TEST(Stroke, FarDashedRectangleKeepsThePhaseOfItsDashes) {
    for (const int far : {3000, 10000}) {
        const auto pen = [](Job job) {
            job = dashed(withPen(job, 2), {7, 5});
            return job.op(Op::SetPageScale, Id::PageScale, real32Xy(10, 10));
        };
        Job rectangle = pen(Job::onPage());
        rectangle.rectangle(10, 10, far, far);
        // One more point on the first side keeps the outline from being taken for a rectangle.
        Job polygon = pen(Job::onPage());
        polyline(polygon, {10, 10, 10, 20, 10, far, far, far, far, 10}).op(Op::CloseSubPath).op(Op::PaintPath);
        EXPECT_EQ(print(rectangle), print(polygon)) << far;
    }
}

TEST(Stroke, LinesBeyondTheRangeKeepTheirPhaseAndGainNoEdge) {
    const Job pen = withPen(Job::onPage(), 6, roundCap, roundJoin);
    const Job dashes = dashed(pen, {20, 10, 5});
    const Job stretched = dashed(Job(pen).op(Op::SetPageScale, Id::PageScale, real32Xy(2, 1)), {20, 10, 5});
    struct Case {
        const Job& job;
        Coordinates far, near;
    };
    const Case cases[] = {
        {dashes, {-70 * 300, 50, 70 * 300, 50}, {-70, 50, 700, 50}},
        {dashes, {-70 * 300, 50, 70 * 300, 50, 70 * 300, 120, -70 * 300, 120}, {-70, 50, 700, 50, 700, 120, -70, 120}},
        {dashes, {0, 50, 20000, 50, 20000, 120, -70, 120}, {0, 50, 10515, 50, 10515, 120, -70, 120}},
        {dashes, {-21000, -28000, 21000, 28000}, {-42, -56, 840, 1120}},  // 70 pixels for each 14 steps of (3, 4)
        {stretched,
         {-70 * 150, 50, 70 * 150, 50, 70 * 150, 120, -70 * 150, 120},
         {-70 * 90, 50, 70 * 90, 50, 70 * 90, 120, -70 * 90, 120}},
    };
    for (const Case& c : cases) EXPECT_EQ(stroked(c.job, c.far), stroked(c.job, c.near)) << &c - cases;

    const Coordinates vee = {-20000, 500, 320, 100, 20000, 500};  // a closing edge would cross the page
    EXPECT_TRUE(covers(stroked(pen, vee), roundStroke(vee, 6), 2));
}

// Stretched so far across that a pixel is worth nothing of the pattern by the pen's measure, the line leaves the range
// owing a length that no walk beside it could pay. It is stroked all the same.
TEST(Stroke, DashesThatNoWalkBesideTheRangeCouldPayForLeaveItUnpaid) {
    const Job stretched = Job(withPen(Job::onPage(), 1))
                              .op(Op::SetPageScale, Id::PageScale, real32Xy(10, 1))
                              .op(Op::SetPageScale, Id::PageScale, real32Xy(32767, 1));
    EXPECT_GT(stroked(dashed(stretched, {20, 9, 14529}), {0, 100, 0, -20000, 0, 200}).paintedCount(), 0);
}

// Outside the range a dashed pen measures a curve in pieces, and one of a size that no page comes near takes no more
// of them than one some forty metres across.
TEST(Stroke, DashedCurvesOfAnySizeAreMeasuredInFewPieces) {
    Job job = dashed(withPen(Job::onPage(), 4), {20, 10});
    for (int i = 0; i < 4; ++i) job.op(Op::SetPageScale, Id::PageScale, real32Xy(32767, 32767));
    job.moveTo(-9000, 20).op(
        Op::BezierPath, {{Id::ControlPoint1, xy(90, 0)}, {Id::ControlPoint2, xy(0, 99)}, {Id::EndPoint, xy(70, 80)}});
    EXPECT_EQ(run(job.op(Op::PaintPath).end()).fault, Fault{});
}

TEST(Stroke, DashesGoRoundCornersAndCarryCaps) {
    const Shape pieces = roundStroke({100, 100, 200, 100}, 20) | roundStroke({260, 100, 300, 100, 300, 160}, 20) |
                         roundStroke({300, 220, 300, 300}, 20);
    EXPECT_TRUE(covers(
        stroked(dashed(withPen(Job::onPage(), 20, roundCap, roundJoin), {100, 60}), {100, 100, 300, 100, 300, 300}),
        pieces, 2));
}

TEST(Stroke, LineOfNoLengthIsADotUnderRoundCaps) {
    EXPECT_TRUE(
        covers(stroked(withPen(Job::onPage(), 30, roundCap), {200, 200, 200, 200}), discShape(200, 200, 15), 2));
    EXPECT_EQ(stroked(withPen(Job::onPage(), 30), {200, 200, 200, 200}).paintedCount(), 0);
}

// As producers write a line with round ends, or a dot: move, line, close.
TEST(Stroke, ClosedSubpathAlwaysGetsItsJoins) {
    const auto closed = [](Cap cap, Join join, const Coordinates& points) {
        Job job = withPen(Job::onPage(), 40, cap, join);
        if (points.size() > 2) return print(polyline(job, points).op(Op::CloseSubPath).op(Op::PaintPath));
        return print(job.op(Op::NewPath).moveTo(points[0], points[1]).op(Op::CloseSubPath).op(Op::PaintPath));
    };
    const std::pair<PrintedPage, Shape> cases[] = {
        {closed(butt, roundJoin, {100, 100, 300, 100}), roundStroke({100, 100, 300, 100}, 40)},
        {closed(butt, roundJoin, {100, 200, 300, 200, 400, 300, 300, 200}),
         roundStroke({100, 200, 300, 200, 400, 300}, 40)},
        {closed(butt, miter, {100, 400, 300, 400}), polygonShape(cornersOf(100, 380, 300, 420))},
        {closed(roundCap, miter, {200, 550, 200, 550}), discShape(200, 550, 20)},
        {closed(roundCap, miter, {400, 550}), discShape(400, 550, 20)},
    };
    for (const auto& [page, shape] : cases) EXPECT_TRUE(covers(page, shape, 2));
}

// A round join puts the pen's disc on the joint. Where the stroke ends in a butt or triangle cap closer to the joint
// than half the pen's width, at the end of a subpath or of a dash, or began that close before it, the disc stops at
// the end, which stays straight.
TEST(Stroke, RoundJoinStopsAtANearButtEnd) {
    const auto noFarther = [](double level) { return [=](double, double y) { return level - y; }; };
    const auto noNearer = [](double level) { return [=](double, double y) { return y - level; }; };
    const Shape join = discShape(400, 300, 30);
    const Shape acrossToJoint = polygonShape(cornersOf(200, 270, 400, 330));
    const Shape shortAfter = polygonShape(cornersOf(370, 300, 430, 315));
    const Shape endsShort = acrossToJoint | shortAfter | (join & noFarther(315));
    struct Case {
        Cap cap;
        std::vector<int> dashes;
        Coordinates points;
        Shape shape;
    };
    const Coordinates turnDown = {200, 300, 400, 300, 400, 600};
    const Case cases[] = {
        {butt, {}, {200, 300, 400, 300, 400, 315}, endsShort},
        {butt,
         {},
         {400, 285, 400, 300, 200, 300},
         acrossToJoint | polygonShape(cornersOf(370, 285, 430, 300)) | (join & noNearer(285))},
        {butt, {215, 1000}, turnDown, endsShort},
        {butt,
         {1, 184, 30, 1000},
         turnDown,
         polygonShape(cornersOf(200, 270, 201, 330)) | polygonShape(cornersOf(385, 270, 400, 330)) | shortAfter |
             (join & noFarther(315) & [](double x, double) { return x - 385; })},
        {triangle,
         {},
         {200, 300, 400, 300, 400, 315},
         endsShort | polygonShape({200, 270, 170, 300, 200, 330}) | polygonShape({370, 315, 400, 345, 430, 315})},
    };
    // Each case is drawn with its joint inside the clip's edge, and across it.
    const auto moved = [](const Case& c, int dx) {
        Coordinates points = c.points;
        for (size_t i = 0; i < points.size(); i += 2) points[i] += dx;
        return std::pair{points, Shape([=](double x, double y) { return c.shape(x - dx, y); })};
    };
    for (const ClipCase& clip : clipCases()) {
        for (const Case& c : cases) {
            for (const int dx : {0, 80}) {
                const auto [points, shape] = moved(c, dx);
                Job job = withPen(clip.page, 60, c.cap, roundJoin);
                if (!c.dashes.empty()) job = dashed(job, c.dashes);
                const Shape visible = shape & clip.visible;
                if (visible(400 + dx, 300) < 2) continue;  // the clip hides the joint
                EXPECT_TRUE(covers(stroked(job, points), visible, 2)) << clip.name << " " << &c - cases << " " << dx;
                // The stroke of a filled path waits for the fill, and keeps its cuts meanwhile.
                Job together = job;
                polyline(together.brush(200, 0, 0), points).op(Op::PaintPath);
                Job apart = job;
                polyline(apart.brush(200, 0, 0).noPen(), points).op(Op::PaintPath);
                polyline(apart.noBrush().pen(0, 0, 0), points).op(Op::PaintPath);
                EXPECT_EQ(print(together), print(apart)) << clip.name << " " << &c - cases << " " << dx;
            }
        }
    }
}

// A round cap is a half disc beyond the end. Less than half the pen from a sharp bevel, the body turns away and leaves
// the other half of the disc nothing to hide in: it must not be drawn.
TEST(Stroke, RoundCapNearASharpCornerKeepsItsOwnHalf) {
    constexpr double kHalf = 30;
    const auto body = [](double x0, double y0, double x1, double y1) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        return Shape([=](double x, double y) {
            const double along = ((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / length;
            const double across = std::fabs((x - x0) * (y1 - y0) - (y - y0) * (x1 - x0)) / length;
            return std::min({along, length - along, kHalf - across});
        });
    };
    // The half of the disc at (x, y) that lies beyond an end that the body reaches from (fromX, fromY).
    const auto cap = [](double x, double y, double fromX, double fromY) {
        const double length = std::hypot(x - fromX, y - fromY);
        const Shape beyond = [=](double px, double py) {
            return ((px - x) * (x - fromX) + (py - y) * (y - fromY)) / length;
        };
        return discShape(x, y, kHalf) & beyond;
    };
    // Between (300, 310) and (400, 450) by way of (300, 300), where the path turns back sharply and the bevel joins
    // the outer corners of the two bodies, above the joint.
    const Shape corner = polygonShape({300, 300, 270, 300, 325, 283});
    const Shape solid = body(300, 310, 300, 300) | body(300, 300, 400, 450) | corner | cap(300, 310, 300, 300) |
                        cap(400, 450, 300, 300);
    // Up to (300, 300) and back down: a dash from 100 pixels along to 190, ten pixels short of the path's end.
    const double length = std::hypot(100, 150), startX = 400 - 100 * 100 / length, startY = 450 - 100 * 150 / length;
    const double endY = 300 + 190 - length;
    const Shape dash = body(startX, startY, 300, 300) | body(300, 300, 300, endY) | corner |
                       cap(startX, startY, 300, 300) | cap(300, endY, 300, 300);
    struct Case {
        std::vector<int> dashes;
        Coordinates points;
        Shape shape;
    };
    const Case cases[] = {
        {{}, {300, 310, 300, 300, 400, 450}, solid},
        {{}, {400, 450, 300, 300, 300, 310}, solid},
        {{90, 1000, 990}, {400, 450, 300, 300, 300, 320}, dash},
    };
    // A path back to its start, dashed so that only the start has a cap: that cap is a half disc too, which the sharp
    // turn 3 pixels after it leaves bare. And a closed path whose last dash runs on through the start and ends 2
    // pixels after it, short of its bevel.
    const auto shown = [](const Job& job, const Coordinates& points, bool closed) {
        Job path = job;
        polyline(path, points);
        if (closed) path.op(Op::CloseSubPath);
        return print(path.op(Op::PaintPath));
    };
    const Job sharp = withPen(Job::onPage(), 100, roundCap, bevel);
    EXPECT_EQ(
        shown(dashed(sharp, {700, 400}), {400, 300, 403, 301, 100, 240, 100, 400, 400, 300}, false).tagAt(440, 313), 0);
    EXPECT_EQ(shown(dashed(sharp, {300, 100}, 298), {100, 150, 450, 150, 100, 325}, true).tagAt(65, 120), 0);
    for (const ClipCase& clip : clipCases()) {
        for (const Case& c : cases) {
            const Shape visible = c.shape & clip.visible;
            if (visible(300, 305) < 2) continue;  // the clip hides the joint
            Job job = withPen(clip.page, 60, roundCap, bevel);
            if (!c.dashes.empty()) job = dashed(job, {c.dashes[0], c.dashes[1]}, c.dashes[2]);
            EXPECT_TRUE(covers(stroked(job, c.points), visible, 2)) << clip.name << " " << &c - cases;
        }
    }
}

// A stroke wider than the page paints under a clip what a fill of the page paints there: also in the rows where an edge
// of the clip begins part of the way down, and not beyond the clip's right side. Only where the clip narrows to a point
// within a pixel does the stroke keep a pixel more.
TEST(Stroke, WideStrokeUnderAClipPaintsWhatAFillDoes) {
    std::vector<ClipCase> clips = clipCases();
    Job ellipse = Job::onPage();
    ellipse.op(Op::NewPath).op(Op::EllipsePath, Id::BoundingBox, box(150, 150, 450, 451)).clipToPath();
    clips.push_back({"ellipse", ellipse, {}});
    for (const ClipCase& clip : clips) {
        Job filled = clip.page;
        const PrintedPage fill = print(filled.noPen().brush(0, 0, 255).rectangle(0, 0, 545, 610));
        // A body, and the disc of a round cap, which the clip cuts as a stamp.
        const PrintedPage strokes[] = {stroked(withPen(clip.page, 800).pen(255, 0, 0), {-400, 290, 945, 320}),
                                       stroked(withPen(clip.page, 900, roundCap).pen(255, 0, 0), {272, 305, 272, 305})};
        for (const PrintedPage& stroke : strokes) {
            int missed = 0, beyond = 0;
            for (int y = 0; y < 610; ++y) {
                for (int x = 0; x < 545; ++x) {
                    missed += fill.tagAt(x, y) && !stroke.tagAt(x, y);
                    beyond += stroke.tagAt(x, y) && !fill.tagAt(x, y);
                }
            }
            EXPECT_EQ(missed, 0) << clip.name << " " << &stroke - strokes;
            EXPECT_LE(beyond, 3) << clip.name << " " << &stroke - strokes;
        }
        EXPECT_GT(fill.paintedCount(), 60000) << clip.name;
    }
}

// Between the flat pieces of a curve a pen without joins leaves wedges open, which bevels close.
TEST(Stroke, BezierWithoutJoinsHasNoCracks) {
    const auto curve = [](Join join) {
        const Attrs points = {
            {Id::ControlPoint1, xy(500, 100)}, {Id::ControlPoint2, xy(100, 500)}, {Id::EndPoint, xy(450, 450)}};
        return print(withPen(Job::onPage(), 60, butt, join)
                         .op(Op::NewPath)
                         .moveTo(100, 100)
                         .op(Op::BezierPath, points)
                         .op(Op::PaintPath));
    };
    EXPECT_EQ(curve(none), curve(bevel));
}

// Where joins are off, round caps stand in for them.
TEST(Stroke, ThinBevelPenMakesNoJoins) {
    const auto corner = [](int width, Join join) {
        return stroked(withPen(Job::onPage(), width, roundCap, join), {100, 100, 300, 100, 300, 300});
    };
    for (const int width : {2, 3}) EXPECT_EQ(corner(width, bevel), corner(width, none)) << width;
    EXPECT_NE(corner(4, bevel), corner(4, none));
}

// Strokes through a common centre at angles from `from` to `to` degrees below and above the level, each with a
// mitred corner at its far end.
Job fan(Job job, int width, double from, double to) {
    job.noBrush().penWidth(width);
    for (int i = 0; i < 16; ++i) {
        const double angle = (from + (to - from) * (i / 2) / 7.0) * std::numbers::pi / 180;
        const double rise = (i % 2 ? -200 : 200) * std::sin(angle);
        const int x0 = int(std::lround(250 - 200 * std::cos(angle))), y0 = int(std::lround(300 - rise));
        const int x1 = int(std::lround(250 + 200 * std::cos(angle))), y1 = int(std::lround(300 + rise));
        polyline(job, {x0, y0, x1, y1, x1 + 9, y0}).op(Op::PaintPath);
    }
    return job;
}

// The pieces that a clip cuts from a stroke paint, well inside the clip, the pixels of the whole stroke. A strip, a
// body less than a row and a half high across the pen, is walked whole by rules of its own at its first and last rows,
// where the pieces follow its long sides instead; elsewhere only a pixel that an edge meets exactly can differ.
TEST(Stroke, StrokeCutByAClipCoversWhatTheWholeStrokeDoes) {
    struct Angles {
        const char* name;
        double from, to;
    };
    const Angles angles[] = {{"steep", 62, 88}, {"diagonal", 36, 54}, {"shallow", 3, 27}};
    const std::vector<ClipCase> clips = clipCases();
    for (const auto& [name, from, to] : angles) {
        for (const int width : {1, 2, 3, 6}) {
            const PrintedPage whole = print(fan(Job::onPage(), width, from, to));
            const int allowed = 16 * (width == 1 ? 30 : 6);
            for (const ClipCase& clip : std::span(clips).subspan(2)) {
                const PrintedPage cut = print(fan(clip.page, width, from, to));
                int differing = 0;
                for (int y = 0; y < 610; ++y) {
                    for (int x = 0; x < 545; ++x)
                        differing += clip.visible(x, y) > 2 && !whole.tagAt(x, y) != !cut.tagAt(x, y);
                }
                EXPECT_LE(differing, allowed) << name << " " << width << " " << clip.name;
            }
        }
    }
}

// A clip that hides nothing of a stroke leaves it as it is without a clip, pixel for pixel and tag for tag: a region
// whose rows each hold one box, as a producer's clip to the page gives, and exterior clips that leave out a corner
// far from the strokes. The strokes cross band edges and hold bodies, strips, thin lines, joins, caps and dashes.
TEST(Stroke, ClipThatHidesNothingLeavesTheStrokeAsItIs) {
    const Job clips[] = {
        Job::onPage().moveTo(20, 20).lineTo(530, 20).lineTo(530, 600).lineTo(20, 600).clipToPath(),  // left open
        Job::onPage().clipRectangle(490, 550, 530, 600, true),
        Job::onPage().polygon({490, 550, 530, 550, 510, 600}).clipToPath(true),
    };
    const auto zigzag = [](Job job) -> Job {
        return polyline(job, {100, 120, 420, 160, 130, 300, 440, 330, 110, 470}).op(Op::PaintPath);
    };
    const std::function<Job(Job)> strokes[] = {
        [](Job job) { return fan(job, 1, 3, 88); },
        [](Job job) { return fan(job, 2, 36, 54); },
        [](Job job) { return fan(job, 3, 3, 27); },
        [](Job job) { return fan(job, 6, 62, 88); },
        [&](Job job) { return zigzag(withPen(job, 24, roundCap, roundJoin)); },
        [&](Job job) { return zigzag(withPen(job, 17, square, bevel)); },
        [&](Job job) {
            return zigzag(dashed(withPen(job, 9, triangle, miter), {40, 25}));
        },
        [](Job job) { return withPen(job, 11).rectangle(60, 70, 300, 400); },
        // A stroke waits in the paint commands until its fill is written.
        [](Job job) {
            return withPen(job, 7).brush(200, 30, 30).polygon({90, 100, 450, 250, 200, 480}).op(Op::PaintPath);
        },
        [](Job job) {
            return dashed(withPen(job, 5, roundCap), {30, 12, 4, 12})
                .op(Op::NewPath)
                .op(Op::EllipsePath, Id::BoundingBox, box(120, 150, 420, 450))
                .op(Op::PaintPath);
        },
    };
    for (size_t i = 0; i < std::size(strokes); ++i) {
        const PrintedPage whole = print(strokes[i](Job::onPage()));
        ASSERT_GT(whole.paintedCount(), 1000) << i;
        for (size_t clip = 0; clip < std::size(clips); ++clip)
            EXPECT_EQ(print(strokes[i](clips[clip])), whole) << i << " " << clip;
    }
}

// A line a pixel or so wide is painted as a strip. Under a clip that holds it but whose rows it must be cut by, each
// row of it runs as far as it does without the clip: its ends and its dashes stay where they are.
TEST(Stroke, ThinLinesUnderAClipKeepTheirEndsAndDashes) {
    const Job octagon = Job::onPage()
                            .polygon({100, 20, 540, 20, 620, 100, 620, 700, 540, 780, 100, 780, 20, 700, 20, 100})
                            .clipToPath();
    // Every pixel painted on one page lies within four columns and a row of one painted on the other.
    const auto near = [](const PrintedPage& page, const PrintedPage& other) {
        for (int y = 1; y + 1 < page.height; ++y) {
            for (int x = 4; x + 4 < page.width; ++x) {
                bool found = !page.tagAt(x, y);
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    for (int dx = -4; dx <= 4 && !found; ++dx) found = other.tagAt(x + dx, y + dy);
                }
                if (!found) return testing::AssertionFailure() << "at " << x << ", " << y;
            }
        }
        return testing::AssertionSuccess();
    };
    for (const int run : {1, 4, 16}) {
        const Coordinates line = {60, 300, 580, 300 + 520 / run};
        for (const bool dashes : {false, true}) {
            const auto pen = [&](Job job) { return dashes ? dashed(withPen(job, 1), {225, 67}) : withPen(job, 1); };
            const PrintedPage whole = stroked(pen(Job::onPage()), line);
            const PrintedPage clipped = stroked(pen(octagon), line);
            EXPECT_TRUE(near(clipped, whole)) << run << " " << dashes;
            EXPECT_TRUE(near(whole, clipped)) << run << " " << dashes;
        }
    }
}

TEST(Stroke, PenReachesIntoTheClipFromBeside) {
    const PrintedPage page = stroked(withPen(Job::onPage().clipRectangle(0, 0, 300, 100), 40), {50, 110, 250, 110});
    EXPECT_EQ(page.paintedBox(), (PixelBox{50, 90, 250, 99}));
}

// A clip keeps of a pen stamp the pixels that it keeps of a fill, each painted once: inverting the page, dots across
// the upright and level edges of each kind of clip paint just what the whole dots paint where a fill under the clip
// paints.
TEST(Stroke, ClipCutsAStampAsItCutsAFill) {
    const auto dotsOn = [](Job job) {
        job = withPen(job, 41, roundCap).rop(0x55);
        for (const auto& [x, y] : {std::pair{300, 130}, {200, 300}, {150, 450}, {90, 600}, {300, 300}, {150, 300}})
            polyline(job, {x, y, x, y}).op(Op::PaintPath);
        return print(job);
    };
    const Coordinates ell = {0, 0, 300, 0, 300, 300, 150, 300, 150, 600, 0, 600};
    const Job clips[] = {Job::onPage().clipRectangle(150, 130, 300, 600),
                         Job::onPage().clipRectangle(150, 130, 300, 600, true), Job::onPage().polygon(ell).clipToPath(),
                         Job::onPage().polygon(ell).clipToPath(true)};
    const PrintedPage whole = dotsOn(Job::onPage());
    for (const Job& clip : clips) {
        Job flood = clip;
        const PrintedPage visible = print(flood.noPen().rectangle(-10, -10, 710, 910));
        PrintedPage expected = whole;
        for (int y = 0; y < whole.height; ++y) {
            for (int x = 0; x < whole.width; ++x) {
                if (visible.tagAt(x, y) != 0) continue;
                storeRgb(&expected.rgb[3 * size_t(y * whole.width + x)], kWhite);
                expected.tags[size_t(y * whole.width + x)] = 0;
            }
        }
        EXPECT_EQ(dotsOn(clip), expected) << &clip - clips;
    }
}

TEST(Stroke, StampsAreTaggedAsMasks) {
    const PrintedPage page = stroked(withPen(Job::onPage(), 40, roundCap), {100, 100, 300, 100});
    EXPECT_EQ(page.tagAt(90, 100), 3);
    EXPECT_EQ(page.tagAt(200, 100), 194);
}

TEST(Stroke, WhitePenFollowsPaintTransparencyInEveryBand) {
    const auto whiteLineOverBlack = [](int modeOfFirstBand, int mode) {
        Job job =
            Job::onPage().noPen().rectangle(0, 0, 100, 600).op(Op::SetPaintTxMode, Id::TxMode, ubyte(modeOfFirstBand));
        job.rectangle(0, 0, 5, 5).op(Op::SetPaintTxMode, Id::TxMode, ubyte(mode)).pen(255, 255, 255);
        const PrintedPage page = stroked(withPen(job, 10), {50, 0, 50, 600});
        return std::pair(page.at(50, 100), page.at(50, 400));
    };
    EXPECT_EQ(whiteLineOverBlack(1, 0), std::pair(kWhite, kWhite));
    EXPECT_EQ(whiteLineOverBlack(0, 1), std::pair(0u, 0u));
}

TEST(Stroke, WidestPenCoversThePage) {
    const int wholePage = (640 - 95) * (800 - 190);
    for (const Cap cap : {roundCap, square}) {
        EXPECT_GE(stroked(withPen(Job::onPage(), 65535, cap, roundJoin), {200, 200, 230, 260, 260, 200}).paintedCount(),
                  wholePage);
    }
}

TEST(Stroke, ExtremeTransformsEndWithoutAFault) {
    const float scales[][2] = {{0, 0},         {1, 0},           {32767, 32767}, {1e-7f, 1e-7f},
                               {32767, 1e-9f}, {-1e38f, -1e38f}, {NAN, 1}};
    for (const ClipCase& clip : clipCases()) {
        for (const auto [x, y] : scales) {
            Job job = withPen(clip.page, 7, roundCap).brush(1, 1, 1).op(Op::SetPageRotation, Id::PageAngle, uint16(30));
            job.op(Op::SetPageScale, Id::PageScale, real32Xy(x, y)).op(Op::SetPageScale, Id::PageScale, real32Xy(x, 1));
            for (const std::vector<int>& dash : {std::vector<int>{}, {1, 1}}) {
                job = dashed(job, dash)
                          .op(Op::Ellipse, Id::BoundingBox, box(-32768, -5, 32767, 32767))
                          .rectangle(-32768, -32768, 32767, 9);
            }
            EXPECT_EQ(faultOf(job.end()), Fault{}) << clip.name << " " << x;
        }
    }
}

TEST(Stroke, MatrixInverseIsExactOrNotStored) {
    FixedMatrix inverse = {7, 7, 7, 7};
    EXPECT_TRUE(vector_InvertMatrix({2, 0, 0, 4}, inverse));
    EXPECT_EQ(inverse, (FixedMatrix{0x8000, 0, 0, 0x4000}));
    EXPECT_TRUE(vector_InvertMatrix({1, 2, 3, 4}, inverse));  // the determinant is -2
    EXPECT_EQ(inverse, (FixedMatrix{-0x20000, 0x10000, 0x18000, -0x8000}));
    EXPECT_FALSE(vector_InvertMatrix({1, 2, 2, 4}, inverse));
    EXPECT_EQ(inverse, (FixedMatrix{-0x20000, 0x10000, 0x18000, -0x8000}));
}

// Near an end, a round join keeps its own wedge between the bodies' outer sides, where the stroke goes on, and nothing
// of its disc beyond the end.
TEST(Stroke, RoundJoinNearAnEndKeepsItsOwnWedge) {
    const Job pen = withPen(Job::onPage(), 60, butt, roundJoin);
    // A step: the stroke starts 10 pixels before one joint and turns back the other way 15 pixels later, at (315, 300).
    const PrintedPage step = stroked(pen, {300, 310, 300, 300, 315, 300, 315, 100});
    EXPECT_NE(step.tagAt(330, 320), 0);  // in the wedge of the second joint, which no body covers
    EXPECT_EQ(step.tagAt(290, 315), 0);  // beyond the start, in the disc of the second joint
    // A closed subpath whose last dash begins 10 pixels before its start and runs on through it, past a joint.
    const Coordinates ring = {300, 300, 306, 292, 306, 100, 500, 100, 500, 500, 100, 500, 100, 300};
    EXPECT_EQ(print(dashed(pen, {100, 1486, 500}).polygon(ring).op(Op::PaintPath)).tagAt(283, 296), 0);
    // A dash of 15 pixels that ends right on a joint keeps its join there, but no more than the wedge.
    const PrintedPage onJoint = stroked(dashed(pen, {1, 184, 15, 1000}), {200, 300, 400, 300, 400, 600});
    EXPECT_NE(onJoint.tagAt(420, 290), 0);
    EXPECT_EQ(onJoint.tagAt(380, 318), 0);  // before the dash began
    EXPECT_EQ(onJoint.tagAt(415, 318), 0);  // past its end
}

// A slanted path that turns back all but exactly, as whole-pixel points make it, is rounded at its tip by a round join
// as one that turns back exactly.
// Under a page that stretches one axis three times the other, a round cap 14 units after a sharp corner keeps all of
// its own half, and a round join as near a butt end all of its own wedge: the cut between what they keep and what they
// leave runs through the two edges of the body's end, not square to the segment on the page.
TEST(Stroke, RoundEndsNearACornerKeepTheirOwnPartOnAStretchedPage) {
    const Coordinates path = {40, 60, 140, 60, 150, 70};
    const double diagonal = std::numbers::sqrt2 / 2;
    // Whether a point in user space lies well inside the part kept, a unit from every side of it.
    const auto capHalf = [=](double x, double y) {
        return std::hypot(x - 150, y - 70) < 19 && ((x - 150) + (y - 70)) * diagonal > 1;
    };
    const auto joinWedge = [=](double x, double y) {
        return std::hypot(x - 140, y - 60) < 19 && x - 140 > 1 && ((x - 140) + (y - 60)) * diagonal < -1;
    };
    struct Case {
        Cap cap;
        Join join;
        std::function<bool(double, double)> kept;
    };
    const Case cases[] = {{roundCap, bevel, capHalf}, {roundCap, miter, capHalf}, {butt, roundJoin, joinWedge}};
    for (const auto& [sx, sy] : {std::pair{1, 1}, {3, 1}, {1, 3}}) {
        for (const Case& each : cases) {
            Job job = Job::onPage().op(Op::SetPageScale, Id::PageScale, real32Xy(float(sx), float(sy)));
            const PrintedPage page = stroked(withPen(job, 40, each.cap, each.join), path);
            int bare = 0;
            for (int y = 0; y < page.height; ++y) {
                for (int x = 0; x < page.width; ++x)
                    bare += each.kept((x + 0.5) / sx, (y + 0.5) / sy) && !page.tagAt(x, y);
            }
            EXPECT_EQ(bare, 0) << sx << " x " << sy << ", cap " << each.cap << ", join " << each.join;
        }
    }
}

TEST(Stroke, RoundJoinRoundsAPathThatNearlyTurnsBack) {
    const PrintedPage page = stroked(withPen(Job::onPage(), 40, butt, roundJoin), {100, 300, 433, 216, 183, 279});
    EXPECT_NE(page.tagAt(447, 212), 0);  // 15 pixels beyond the tip
    EXPECT_EQ(page.tagAt(456, 210), 0);  // 24 pixels beyond it
    // Back by 1.1 degrees under a pen of 81 pixels, whose sides after the tip lie within a pixel of those before it.
    const PrintedPage wide = stroked(withPen(Job::onPage(), 81, butt, roundJoin), {316, 534, 200, 200, 238, 303});
    EXPECT_NE(wide.tagAt(190, 172), 0);  // 30 pixels beyond the tip
    EXPECT_EQ(wide.tagAt(184, 153), 0);  // 50 pixels beyond it
}

// A curve tighter than the pen: the inner halves of its short pieces fan out past its middle, and the discs of its
// joins fill what lies between them, ends or not.
TEST(Stroke, RoundJoinsFillTheInsideOfACurveTighterThanThePen) {
    Coordinates curl;
    for (int step = 0; step <= 12; ++step) {
        const double angle = step * 1.5 * std::numbers::pi / 12;
        curl.insert(curl.end(),
                    {int(std::lround(300 + 20 * std::cos(angle))), int(std::lround(300 - 20 * std::sin(angle)))});
    }
    const PrintedPage page = stroked(withPen(Job::onPage(), 100, butt, roundJoin), curl);
    for (int y = 275; y <= 325; ++y) {
        for (int x = 275; x <= 325; ++x) {
            if (std::hypot(x + 0.5 - 300, y + 0.5 - 300) >= 25) continue;
            EXPECT_NE(page.tagAt(x, y), 0) << x << ", " << y;
        }
    }
}

// Turned by 45 degrees and stretched 8 times along user x, the pen is an ellipse whose long axis runs along the
// diagonal, 80 pixels from its middle, where each device axis sees only 57 pixels of it. An end within the pen's half
// width of the joint, 7 or 8 user units before it, cuts the disc.
TEST(Stroke, RoundJoinOfALongPenStopsAtEveryEndWithinItsReach) {
    const auto device = [](double ux, double uy) {
        const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
        return std::pair{int(300 + 8 * c * ux + s * uy), int(300 - 8 * s * ux + c * uy)};
    };
    for (const int back : {7, 8}) {
        Job job = Job::onPage()
                      .op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(300, 300))
                      .op(Op::SetPageRotation, Id::PageAngle, uint16(45))
                      .op(Op::SetPageScale, Id::PageScale, real32Xy(8, 1));
        const PrintedPage page = stroked(withPen(job, 20, butt, roundJoin), {-back, 0, 0, 0, 0, 30});
        const auto [bx, by] = device(-back / 2.0, 0);
        EXPECT_NE(page.tagAt(bx, by), 0) << back;   // on the body
        const auto [x, y] = device(-back - 1, -1);  // a unit beyond the start
        EXPECT_EQ(page.tagAt(x, y), 0) << back;
    }
}

}  // namespace
}  // namespace vesk::test
