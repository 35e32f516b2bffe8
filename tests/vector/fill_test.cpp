#include "vector/list/display_list.h"
#include "vector/oracle.h"

namespace vesk::test {
namespace {

Job fillPage() { return Job::onPage().noPen(); }

Job& scale(Job& job, float factor) { return job.op(Op::SetPageScale, Id::PageScale, real32Xy(factor, factor)); }

TEST(Fill, RectangleCoversWholePixelsWithItsColourAndTag) {
    const PrintedPage page = print(fillPage().brush(1, 2, 3).rectangle(10, 5, 20, 8));
    EXPECT_EQ(page.paintedBox(), (PixelBox{10, 5, 19, 7}));
    EXPECT_EQ(page.count(0x030201), 30);
    EXPECT_EQ(page.tagAt(10, 5), 194);
}

TEST(Fill, RectangleEdgesInTenthsOfAPixel) {
    const std::pair<Value, PixelBox> cases[] = {
        {box(102, 100, 105, 200), {10, 10, 10, 19}},  // 0.3 wide still shows
        {box(106, 100, 204, 200), {10, 10, 19, 19}},
        {box(100, 106, 206, 208), {10, 10, 20, 19}},  // only the right edge rounds
        {box(100, 100, 100, 200), {0, 0, -1, -1}},
    };
    for (const auto& [tenths, expected] : cases) {
        Job job = fillPage();
        EXPECT_EQ(print(scale(job, 0.1f).op(Op::Rectangle, Id::BoundingBox, tenths)).paintedBox(), expected);
    }
}

// A fill one row high paints the pixels from its rounded left end up to its rounded right end, the ends taken at the
// bottom of the row or, where wider, at its top; where the two round alike it paints nothing. A fifth corner keeps each
// from being taken for a rectangle.
TEST(Fill, RowInTenthsOfAPixel) {
    const std::pair<Coordinates, PixelBox> cases[] = {
        {{106, 51, 112, 51, 114, 61, 110, 61, 106, 61}, {0, 0, -1, -1}},  // 10.6 and 11.38
        {{106, 51, 114, 51, 118, 61, 110, 61, 106, 61}, {11, 5, 11, 5}},  // 10.6 and 11.76
        {{106, 51, 118, 51, 112, 61, 110, 61, 106, 61}, {11, 5, 11, 5}},  // 10.6 and 11.26, but 11.8 at the top
        {{94, 51, 118, 51, 112, 61, 110, 61, 94, 61}, {9, 5, 11, 5}},     // 9.4 and 11.26, but 11.8 at the top
    };
    for (const auto& [tenths, expected] : cases) {
        Job job = fillPage();
        EXPECT_EQ(print(scale(job, 0.1f).polygon(tenths).op(Op::PaintPath)).paintedBox(), expected) << tenths[4];
    }
}

TEST(Fill, TangledPolygonsUnderBothRulesAndEveryClip) {
    std::mt19937 random(1);
    for (const ClipCase& clip : clipCases()) {
        for (int round = 0; round < 6; ++round) {
            const Coordinates points = randomPoints(random, 5 + 3 * round);
            Job job = clip.page;
            job.noPen().op(Op::SetFillMode, Id::FillMode, ubyte(round % 2)).polygon(points).op(Op::PaintPath);
            EXPECT_TRUE(covers(print(job), polygonShape(points, round % 2) & clip.visible))
                << clip.name << " " << round;
        }
    }
}

// Many edges in every row: several join the sweep on each row and most rows reorder thousands of crossings.
TEST(Fill, DenseTangleUnderBothRules) {
    std::mt19937 random(3);
    for (const int count : {60, 200}) {
        const Coordinates points = randomPoints(random, count);
        for (const bool evenOdd : {false, true}) {
            Job job = fillPage();
            job.noPen().op(Op::SetFillMode, Id::FillMode, ubyte(evenOdd)).polygon(points).op(Op::PaintPath);
            EXPECT_TRUE(covers(print(job), polygonShape(points, evenOdd))) << count << " " << evenOdd;
        }
    }
}

// Two edges that cross on the page and reach far to either side of the crossing, with no level between where an edge
// begins or ends: they lie further apart at the ends of the slice than a 16.16 value holds, and still cross where
// they meet.
TEST(Fill, LongEdgesCrossWhereTheyMeet) {
    for (const int reach : {8000, 9000, 12000}) {
        const Coordinates bowtie = {300 - reach, 300 - reach, 300 + reach, 300 + reach,
                                    300 + reach, 300 - reach, 300 - reach, 300 + reach};
        for (const ClipCase& clip : clipCases()) {
            for (const bool evenOdd : {false, true}) {
                Job job = clip.page;
                job.noPen().op(Op::SetFillMode, Id::FillMode, ubyte(evenOdd)).polygon(bowtie).op(Op::PaintPath);
                EXPECT_TRUE(covers(print(job), clip.visible & polygonShape(bowtie, evenOdd)))
                    << reach << " " << clip.name << " " << evenOdd;
            }
        }
        Job job = fillPage();
        job.polygon(bowtie).clipToPath().rectangle(-10, -10, 700, 900);
        EXPECT_TRUE(covers(print(job), polygonShape(bowtie))) << "clip " << reach;
    }
}

// Trapezoids that follow one another in a band, with nothing else written between them, share one command up to its
// largest count: a fill costs its bands five words a trapezoid. The second colour's paint state ends the lists of the
// first.
TEST(Fill, TrapezoidsOfOneColourShareCommandsInEachBand) {
    std::mt19937 random(4);
    const Coordinates points = randomPoints(random, 900);
    Job job = fillPage();
    job.brush(200, 0, 0).polygon(points).op(Op::PaintPath).brush(0, 0, 200).polygon(points).op(Op::PaintPath);
    int fullLists = 0;
    bool checked = false;
    const auto walkLists = [&] {
        for (int band = 0; band < 3; ++band) {
            const BandDisplayList& list = displayLists.bands[band];
            int lists = 0;
            DlCommand previous = 0;
            DlCursor cursor{list.pFirstBlock};
            for (int count = list.commandCount; count > 0; --count) {
                const DlCommand command = cursor.word();
                if (dlOpcode(command) == DL_TRAPEZOIDS) {
                    ++lists;
                    // A list follows another only when that one is full.
                    if (dlOpcode(previous) == DL_TRAPEZOIDS) {
                        EXPECT_EQ(dlCount(previous), kMaxTrapezoidCount) << band;
                    }
                    fullLists += dlCount(command) == kMaxTrapezoidCount;
                }
                cursor.skip(dlFollowingWords(command));
                previous = command;
            }
            EXPECT_EQ(cursor.readBlock->words + cursor.index, list.pWritePos) << band;
            EXPECT_GE(lists, 2) << band;
        }
        checked = true;
    };
    run(job, {.atEndOfInput = walkLists});
    EXPECT_TRUE(checked);
    EXPECT_GT(fullLists, 0);
}

TEST(Fill, PaintsNoPixelTwiceAndLeavesNoCrack) {
    std::mt19937 random(2);
    Job job = fillPage().rop(0x55).op(Op::NewPath);  // inverts
    Shape all = discShape(0, 0, -1);
    for (int i = 0; i < 12; ++i) {
        const int x = int(random() % 300), y = int(random() % 400);
        const Coordinates triangle = {x, y, x + 200, y + 30 + i, x + 50, y + 190};
        job.moveTo(x, y).lineTo(triangle[2], triangle[3]).lineTo(triangle[4], triangle[5]);
        all = all | polygonShape(triangle);
    }
    const PrintedPage page = print(job.op(Op::PaintPath));
    EXPECT_TRUE(covers(page, all));
    EXPECT_EQ(page.count(0), page.paintedCount());
}

// A turned image comes as one fill for each of its samples, whose corners are rounded to whole pixels, so that each
// edge is shared by two fills that cut it at other levels; at two of the turns the page's edge cuts some of them too.
// Each fill inverts the page: a pixel painted twice comes out white again, and one that neither paints stays white.
TEST(Fill, FillsThatShareEdgesMeetWithoutGapOrOverlap) {
    for (const double degrees : {10.0, 30.0, 45.0, 75.0}) {
        constexpr int kSamples = 8;
        const double turn = degrees * M_PI / 180, side = 41.3, left = 100 + kSamples * side * std::sin(turn);
        const auto corner = [&](int i, int j) {
            return std::pair{int(std::lround(left + side * (i * std::cos(turn) - j * std::sin(turn)))),
                             int(std::lround(60 + side * (i * std::sin(turn) + j * std::cos(turn))))};
        };
        Job job = fillPage().rop(0x55);
        for (int i = 0; i < kSamples; ++i) {
            for (int j = 0; j < kSamples; ++j) {
                const auto [x0, y0] = corner(i, j);
                const auto [x1, y1] = corner(i + 1, j);
                const auto [x2, y2] = corner(i + 1, j + 1);
                const auto [x3, y3] = corner(i, j + 1);
                job.op(Op::NewPath).moveTo(x0, y0).lineTo(x1, y1).lineTo(x2, y2).lineTo(x3, y3).op(Op::PaintPath);
            }
        }
        Coordinates outline;
        for (const auto& [x, y] : {corner(0, 0), corner(kSamples, 0), corner(kSamples, kSamples), corner(0, kSamples)})
            outline.insert(outline.end(), {x, y});
        const PrintedPage page = print(job);
        EXPECT_TRUE(covers(page, polygonShape(outline))) << degrees;
        EXPECT_EQ(page.count(0), page.paintedCount()) << degrees;
    }
}

TEST(Fill, PathsFarOffThePageKeepTheirInside) {
    const Coordinates paths[] = {
        {-30000, -20000, 30000, -25000, 200, 32000},    // no edge comes near the page
        {-20000, -19800, 20000, 20200, 30000, -30000},  // leaves and comes back round a corner
        {100, 100, 400, 150, 32000, 32000, -32000, 20000},
        {-32000, 300, 300, 200, 310, -32000, -32000, -32000},  // starts outside
    };
    for (const Coordinates& points : paths) {
        Job open = fillPage();
        EXPECT_TRUE(covers(print(polyline(open, points).op(Op::PaintPath)), polygonShape(points)));
        EXPECT_TRUE(covers(print(fillPage()
                                     .polygon(points)
                                     .op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0))
                                     .rectangle(0, 0, 640, 800)),
                           polygonShape(points)));
    }
    // Clip paths beyond the reach of 16.16 pixels, where no producer means them as "no clip".
    for (const Coordinates& points : std::span(paths).subspan(2)) {
        Coordinates doubled = points;
        for (int& coordinate : doubled) coordinate *= 2;
        Job clipped = fillPage();
        scale(clipped, 2).polygon(points).clipToPath();
        Job job = clipped;
        EXPECT_TRUE(covers(print(job.rectangle(0, 0, 320, 400)), polygonShape(doubled)));
        job = clipped;
        job.rectangle(0, 0, 320, 400).op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)).rectangle(0, 0, 320, 400);
        EXPECT_TRUE(covers(print(job), polygonShape(doubled)));
    }
    const PrintedPage huge = print(fillPage().op(Op::Ellipse, Id::BoundingBox, box(-29750, 100, 30250, 32700)));
    EXPECT_TRUE(covers(
        huge, [](double, double y) { return y - 100.5; }, 2.5));
}

