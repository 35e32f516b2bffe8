#include "support/font_builder.h"
#include "vector/clip/clip_region.h"
#include "vector/oracle.h"
#include "vector/path/path_block.h"

namespace vesk::test {
namespace {

Job& flood(Job& job) { return job.noPen().rectangle(-10, -10, 700, 900); }

Job& intersect(Job& job, const Coordinates& points) {
    return job.polygon(points).op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0));
}

// The outside of a path narrows the clip as the inside does, and the outside of no path leaves it as it was.
Job& intersectOutside(Job& job, const Coordinates& points) {
    job.op(Op::SetClipMode, Id::ClipMode, ubyte(1)).op(Op::NewPath);
    if (!points.empty()) job.polygon(points);
    return job.op(Op::SetClipIntersect, Id::ClipRegion, ubyte(1));
}

TEST(Clip, IntersectsEveryClipWithRectanglesAndPaths) {
    const Coordinates paths[] = {cornersOf(60, 40, 330, 560), {10, 200, 480, 30, 430, 590, 200, 380}};
    const Coordinates again = {250, 0, 520, 560, 0, 520};
    for (const ClipCase& clip : clipCases()) {
        for (const Coordinates& path : paths) {
            Job job = clip.page;
            EXPECT_TRUE(covers(print(flood(intersect(job, path))), clip.visible & polygonShape(path))) << clip.name;
            job = clip.page;
            EXPECT_TRUE(covers(print(flood(intersect(intersect(job, path), again))),
                               clip.visible & polygonShape(path) & polygonShape(again)))
                << clip.name;
            job = clip.page;
            EXPECT_TRUE(covers(print(flood(intersectOutside(job, path))), clip.visible & outside(polygonShape(path))))
                << clip.name;
        }
        Job job = clip.page;
        EXPECT_TRUE(covers(print(flood(intersectOutside(job, {}))), clip.visible)) << clip.name;
    }
}

// Spans within a region row that holds one box pass whole, as under a producer's clip to the page; a second box beside
// it makes every row a walk through both.
TEST(Clip, SpansInARegionOfOneBoxAsInTheWalkOfTheRegion) {
    std::mt19937 random(7);
    Job oneBox = Job::onPage().moveTo(40, 30).lineTo(300, 30).lineTo(300, 590).lineTo(40, 590);  // left open
    Job twoBoxes = oneBox;
    // A speck in the last band widens the clip's bounds beyond the box of the rows above it.
    oneBox.moveTo(510, 595).lineTo(540, 595).lineTo(540, 600).lineTo(510, 600).clipToPath();
    twoBoxes.moveTo(510, 30).lineTo(540, 30).lineTo(540, 600).lineTo(510, 600).clipToPath();
    for (int round = 0; round < 4; ++round) {
        Coordinates points = randomPoints(random, 60 + 300 * round);
        for (size_t i = 0; i < points.size(); i += 2) points[i] = points[i] * 500 / 700;  // clear of the second box
        const auto filled = [&](Job job) {
            return print(
                job.noPen().op(Op::SetFillMode, Id::FillMode, ubyte(round % 2)).polygon(points).op(Op::PaintPath));
        };
        const PrintedPage page = filled(oneBox);
        EXPECT_GT(page.paintedCount(), 10000);
        EXPECT_EQ(page, filled(twoBoxes)) << round;
    }
}

