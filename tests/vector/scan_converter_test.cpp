#include "vector/scan/scan_converter.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace vesk::test {
namespace {

std::vector<FillTrapezoid> received;

bool receive(const FillTrapezoid& trapezoid) {
    received.push_back(trapezoid);
    return true;
}

constexpr auto fields(const FillTrapezoid& t) {
    return std::tuple(t.yTop, t.yBottom, t.left.top, t.left.bottom, t.left.slope, t.right.top, t.right.bottom,
                      t.right.slope);
}

class ScanConverterTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mem_Init()); }
    void TearDown() override {
        received.clear();
        mem_FreePools();
        EXPECT_EQ(memBudget.used, 0);
    }

    // The trapezoids of a closed polygon, and of a second one when it is given, that begin at or below `from`.
    static std::vector<std::tuple<Fixed, Fixed, Fixed, Fixed, Fixed, Fixed, Fixed, Fixed>> sweep(
        const std::vector<FixedPoint>& points, const std::vector<FixedPoint>& other, FillRule rule, Fixed from) {
        EdgeTable table = ge_NewEdgeTable();
        for (const std::vector<FixedPoint>* polygon : {&points, &other}) {
            for (size_t i = 0; i < polygon->size(); ++i)
                ge_AddEdge(table, (*polygon)[i], (*polygon)[(i + 1) % polygon->size()]);
        }
        EXPECT_TRUE(ge_ScanConvert(table, rule, false, receive));
        ge_FreeEdgeTable(table);
        std::vector<std::tuple<Fixed, Fixed, Fixed, Fixed, Fixed, Fixed, Fixed, Fixed>> kept;
        for (const FillTrapezoid& trapezoid : received) {
            if (trapezoid.yTop >= from) kept.push_back(fields(trapezoid));
        }
        received.clear();
        return kept;
    }
};

// Where no edge reaches far enough for the measure of its x to leave the range of 16.16, the sweep measures without
// the checks for that. One edge that does, nearly level across the range and far above the tangle, turns the checks
// on for the whole sweep; the tangle's trapezoids must stay the same to the last bit.
TEST_F(ScanConverterTest, MeasuresAlikeWithAndWithoutTheRangeChecks) {
    std::mt19937 random(9);
    std::vector<FixedPoint> tangle;
    for (int i = 0; i < 400; ++i) {
        // Within 600 pixels, on 256ths of a pixel so that products often come to a half; every seventh edge is
        // nearly level.
        const Fixed x = Fixed(random() % (600u << 8) << 8), y = Fixed(random() % (600u << 8) << 8);
        tangle.push_back({x, i % 7 == 6 ? tangle.back().y + 512 : y});
    }
    const Fixed far = -13000 * kFixedOne;
    const std::vector<FixedPoint> farAbove = {{far, far}, {-far, far + kFixedOne}, {-far, far + 2 * kFixedOne}};
    for (const FillRule rule : {FillRule::nonZero, FillRule::evenOdd}) {
        const auto unchecked = sweep(tangle, {}, rule, 0);
        EXPECT_GT(unchecked.size(), 2000u);
        EXPECT_EQ(unchecked, sweep(tangle, farAbove, rule, 0));
    }
}

}  // namespace
}  // namespace vesk::test