// Shapes all of whose outline lies far beyond the range box, so that the page is inside them.
TEST(Fill, OutlinesThatNeverComeNearThePageSurroundIt) {
    const Coordinates hole = cornersOf(100, 150, 300, 450);
    const auto addHole = [&](Job& job, int scaledBy) {
        job.moveTo(hole[0] / scaledBy, hole[1] / scaledBy);
        for (size_t i = 2; i < hole.size(); i += 2) job.lineTo(hole[i] / scaledBy, hole[i + 1] / scaledBy);
        job.op(Op::CloseSubPath);
    };
    struct Outline {
        const char* name;
        int scaledBy;
        std::function<void(Job&)> add;
    };
    const Outline outlines[] = {
        {"turned square", 1,
         [](Job& job) {
             job.polygon({0, -30000, 30000, 0, 0, 30000, -30000, 0});
         }},
        {"scaled triangle", 2,
         [](Job& job) {
             job.polygon({-30000, 30000, 30000, 30000, 0, -30000});
         }},
        {"ellipse", 1,
         [](Job& job) { job.op(Op::NewPath).op(Op::EllipsePath, Id::BoundingBox, box(-30000, -30000, 30000, 30000)); }},
        {"chord", 1,
         [](Job& job) {
             job.op(Op::NewPath)
                 .op(Op::ChordPath, {{Id::BoundingBox, box(-31000, -31000, 31000, 31000)},
                                     {Id::StartPoint, xy(31000, 31000)},
                                     {Id::EndPoint, xy(-31000, 31000)}});
         }},
    };
    const Shape page = [](double, double) { return 1e9; };
    const Shape inHole = polygonShape(hole);
    const Coordinates kite = {260, 10, 500, 300, 240, 600, 20, 280, 250, 330};
    for (const Outline& outline : outlines) {
        const auto start = [&](Job job, bool withHole) {
            scale(job, float(outline.scaledBy));
            outline.add(job);
            if (withHole) addHole(job, outline.scaledBy);
            return job;
        };
        const auto clipped = [&](Job job, bool exterior) {
            job.op(Op::SetClipMode, Id::ClipMode, ubyte(1)).op(Op::SetClipReplace, Id::ClipRegion, ubyte(exterior));
            return print(scale(job, 1).rectangle(0, 0, 640, 800));
        };
        EXPECT_TRUE(covers(print(start(fillPage(), false).op(Op::PaintPath)), page)) << outline.name;
        EXPECT_TRUE(covers(print(start(Job::onPage().penWidth(40), false).op(Op::PaintPath)), page)) << outline.name;
        EXPECT_TRUE(covers(print(start(fillPage(), true).op(Op::SetFillMode, Id::FillMode, ubyte(1)).op(Op::PaintPath)),
                           outside(inHole)))
            << outline.name;
        EXPECT_TRUE(covers(clipped(start(fillPage(), true), false), outside(inHole))) << outline.name;
        EXPECT_TRUE(covers(clipped(start(fillPage(), true), true), inHole)) << outline.name;
        Job intersected = start(fillPage().polygon(kite).clipToPath(), false);
        intersected.op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0));
        EXPECT_TRUE(covers(print(scale(intersected, 1).rectangle(0, 0, 640, 800)), polygonShape(kite))) << outline.name;
    }
}