// A fill that the clip holds whole skips the cut. It must paint as it does with a speck beyond the clip, which sends
// all of its pieces through the cut. Some tangles reach into the clip's edge columns, as does the thin strip.
TEST(Clip, FillsThatTheClipHoldsPaintAsThoseItCuts) {
    std::mt19937 random(5);
    constexpr int kEighths = 8;  // units of the fills
    const int left = 100 * kEighths, top = 120 * kEighths, right = 400 * kEighths, bottom = 500 * kEighths;
    const auto tangle = [&](int margin) {
        Coordinates points;
        for (int i = 0; i < 300; ++i) {
            points.push_back(left + margin + int(random() % unsigned(right - left - 2 * margin)));
            points.push_back(top + margin + int(random() % unsigned(bottom - top - 2 * margin)));
            if (i % 50 == 0) points.insert(points.end(), {points[points.size() - 2], top + margin});  // upright
        }
        return points;
    };
    // Its left side lies an eighth and a quarter of a pixel into the clip, within the region's first row.
    const Coordinates edgeStrip = {left + 1, top + 100, left + 5, top + 100, left + 6, top + 800, left + 2, top + 800};
    const std::vector<Coordinates> fills[] = {{tangle(1)}, {tangle(6)}, {tangle(20)}, {tangle(20), edgeStrip}};
    const Coordinates speck = {right + 200, 2000, right + 280, 2000, right + 240, 2080};
    const std::pair<const char*, Job> clips[] = {
        {"rectangle", Job::onPage().clipRectangle(100, 120, 400, 500)},
        {"region of one box",
         Job::onPage().moveTo(100, 120).lineTo(400, 120).lineTo(400, 500).lineTo(100, 500).clipToPath()}};
    for (const auto& [name, clip] : clips) {
        for (size_t round = 0; round < std::size(fills); ++round) {
            const auto filled = [&](bool withSpeck) {
                Job job = clip;
                job.noPen().op(Op::SetPageScale, Id::PageScale, real32Xy(1.0f / kEighths, 1.0f / kEighths));
                job.op(Op::SetFillMode, Id::FillMode, ubyte(round % 2)).op(Op::NewPath);
                for (const Coordinates& outline : fills[round]) job.polygon(outline, false);
                if (withSpeck) job.polygon(speck, false);
                return print(job.op(Op::PaintPath));
            };
            const PrintedPage held = filled(false);
            EXPECT_GT(held.paintedCount(), 20000) << name << round;
            EXPECT_EQ(held, filled(true)) << name << round;
        }
    }
}

// Pieces that lie within the pixel column where a region's box begins or ends meet the box there, and a region that
// holds them hides none of their pixels. The box begins an eighth into a pixel and ends seven eighths into one, and
// each piece paints one column.
TEST(Clip, PiecesInTheEdgeColumnsOfARegionPaintAsUnclipped) {
    constexpr int kEighths = 8;  // units of the job
    const int left = 100 * kEighths + 1, right = 400 * kEighths + 7, top = 120 * kEighths, bottom = 500 * kEighths;
    // Five eighths wide at the top and upright on the left, painted in the column of its left side.
    const auto slanted = [](int from) { return Coordinates{from, 1200, from + 5, 1200, from, 1900}; };
    // The speck beyond the box sends every piece through the cut.
    const Coordinates speck = {3400, 2000, 3480, 2000, 3440, 2080};
    const auto painted = [&](bool clipped, bool withSpeck, const std::function<void(Job&)>& draw) {
        Job job = Job::onPage();
        job.op(Op::SetPageScale, Id::PageScale, real32Xy(1.0f / kEighths, 1.0f / kEighths));
        if (clipped) {
            job.moveTo(left, top).lineTo(right, top).lineTo(right, bottom).lineTo(left, bottom);
            if (withSpeck) job.polygon(speck, false);
            job.clipToPath();
        }
        draw(job.noPen());
        return print(job);
    };
    const std::pair<const char*, std::function<void(Job&)>> pieces[] = {
        {"slanted, first column", [&](Job& job) { job.polygon(slanted(left + 1)).op(Op::PaintPath); }},
        {"slanted, last column", [&](Job& job) { job.polygon(slanted(right - 6)).op(Op::PaintPath); }},
        {"upright, last column", [&](Job& job) { job.rectangle(right - 5, 1300, right - 1, 1700); }},
    };
    for (const auto& [name, draw] : pieces) {
        const PrintedPage alone = painted(false, false, draw);
        EXPECT_GT(alone.paintedCount(), 20) << name;
        for (const bool withSpeck : {false, true}) EXPECT_EQ(painted(true, withSpeck, draw), alone) << name;
    }
}

// A span that comes in the row where the last one under the previous clip lay keeps to the box of the clip now in
// force.
TEST(Clip, SpansUnderANewClipOfOneBoxKeepToItsBox) {
    std::mt19937 random(11);
    Coordinates tangle;  // slanted spans within a few rows
    for (int i = 0; i < 40; ++i) tangle.insert(tangle.end(), {int(random() % 460) + 20, 300 + int(random() % 6)});
    const auto openBox = [](Job& job, int left, int right) {
        job.op(Op::NewPath).moveTo(left, 30).lineTo(right, 30).lineTo(right, 590).lineTo(left, 590).clipToPath();
    };
    Job job = Job::onPage().noPen().brush(255, 0, 0);
    openBox(job, 10, 490);
    job.polygon(tangle).op(Op::PaintPath).brush(0, 0, 255);
    openBox(job, 150, 300);
    const PrintedPage page = print(job.polygon(tangle).op(Op::PaintPath));
    int blue = 0;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (page.at(x, y) != 0xFF0000) continue;
            ++blue;
            EXPECT_TRUE(x >= 149 && x <= 300) << x << ", " << y;
        }
    }
    EXPECT_GT(blue, 300);
}

