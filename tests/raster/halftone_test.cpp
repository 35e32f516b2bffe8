/*
 * Checks the threshold matrices used for halftoning and the cache of halftone states built from
 * them. The matrix tests read the built-in screens directly or send a job that downloads a matrix,
 * and then look at the set that the colour state refers to while the page is open. The state tests
 * run no job: their fixture initialises the halftone module itself, selects states by colour,
 * state word, object class and matrix set, and frees them afterwards. An empty set handle stands
 * for the built-in matrices throughout.
 */
#include "raster/color/halftone.h"

#include <gtest/gtest.h>

#include <numeric>

#include "raster/lifecycle.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

// Gives just the attributes that announce a matrix. The thresholds follow as a separate data step,
// which the caller adds to the job.
Attrs download(int width, int height, const Attrs& more = {}) {
    Attrs attributes{{Id::DitherMatrixDataType, ubyte(0)},
                     {Id::DitherMatrixDepth, ubyte(2)},
                     {Id::DitherMatrixSize, uint16Xy(width, height)}};
    attributes.insert(attributes.end(), more.begin(), more.end());
    return attributes;
}

// Copies the thresholds row by row without padding, so the result stays valid after the set is
// released.
Bytes thresholdsOf(const PlaneScreen& screen) {
    return {screen.thresholds, screen.thresholds + screen.width * screen.height};
}

void inspect(Job job, const std::function<void()>& look) {
    const JobResult result = run(job.end(), {.atEndPage = look});
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.pages.size(), 1u);
}

TEST(BuiltInScreens, HoldEveryLevelAndTheHighOnesMostOften) {
    for (const PlaneScreen& screen : ht_MatrixSet({}).screens) {
        // Threshold 0 must not occur, while 1 to 255 must each occur at least once. max_element
        // returns the first of equal maxima, so 255 has to be strictly more frequent than the
        // rest. The last check wants more than 60 percent of the cells at 128 or above.
        std::array<int, 256> uses{};
        for (const uint8_t threshold : thresholdsOf(screen)) ++uses[threshold];
        EXPECT_EQ(uses[0], 0);
        EXPECT_GT(*std::min_element(uses.begin() + 1, uses.end()), 0);
        EXPECT_EQ(std::ranges::max_element(uses) - uses.begin(), 255);
        EXPECT_GT(std::accumulate(uses.begin() + 128, uses.end(), 0), screen.width * screen.height * 6 / 10);
    }
    // This screen is 128 cells wide, so index 128 + 15 is column 15 of the second row. The two
    // fixed values notice a changed or transposed table that still passes the statistics above.
    const PlaneScreen& yellow = ht_MatrixSet({}).screens[2];
    EXPECT_EQ(yellow.thresholds[2], 210);
    EXPECT_EQ(yellow.thresholds[128 + 15], 233);
}

TEST(BuiltInScreens, ClusterTheirInk) {
    for (const PlaneScreen& screen : ht_MatrixSet({}).screens) {
        const auto inked = [&](int x, int y) {
            // The coordinates wrap, because a screen is repeated over the page and a cluster may
            // continue across its edge.
            return screen.thresholds[y % screen.height * screen.width + x % screen.width] <= 110;
        };
        int ink = 0, joins = 0;
        for (int y = 0; y < screen.height; ++y) {
            for (int x = 0; x < screen.width; ++x) {
                ink += inked(x, y);
                // Looks right and down only, so a pair of neighbours is counted once. A cell can
                // add at most 2, and the check below wants more than 1 on average.
                joins += inked(x, y) * (inked(x + 1, y) + inked(x, y + 1));
            }
        }
        EXPECT_GT(joins, ink) << "scattered ink at this coverage has half as many neighbours";
    }
}