TEST(Fill, BannerIsFilledBelowTheUsualRange) {
    const PrintedPage page =
        print(Job::onPage(200, 20000).noPen().polygon({10, 19000, 90, 19000, 50, 19500}).op(Op::PaintPath));
    EXPECT_EQ(page.paintedBox().top, 19000);
    EXPECT_NEAR(page.paintedCount(), 80 * 500 / 2, 300);
}

TEST(Fill, EllipticShapes) {
    const Attr frame = {Id::BoundingBox, box(50, 100, 450, 500)};
    const Shape disc = discShape(250, 300, 200);
    const Attrs eastToNorth = {frame, {Id::StartPoint, xy(900, 300)}, {Id::EndPoint, xy(250, 0)}};
    const Attrs oblique = {frame, {Id::StartPoint, xy(350, 250)}, {Id::EndPoint, xy(200, 400)}};
    const Shape corner =
        discShape(110, 160, 60) | discShape(390, 160, 60) | discShape(110, 440, 60) | discShape(390, 440, 60);
    const std::pair<Job, Shape> cases[] = {
        {fillPage().op(Op::Ellipse, {frame}), disc},
        {fillPage().op(Op::Pie, eastToNorth), disc & polygonShape(cornersOf(250, 0, 600, 300))},
        {fillPage().op(Op::Chord, eastToNorth), disc & polygonShape({150, 0, 550, 400, 550, 0})},
        {fillPage().op(Op::Pie, oblique), disc & outside(polygonShape({250, 300, 1250, -200, 1250, 1300, -250, 1300}))},
        {fillPage().op(Op::Pie, {frame, {Id::StartPoint, xy(260, 290)}, {Id::EndPoint, xy(270, 280)}}), disc},
        {fillPage()
             .op(Op::ArcPath, {eastToNorth[0], eastToNorth[1], eastToNorth[2], {Id::ArcDirection, ubyte(0)}})
             .op(Op::PaintPath),
         disc & outside(polygonShape({150, 0, 550, 400, 550, 0}))},
        {fillPage().op(Op::RoundRectangle, {frame, {Id::EllipseDimension, uint16Xy(120, 120)}}),
         corner | polygonShape(cornersOf(110, 100, 390, 500)) | polygonShape(cornersOf(50, 160, 450, 440))},
        {fillPage().op(Op::RoundRectangle, {frame, {Id::EllipseDimension, uint16Xy(400, 400)}}), disc},
        // Large enough to be built from eighths.
        {fillPage().op(Op::Chord, {{Id::BoundingBox, box(-4000, -4000, 1000, 1000)},
                                   {Id::StartPoint, xy(-1400, 900)},
                                   {Id::EndPoint, xy(900, -1400)}}),
         discShape(-1500, -1500, 2500)},
    };
    for (const auto& [job, shape] : cases) EXPECT_TRUE(covers(print(job), shape, 2.5)) << &job - &cases[0].first;
}