TEST(Clip, EmptyAndDegenerateClips) {
    const int wholePage = (640 - 95) * (800 - 190);
    const std::pair<Job, int> cases[] = {
        {Job::onPage().clipToPath(), 0},
        {Job::onPage().moveTo(50, 50).clipToPath(), 0},
        {Job::onPage()
             .clipRectangle(0, 0, 50, 50)
             .polygon(cornersOf(60, 60, 90, 90))
             .op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)),
         0},
        {Job::onPage().polygon({0, -50, 90, -40, 50, -10}).clipToPath(), 0},
        {Job::onPage().moveTo(10, 50).lineTo(300, 50).clipToPath(true), wholePage},
        {Job::onPage().clipRectangle(0, 2000, 50, 2100, true), wholePage},
        {Job::onPage().clipRectangle(0, 0, 50, 50).op(Op::SetClipToPage), wholePage},
        // Far from the page on all sides: the whole page when it encloses it, and nothing when it does not.
        {Job::onPage().polygon({-20000, -20000, 20000, -20000, 20000, 20000, -20000, 20000}).clipToPath(), wholePage},
        {Job::onPage().polygon({-20000, -20000, 20000, -20000, 20000, 20000, 19000, -19000}).clipToPath(), 0},
    };
    for (auto [job, painted] : cases) EXPECT_EQ(print(flood(job)).paintedCount(), painted);
}

TEST(Clip, FarPathThatHalvesThePageKeepsItsOwnOutline) {
    const Coordinates triangle = {-20000, -20000, 20000, -20000, 20000, 20000};
    for (const bool evenOdd : {false, true}) {
        Job job = Job::onPage().op(Op::SetClipMode, Id::ClipMode, ubyte(evenOdd));
        EXPECT_TRUE(covers(print(flood(job.polygon(triangle).clipToPath())), polygonShape(triangle))) << evenOdd;
    }
}

TEST(Clip, RectangleThatOnlyTouchesTheClipPaintsNothing) {
    EXPECT_EQ(print(Job::onPage().noPen().clipRectangle(0, 0, 100, 100).rectangle(100, 10, 200, 50)).paintedCount(), 0);
}

TEST(Clip, ComesBackWithPopGSAndCanBecomeThePath) {
    const Coordinates outer = {20, 20, 400, 60, 200, 500};
    Job job = Job::onPage().noPen().polygon(outer).clipToPath().op(Op::PushGS);
    job.polygon({0, 0, 500, 0, 0, 300})
        .op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0))
        .rectangle(0, 0, 1, 1)
        .op(Op::PopGS);
    Job asPath = job;
    EXPECT_TRUE(covers(print(flood(job)), polygonShape(outer)));
    asPath.op(Op::SetPathToClip).op(Op::PushGS).lineTo(500, 500).op(Op::PopGS).op(Op::PaintPath);
    EXPECT_TRUE(covers(print(asPath), polygonShape(outer)));
}

// A level that cuts the clip needs the region of the clip it cuts, and leaves it to the level below, which would
// otherwise build it again for every cut.
TEST(Clip, ALevelLeavesTheRegionThatItsCutBuiltToTheLevelBelow) {
    const Coordinates outer = {20, 20, 400, 60, 200, 500};
    Job job = Job::onPage().noPen().polygon(outer).clipToPath();
    for (int cut = 0; cut < 3; ++cut) {
        job.op(Op::PushGS).polygon({0, 10 * cut, 500, 0, 0, 300});
        job.op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)).rectangle(0, 0, 300, 300).op(Op::PopGS);
    }
    uint64_t serial = 0;
    run(job, {.atEndOfInput = [&] { serial = pathBlock.clipRegion ? pathBlock.clipRegion->serial : 0; }});
    EXPECT_NE(serial, 0u);
    EXPECT_TRUE(covers(print(flood(job)), polygonShape(outer)));
}

// The clip made again from its own path, with the same rule, is the same clip, and keeps the region it had.
TEST(Clip, MadeAgainFromItsOwnPathKeepsItsRegion) {
    const Coordinates outer = {20, 20, 400, 60, 200, 500};
    Job job = Job::onPage().noPen().polygon(outer).clipToPath().rectangle(100, 100, 110, 110);
    job.op(Op::SetPathToClip).clipToPath();
    bool kept = false;
    run(job, {.atEndOfInput = [&] { kept = bool(pathBlock.clipRegion); }});
    EXPECT_TRUE(kept);
    EXPECT_TRUE(covers(print(flood(job)), polygonShape(outer)));
}