TEST(HalftoneMethod, RefusesBadAttributesAndData) {
    const Attr device{Id::DeviceMatrix, ubyte(0)};
    const Fault badValue{Error::IllegalAttributeValue, Subsystem::image};
    const struct {
        Attrs attributes;
        Fault fault;
        // Negative means that no data step is added at all, which differs from an empty one: the
        // first gives MissingData without a subsystem, the second reaches the reader of the data.
        int dataBytes = -1;
    } cases[] = {
        {{}, {Error::MissingAttribute}},
        {{{Id::DitherOrigin, xy(1, 1)}}, {Error::MissingAttribute}},
        {{{Id::DitherMatrixDepth, ubyte(2)}}, {Error::MissingAttribute}},
        {{device, {Id::DitherMatrixDepth, ubyte(2)}}, {Error::IllegalAttributeCombination}},
        {{{Id::DitherMatrixSize, xy(2, 2)}}, {Error::IllegalAttributeDataType}},
        {{{Id::DeviceMatrix, ubyte(1)}}, badValue},
        {{{Id::DitherMatrixDepth, ubyte(1)}}, badValue},
        {download(0, 4), badValue, 0},
        {download(4, 0), badValue, 0},
        {download(2, 2), {Error::MissingData}},
        {download(6, 4), {Error::MissingData, Subsystem::vector}, 31},
        {download(3, 4), {Error::ExtraData, Subsystem::vector}, 13},
        {download(65535, 65535), {Error::MissingData, Subsystem::vector}, 0},
    };
    // Rows six wide are padded to eight bytes, so four of them need 32 and 31 is one short. A
    // matrix of 3 by 4 is full after 12 bytes, and the thirteenth is too many. The matrix of 65535
    // by 65535 with no data must be reported as missing data, not as a lack of memory, so its
    // claimed size may not be requested up front.
    for (const auto& test : cases) {
        Job job = Job::onPage().op(Op::SetHalftoneMethod, test.attributes);
        if (test.dataBytes >= 0) job.data(Bytes(test.dataBytes));
        EXPECT_EQ(faultOf(job.end()), test.fault) << "case " << &test - cases;
    }
    EXPECT_EQ(faultOf(Job::onPage().op(Op::CloseDataSource).op(Op::SetHalftoneMethod, download(1, 1)).data({1})),
              (Fault{Error::DataSourceNotOpened, Subsystem::image}));
}

TEST(HalftoneMethod, ReducesTheOriginOfTheBuiltInMatrices) {
    const Attrs attributes{{Id::DeviceMatrix, ubyte(0)}, {Id::DitherOrigin, xy(-3, 200)}};
    // A downloaded matrix is selected first, so the check on set.device proves that DeviceMatrix
    // really switches back.
    inspect(Job::onPage().op(Op::SetHalftoneMethod, download(1, 1)).data({1}).op(Op::SetHalftoneMethod, attributes),
            [] {
                const MatrixSet& set = ht_MatrixSet(colorState.matrixSet);
                EXPECT_TRUE(set.device && halftone.ditherOriginPending);
                // Origins are reduced to the size of each screen and made positive. This one is 88
                // wide, so -3 becomes 85, and 200 - 2 * 88 gives 24.
                EXPECT_EQ((PixelPoint{set.screens[0].originX, set.screens[0].originY}), (PixelPoint{85, 24}));
                // With a size of 128, -3 becomes 125 and 200 becomes 72.
                EXPECT_EQ((PixelPoint{set.screens[2].originX, set.screens[2].originY}), (PixelPoint{125, 72}));
            });
}