// With an ellipse of no width or height, a rounded rectangle is the box itself, also on a page turned at any angle.
TEST(Fill, SquareCornersTurnWithThePage) {
    const Attr frame = {Id::BoundingBox, box(-50, -150, 150, 50)};
    for (const int angle : {0, 30, 90, 200}) {
        const auto turned = [&] {
            return fillPage()
                .op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(320, 400))
                .op(Op::SetPageRotation, Id::PageAngle, uint16(angle));
        };
        const PrintedPage rectangle = print(turned().op(Op::Rectangle, {frame}));
        EXPECT_NEAR(rectangle.paintedCount(), 200 * 200, 1000) << angle;
        for (const Value& dimension : {uint16Xy(0, 0), uint16Xy(0, 80), uint16Xy(60, 0)}) {
            EXPECT_TRUE(print(turned().op(Op::RoundRectangle, {frame, {Id::EllipseDimension, dimension}})) == rectangle)
                << angle;
        }
    }
}

TEST(Fill, PiesWithoutAreaAreLinesTowardsTheirRays) {
    const auto outline = [](const Value& frame, const Value& start, const Value& end) {
        return print(Job::onPage().penWidth(0).op(
                         Op::Pie, {{Id::BoundingBox, frame}, {Id::StartPoint, start}, {Id::EndPoint, end}}))
            .paintedBox();
    };
    EXPECT_EQ(outline(box(100, 50, 300, 50), xy(250, 0), xy(120, 10)), (PixelBox{100, 50, 300, 50}));
    EXPECT_EQ(outline(box(100, 50, 300, 50), xy(250, 0), xy(280, 10)), (PixelBox{200, 50, 300, 50}));
    EXPECT_EQ(outline(box(50, 100, 50, 300), xy(50, 0), xy(0, 200)), (PixelBox{50, 100, 50, 200}));
}

