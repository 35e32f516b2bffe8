#include "vector/path/path.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/run_job.h"
#include "vector/path/path_block.h"

namespace vesk::test {
namespace {

using Points = std::vector<float>;

Points xsOf(const Path& path) {
    Points xs;
    for (const PathPoint& point : path.points()) xs.push_back(point.at.x);
    return xs;
}

Path pathThrough(const Points& xs) {
    Path path;
    for (const float x : xs) EXPECT_TRUE(vector_PathAddPoint(path, {x, 1}, PointKind::lineTo));
    return path;
}

// A saved graphics state holds a copy of the path while the live one grows: the copy must keep its own points, and the
// live one must not copy them all for each point it adds.
TEST(Path, CopiesShareTheirPointsAndEachKeepsItsOwn) {
    Path live = pathThrough({1, 2, 3});
    {
        const Path saved = live;
        ASSERT_TRUE(vector_PathAddPoint(live, {4, 1}, PointKind::lineTo));
        EXPECT_EQ(live.chunk, saved.chunk);
        Path other = saved;
        ASSERT_TRUE(vector_PathAddPoint(other, {5, 1}, PointKind::lineTo));
        EXPECT_EQ(xsOf(saved), (Points{1, 2, 3}));
        EXPECT_EQ(xsOf(live), (Points{1, 2, 3, 4}));
        EXPECT_EQ(xsOf(other), (Points{1, 2, 3, 5}));
        live = saved;
    }
    // The copy that appended is gone: its point gives way, in place.
    const PathChunk* chunk = live.chunk.get();
    ASSERT_TRUE(vector_PathAddPoint(live, {9, 1}, PointKind::lineTo));
    EXPECT_EQ(live.chunk.get(), chunk);
    EXPECT_EQ(xsOf(live), (Points{1, 2, 3, 9}));

    // A move-to that replaces the one before it leaves a copy's move-to alone.
    ASSERT_TRUE(vector_PathAddPoint(live, {10, 1}, PointKind::moveTo));
    const Path saved = live;
    ASSERT_TRUE(vector_PathAddPoint(live, {11, 1}, PointKind::moveTo));
    EXPECT_EQ(xsOf(saved), (Points{1, 2, 3, 9, 10}));
    EXPECT_EQ(xsOf(live), (Points{1, 2, 3, 9, 11}));
    EXPECT_EQ(live.subpathStart, 4u);
}

// Rounds of a level that adds a point and is popped, under levels that hold the path too, or with the clip's own path
// as the path: each round appends in place, so that the path that is live at the end still shares its points with
// every holder.
TEST(Path, RoundsOfLevelsAndOfTheClipsOwnPathAppendInPlace) {
    const auto holders = [](const Job& job) {
        size_t count = 0;
        run(job, {.atEndOfInput = [&] { count = pathBlock.currentPath.chunk.holders(); }});
        return count;
    };
    Job levels = Job::onPage().moveTo(10, 10).lineTo(50, 10).lineTo(50, 60).op(Op::PushGS);
    for (int round = 0; round < 3; ++round) levels.op(Op::PushGS).lineTo(20 + round, 90).op(Op::PopGS);
    EXPECT_EQ(holders(levels.op(Op::PushGS).lineTo(40, 90)), 3u);

    Job clip = Job::onPage().polygon({10, 10, 300, 20, 100, 300}).clipToPath().op(Op::PushGS);
    for (int round = 0; round < 3; ++round) clip.op(Op::SetPathToClip).lineTo(20 + round, 90).op(Op::NewPath);
    EXPECT_EQ(holders(clip.op(Op::SetPathToClip).lineTo(40, 90)), 3u);
}

// A saved level, or the clip, holds the first points of a path while the live path appends many to them in place and
// then lets them go: what the job then has in use is what it would have had without the sharing.
TEST(Path, PointsThatTheLivePathLetsGoOfAreNotKeptByItsCopies) {
    const auto used = [](const std::function<void(Job&)>& start) {
        Job job = Job::onPage().op(Op::NewPath).clipRectangle(0, 0, 600, 700);
        start(job);
        for (int i = 0; i < 100000; ++i) job.lineTo(10 + i % 500, 10 + i % 700);
        job.op(Op::NewPath).rectangle(1, 1, 3, 3);
        int64_t atEnd = 0;
        run(job.end(), {.atEndPage = [&] { atEnd = memBudget.used; }});
        return atEnd;
    };
    const int64_t unshared = used([](Job& job) { job.moveTo(10, 10); });
    EXPECT_LT(used([](Job& job) { job.moveTo(10, 10).op(Op::PushGS); }) - unshared, 4096);
    EXPECT_LT(used([](Job& job) { job.op(Op::SetPathToClip); }) - unshared, 4096);
    EXPECT_LT(used([](Job& job) { job.op(Op::PushGS).op(Op::SetPathToClip).op(Op::PushGS); }) - unshared, 4096);
}

// What a level adds to the path or makes of the clip is gone with the level.
TEST(Path, SavedLevelsKeepThePathAndClipTheyHeld) {
    const auto rounds = [](Job job, int count) {
        for (int i = 0; i < count; ++i) job.op(Op::PushGS).lineTo(300 - i, 20 + i).op(Op::PopGS);
        return job;
    };
    const Job path = Job::onPage().noPen().brush(0, 0, 0).moveTo(20, 20).lineTo(200, 30).lineTo(120, 250);
    EXPECT_EQ(print(rounds(path, 40).lineTo(40, 200).op(Op::PaintPath)),
              print(Job(path).lineTo(40, 200).op(Op::PaintPath)));

    // Under a level the clip's own points grow into a larger clip; the saved clip and its region come back.
    const Job triangle = Job::onPage().noPen().brush(0, 0, 0).polygon({20, 20, 300, 40, 60, 280}).clipToPath();
    const auto flood = [](Job job) { return print(job.rectangle(0, 0, 400, 400)); };
    Job grown = triangle;
    grown.op(Op::PushGS).op(Op::SetPathToClip).lineTo(390, 390).lineTo(10, 300).clipToPath();
    grown.rectangle(100, 100, 110, 110).op(Op::PopGS).op(Op::NewPath);
    EXPECT_EQ(flood(grown), flood(triangle));
}

}  // namespace
}  // namespace vesk::test