TEST(HalftoneMethod, UnpadsTurnsAndShiftsADownloadedMatrix) {
    // The origins of the turned cases cancel the one-pixel offset of a reversed axis. A turn made in two steps leaves
    // a trace of the first in the matrix.
    const struct {
        // Rotations add up, so {40, 50} must give the same matrix as {90}, and {200, 70} the same
        // as {270}. A quarter turn swaps the sides, which makes the 5 by 2 matrix 2 wide.
        std::vector<int> angles;
        PixelPoint origin;
        int width;
        Bytes expected;
    } cases[] = {
        {{0}, {0, 0}, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},      {{0}, {-4, 3}, 5, {10, 6, 7, 8, 9, 5, 1, 2, 3, 4}},
        {{90}, {1, 0}, 2, {6, 1, 7, 2, 8, 3, 9, 4, 10, 5}},     {{40, 50}, {1, 0}, 2, {6, 1, 7, 2, 8, 3, 9, 4, 10, 5}},
        {{180}, {4, 1}, 5, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},    {{270}, {0, 0}, 2, {1, 6, 5, 10, 4, 9, 3, 8, 2, 7}},
        {{200, 70}, {0, 0}, 2, {1, 6, 5, 10, 4, 9, 3, 8, 2, 7}}};
    for (const auto& test : cases) {
        Job job = Job::onPage();
        for (const int angle : test.angles) job.op(Op::SetPageRotation, Id::PageAngle, sint16(angle));
        // The rotation comes before the download, which is turned by the angle in force when it
        // arrives. In the unturned case the origin (-4, 3) is reduced to (1, 1), so the last
        // threshold, 10, moves to the first cell.
        job.op(Op::SetHalftoneMethod, download(5, 2, {{Id::DitherOrigin, xy(test.origin.x, test.origin.y)}}));
        // Each row of five is followed by three bytes of padding. A zero in the result would mean
        // that padding was taken for a threshold.
        inspect(job.data({1, 2, 3, 4, 5, 0, 0, 0, 6, 7, 8, 9, 10, 0, 0, 0}), [&] {
            for (const PlaneScreen& screen : ht_MatrixSet(colorState.matrixSet).screens) {
                EXPECT_EQ(screen.width, test.width);
                EXPECT_EQ(thresholdsOf(screen), test.expected) << test.angles[0];
            }
        });
    }
}

TEST(HalftoneMethod, ShiftsAMatrixLargerThanAnyWorkBufferAndASourceKeepsIt) {
    // About 5.8 million bytes. The origin (-1, -1) wraps the single 200 from the first cell to the
    // last, which is where back() looks for it.
    Bytes matrix(2400 * 2400, 9);
    matrix[0] = 200;
    Job job = Job::onPage().op(Op::SetHalftoneMethod, download(2400, 2400, {{Id::DitherOrigin, xy(-1, -1)}}));
    // The brush is set while the downloaded matrix is in force. Choosing the built-in one
    // afterwards changes the colour state, but the brush must still hold its own set.
    inspect(job.data(matrix).brush(1, 2, 3).op(Op::SetHalftoneMethod, Id::DeviceMatrix, ubyte(0)), [] {
        EXPECT_TRUE(ht_MatrixSet(colorState.matrixSet).device);
        EXPECT_EQ(thresholdsOf(ht_MatrixSet(colorState.brush.matrixSet).screens[3]).back(), 200);
    });
}

TEST(HalftoneMethod, ImagesLeaveTheBrushSetWhenPopDropsADownloadedOne) {
    for (const bool downloaded : {false, true}) {
        Job job = Job::onPage().op(Op::PushGS);
        if (downloaded) job.op(Op::SetHalftoneMethod, download(1, 1)).data({1});
        // The brush and the matrix are both set inside the pushed level. When the pop drops a
        // downloaded set the flag must be off; without a download it stays on.
        inspect(job.brush(1, 2, 3).op(Op::PopGS), [&] { EXPECT_EQ(halftone.htUseBrushSet, !downloaded); });
    }
}

class HalftoneStates : public testing::Test {
protected:
    void SetUp() override { ht_Init(); }
    void TearDown() override {
        ht_FreePageStates();
        ht_ResetAtPage();
    }