TEST(Fill, EveryFormOfPointDataGivesTheSamePath) {
    const auto paintOf = [](Job job) { return print(job.op(Op::PaintPath)); };
    const auto withData = [](Op opcode, int type, int count, const Bytes& data) {
        return fillPage()
            .moveTo(100, 100)
            .op(opcode, {{Id::NumberOfPoints, ubyte(count)}, {Id::PointType, ubyte(type)}})
            .data(data);
    };
    const PrintedPage triangle = paintOf(fillPage().moveTo(100, 100).lineTo(200, 120).lineTo(130, 220));
    ASSERT_GT(triangle.paintedCount(), 5000);
    EXPECT_EQ(paintOf(withData(Op::LinePath, 0, 2, {200, 120, 130, 220})), triangle);
    EXPECT_EQ(paintOf(withData(Op::LineRelPath, 1, 2, {100, 20, uint8_t(-70), 100})), triangle);
    EXPECT_EQ(paintOf(withData(Op::LineRelPath, 3, 2, littleEndian<int16_t, int>({100, 20, -70, 100}))), triangle);
    Job highFirst = fillPage()
                        .op(Op::CloseDataSource)
                        .op(Op::OpenDataSource, {{Id::SourceType, ubyte(0)}, {Id::DataOrg, ubyte(0)}});
    highFirst.moveTo(90, 90).op(Op::SetCursorRel, Id::Point, xy(10, 10));
    EXPECT_EQ(paintOf(highFirst.op(Op::LinePath, {{Id::NumberOfPoints, ubyte(2)}, {Id::PointType, ubyte(2)}})
                          .data({0, 200, 0, 120, 0, 130, 0, 220})),
              triangle);

    const PrintedPage curves =
        paintOf(withData(Op::BezierPath, 0, 6, {200, 100, 220, 150, 200, 200, 150, 250, 100, 200, 110, 190}));
    ASSERT_GT(curves.paintedCount(), 5000);
    Job relative = withData(Op::BezierRelPath, 1, 3, {100, 0, 120, 50, 100, 100});
    relative.op(Op::BezierRelPath,
                {{Id::ControlPoint1, xy(-50, 50)}, {Id::ControlPoint2, xy(-100, 0)}, {Id::EndPoint, xy(-90, -10)}});
    EXPECT_EQ(paintOf(relative), curves);
}