TEST(Clip, RegionPaintsEachGlyphPixelOnceEvenAtABandEdge) {
    for (const int width : {1, 12}) {
        for (const int top : {241, 248, 255, 256}) {
            Job job =
                Job::onPage().raw(download("F", bitmapHeader(600), {{'A', block(width, 16).data()}})).raw(setFont("F"));
            job.polygon({0, 0, 500, 0, 500, 600, 0, 600, 0, 0}).clipToPath().rop(0x55).moveTo(50, top);  // inverts
            EXPECT_EQ(print(job.raw(show("A"))).count(0), width * 16) << width << " " << top;
        }
    }
}

TEST(Clip, MoreRectanglesThanIdsCanName) {
    Job job = Job::onPage().noBrush().penWidth(40);
    for (int i = 0; i < 4200; ++i) {
        const int x = 4 * (i % 100), y = 4 * (i / 100);
        job.clipRectangle(x, y, x + 2, y + 2).moveTo(x - 30, y - 20).lineTo(x + 30, y + 20).op(Op::PaintPath);
    }
    const PrintedPage page = print(job);
    EXPECT_EQ(page.paintedCount(), 4200 * 4);
    EXPECT_EQ(page.paintedBox(), (PixelBox{0, 0, 397, 165}));
}

TEST(Clip, SecondSignedOriginWidensThePrintableAreaOfTheRealPage) {
    RunOptions options;
    options.record.widenPrintable = 1;
    const auto rightEdge = [&](int origins) {
        Job job = Job::onPage();
        while (origins-- > 0) job.op(Op::SetPageOrigin, Id::PageOrigin, xy(95, 95));
        job.op(Op::SetClipToPage).noPen().rectangle(-3000, -3000, 3000, 3000);  // past every shift of the origin
        return run(job.end(), options).pages.at(0).paintedBox().right;
    };
    options.record.pageMargins.right = 300;
    EXPECT_EQ(rightEdge(1), 640 - 300 - 95 - 1);
    EXPECT_EQ(rightEdge(2), 640 - 190 - 1);
    // Fed long edge first, the page is 800 wide, and its top margin becomes the right one, 205 after the render entry
    // and 300 with the border.
    options.record.pageMargins = {};
    options.record.pageMargins.top = 300;
    options.record.driverData.turnedFeed = 1;
    EXPECT_EQ(rightEdge(1), 800 - 300 - 95 - 1);
    EXPECT_EQ(rightEdge(2), 800 - 190 - 1);
}

// Only the clip grows: the hole of an exterior clip rectangle stays as drawn, and so does the rectangle as a path.
TEST(Clip, SecondSignedOriginWidensAClipRectangleIntoTheMargins) {
    RunOptions options;
    options.record.widenPrintable = 1;
    options.record.pageMargins = {.left = 145, .top = 155, .right = 300};  // the render entry takes 95 off left and top
    const auto painted = [&](int origins, const std::function<void(Job&)>& draw) {
        Job job = Job::onPage();
        while (origins-- > 0) job.op(Op::SetPageOrigin, Id::PageOrigin, xy(95, 95));
        draw(job);
        return run(job.end(), options).pages.at(0);
    };
    const auto clipped = [](Job& job) { flood(job.clipRectangle(100, 100, 200, 200)); };
    EXPECT_EQ(painted(1, clipped).paintedBox(), (PixelBox{100, 100, 199, 199}));
    EXPECT_EQ(painted(2, clipped).paintedBox(), (PixelBox{50, 40, 640 - 190 - 1, 199}));

    const auto holed = [](Job& job) {
        job.op(Op::SetClipMode, Id::ClipMode, ubyte(1)).clipRectangle(200, 200, 300, 300, true);
        job.noPen().rectangle(150, 150, 350, 350);
    };
    EXPECT_EQ(painted(2, holed).paintedCount(), 200 * 200 - 100 * 100);
    const auto pathOfClip = [](Job& job) {
        job.clipRectangle(100, 100, 200, 200).op(Op::SetPathToClip).noPen().op(Op::PaintPath);
    };
    EXPECT_EQ(painted(2, pathOfClip).paintedBox(), (PixelBox{100, 100, 199, 199}));
}

}  // namespace
}  // namespace vesk::test