    // Returns the state that is current after the selection, so a call also changes
    // halftone.htCurrent. Failure is recorded but does not stop the test.
    static HalftoneState* select(Rgb colour, uint32_t stateWord = 1, ObjectClass object = ObjectClass::vector,
                                 const Shared<MatrixSet>& set = {}) {
        std::array<uint8_t, 3> bytes{};
        storeRgb(bytes.data(), colour);
        EXPECT_TRUE(ht_SelectHalftoneState(SourceKind::rgb, bytes, set, object, stateWord));
        return halftone.htCurrent;
    }
};

TEST_F(HalftoneStates, AreFoundAgainAmongManyAndStaySmall) {
    const int64_t before = memBudget.used;
    std::vector<HalftoneState*> states;
    // The factor spreads the colours over the 24 bits without repeating one: 39999 * 401 is
    // 16039599, still below 2 to the power of 24.
    for (Rgb colour = 0; colour < 40000; ++colour) states.push_back(select(colour * 401));
    // ASSERT ends the test at the first mismatch, which avoids thousands of messages.
    for (Rgb colour = 0; colour < 40000; ++colour) ASSERT_EQ(select(colour * 401), states[colour]);
    EXPECT_EQ(ht_PageStateCount(), 40000u);
    EXPECT_LT(memBudget.used - before, 40000 * 160);
    // Freeing one state out of the middle must leave the cache usable: the same colour gets a
    // state again and the count returns to 40000.
    ht_FreeHalftoneState(states[7]);
    EXPECT_EQ(ht_PageStateCount(), 39999u);
    EXPECT_EQ(select(7 * 401)->rgb(), Rgb(7 * 401));
    EXPECT_EQ(ht_PageStateCount(), 40000u);
    ht_FreePageStates();
    EXPECT_EQ(memBudget.used, before);
}

TEST_F(HalftoneStates, DifferByStateWord) {
    HalftoneState* first = select(5, 1);
    HalftoneState* second = select(5, 2);
    EXPECT_NE(first, second);
    // Giving the second state the word 1 would make it equal to the first. The existing state must
    // become current instead of a duplicate.
    ASSERT_TRUE(ge_CachePaintState(*second, 1));
    EXPECT_EQ(halftone.htCurrent, first);
    ASSERT_TRUE(ge_CachePaintState(*first, 3));
    EXPECT_EQ(halftone.htCurrent, select(5, 3));
}

TEST_F(HalftoneStates, DifferByMatricesOfTheSameSize) {
    // Static, so the pointers stored in the sets remain valid until TearDown has freed states that
    // may still refer to them.
    static constexpr uint8_t thresholds[] = {10, 20};
    const Shared<MatrixSet> sets[] = {Shared<MatrixSet>::make(), Shared<MatrixSet>::make()};
    // Sizes and origins are equal and just the threshold differs, so a comparison by dimensions
    // alone would wrongly join the two states.
    for (int i = 0; i < 2; ++i) sets[i]->screens.fill({1, 1, 0, 0, &thresholds[i]});
    EXPECT_NE(select(5, 1, ObjectClass::vector, sets[0]), select(5, 1, ObjectClass::vector, sets[1]));
}

TEST_F(HalftoneStates, TakeTheirOptionsFromTheObjectOnlyWhenNew) {
    HalftoneState* vector = select(1);
    // An existing state is found by its colour whatever the object class, so the image gets the
    // one made for the vector object. The class matters for a new state, as the next line shows.
    EXPECT_EQ(select(1, 1, ObjectClass::image), vector);
    EXPECT_EQ(select(2, 1, ObjectClass::image)->optionB, 1);
    EXPECT_EQ(colorState.htOptionB, 1u);
    EXPECT_EQ(select(1), vector);
    // With the flag off, a new image state takes option 2 where it took 1 before. Colour 3 is used
    // because colours 1 and 2 already have states that keep their options.
    colorState.htOptionFlag = false;
    EXPECT_EQ(select(3, 1, ObjectClass::image)->optionB, 2);
}

}  // namespace
}  // namespace vesk::test