// Units fine enough put the middle of the page beyond the signed 16-bit range of a coordinate. Lines drawn relative to
// a cursor there stay beside it.
TEST(Fill, RelativeLinesFromACursorBeyondSixteenBitsStayBesideIt) {
    const auto square = [](Op opcode, const std::vector<Value>& ends) {
        Job job = Job::onPage().op(Op::SetPageScale, Id::PageScale, real32Xy(0.01f, 0.01f)).noPen();
        job.op(Op::SetCursor, Id::Point, uint16Xy(40000, 10000));
        for (const Value& end : ends) job.op(opcode, Id::EndPoint, end);
        return print(job.op(Op::PaintPath));
    };
    const PrintedPage drawn =
        square(Op::LinePath, {uint16Xy(45000, 10000), uint16Xy(45000, 15000), uint16Xy(40000, 15000)});
    EXPECT_EQ(drawn.paintedBox(), (PixelBox{400, 100, 449, 149}));
    EXPECT_EQ(square(Op::LineRelPath, {xy(5000, 0), xy(0, 5000), xy(-5000, 0)}), drawn);
}

Bytes scanLine(int x, int y, const Bytes& pairs) {
    return littleEndian<int16_t, int>({x, y, int(pairs.size() / 2)}) + Bytes{0} + pairs;
}

TEST(ScanLines, RunsIncludeBothEndsAndFollowTheCtm) {
    const auto runs = [](Job job) {
        return print(
            job.op(Op::BeginScan).op(Op::ScanLineRel).data(Bytes{3} + scanLine(20, 30, {0, 10, 5, 2})).op(Op::EndScan));
    };
    const PrintedPage level = runs(Job::onPage());
    EXPECT_EQ(level.paintedBox(), (PixelBox{20, 30, 37, 30}));
    EXPECT_EQ(level.paintedCount(), 11 + 3);
    // A quarter turn made in two steps leaves a trace of the first in the matrix, which may round the run's width
    // into the column beside it.
    for (const std::vector<int>& angles : {std::vector{90}, {10, 80}, {89, 1}}) {
        Job turned = Job::onPage().op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(0, 300));
        for (const int angle : angles) turned.op(Op::SetPageRotation, Id::PageAngle, uint16(angle));
        const PixelBox box = runs(turned).paintedBox();
        EXPECT_EQ(box.top, 263) << angles[0];
        EXPECT_EQ(box.bottom, 280) << angles[0];
        EXPECT_GE(box.left, angles.size() == 1 ? 30 : 29) << angles[0];
        EXPECT_EQ(box.right, 30) << angles[0];
    }
    EXPECT_EQ(runs(Job::onPage().noBrush()).paintedCount(), 0);
}

TEST(ScanLines, ObeyEveryClip) {
    for (const ClipCase& clip : clipCases()) {
        Bytes lines = {3};
        for (int y = 50; y < 550; ++y) lines = std::move(lines) + scanLine(40, y, {0, 200, 0, 240});
        Job job = clip.page;
        job.op(Op::BeginScan).op(Op::ScanLineRel, Id::NumberOfScanLines, uint16(500)).data(lines).op(Op::EndScan);
        EXPECT_TRUE(covers(print(job), polygonShape(cornersOf(40, 50, 481, 550)) & clip.visible)) << clip.name;
    }
}

// Runs of a line that starts more than 32768 pixels left of the page, in units as coarse as 300 dpi or coarser, reach
// into the page where they should.
TEST(ScanLines, RunsFromFarLeftOfThePage) {
    const auto wordLine = [](int x, int y, const std::vector<int>& pairs) {
        return littleEndian<int16_t, int>({x, y, int(pairs.size() / 2)}) + Bytes{2} +
               littleEndian<uint16_t, int>(pairs);
    };
    constexpr int start = -20000;  // units
    for (const int s : {2, 10, 100}) {
        const int reach = (400 - start * s) / s;  // to 400 pixels
        const int gap = 50 / s + 1;
        Bytes lines = {3};
        for (int y = 50; y < 550; ++y) lines = std::move(lines) + wordLine(start, y, {0, reach, gap, 60000});
        const int second = (start + reach + gap) * s;
        const Shape runs = polygonShape(cornersOf(start * s, 50, (start + reach) * s + 1, 550)) |
                           polygonShape(cornersOf(second, 50, 1000000, 550));
        for (const ClipCase& clip : clipCases()) {
            Job job = clip.page;
            job.op(Op::SetPageScale, Id::PageScale, real32Xy(float(s), 1));
            job.op(Op::BeginScan).op(Op::ScanLineRel, Id::NumberOfScanLines, uint16(500)).data(lines).op(Op::EndScan);
            EXPECT_TRUE(covers(print(job), runs & clip.visible)) << clip.name << " " << s;
        }
    }
}

// A run that reaches beyond the coordinate range ends at the clip or the page as a shorter one that reaches past them.
TEST(ScanLines, ARunBeyondTheRangeEndsWhereAShorterOneDoes) {
    const auto wordLine = [](int x, int length) {
        return littleEndian<int16_t, int>({x, 100, 1}) + Bytes{2} + littleEndian<uint16_t, int>({0, length});
    };
    for (const bool clipped : {false, true}) {
        for (const int start : {0, 100}) {
            const auto run = [&](int length) {
                Job job = Job::onPage();
                if (clipped) job.clipRectangle(50, 0, 300, 700);
                return print(
                    job.op(Op::BeginScan).op(Op::ScanLineRel).data(Bytes{3} + wordLine(start, length)).op(Op::EndScan));
            };
            EXPECT_EQ(run(60000), run(3000)) << clipped << " " << start;
            EXPECT_EQ(run(65535), run(3000)) << clipped << " " << start;
        }
    }
}

TEST(ScanLines, BlockLeftOpenOnANewPageKeepsTheBrushAndClipOfItsStart) {
    Bytes lines = {3};
    for (int y = 50; y < 550; ++y) lines = std::move(lines) + scanLine(40, y, {0, 200, 0, 240});
    const auto scanned = [&](Job job) {
        return job.op(Op::ScanLineRel, Id::NumberOfScanLines, uint16(500)).data(lines).op(Op::EndScan);
    };
    for (const ClipCase& clip : clipCases()) {
        Job started = clip.page;
        started.brush(9, 99, 199).op(Op::BeginScan);
        Job later = started;
        later.op(Op::ScanLineRel).data(Bytes{3} + scanLine(400, 20, {0, 50})).endPage().beginPage();
        EXPECT_EQ(print(scanned(later)), print(scanned(started))) << clip.name;
    }
}

}  // namespace
}  // namespace vesk::test
