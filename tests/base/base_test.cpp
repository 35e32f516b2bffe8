/*
 * Checks fixed-point arithmetic, the block allocator and the warning list against worked values.
 * Quotients are also held against a slow long division over random operands. The allocator tests
 * share a fixture that sets up the pools before a test and afterwards wants slots and budget back
 * at zero. Budget, allocator state and warnings are globals, so a test resets them or measures
 * from a value it has just read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/error.h"
#include "base/fixed.h"
#include "base/memory.h"

namespace vesk::test {
namespace {

// Long division, one bit at a time.
Fixed divideByHand(Fixed a, Fixed b) {
    int64_t quotient = a / b;
    int64_t rest = a % b;
    for (int bit = 0; bit < 16; ++bit) {
        quotient *= 2;
        rest *= 2;
        // A rest equal to b is left standing, and the final rounding makes up for it. For 1 / 2
        // the rest becomes 2 and stays there, so the sixteen bits read 0x7FFF; then 2 * 2 > 2 adds
        // one and gives 0x8000.
        if (rest <= b) continue;
        ++quotient;
        rest -= b;
    }
    return Fixed(std::min<int64_t>(quotient + (2 * rest > b), INT32_MAX));
}

TEST(FixedPoint, RoundsAndSaturates) {
    EXPECT_EQ(ge_FixMul(-0x18000, 0x10000), -0x18000);
    EXPECT_EQ(ge_FixMul(-1, 0x8000), -1);
    EXPECT_EQ(ge_FixMul(0x7FFF0000, 0x20000), INT32_MAX);
    EXPECT_EQ(ge_FixMul(INT32_MIN, 0x20000), INT32_MIN);
    // Halves go away from zero on both sides of it, as std::llround takes them.
    for (const auto& [a, b] : {std::pair(0x7FFF, 1), {0x8000, 1}, {0x17FFF, 1}, {0x18000, 1}, {0x12345, 0x18000}}) {
        for (const int sign : {1, -1}) {
            EXPECT_EQ(ge_FixMul(sign * a, b), std::llround(double(sign * a) * b / 0x10000)) << sign * a << " " << b;
        }
    }
    // A zero divisor gives the largest value even when the dividend is negative.
    EXPECT_EQ(ge_FixDiv(-0x10000, 0), INT32_MAX);
    EXPECT_EQ(ge_FixDiv(0x10000, -0x30000), -0x5555);
    EXPECT_EQ(ge_FixDiv(0x7FFF0000, -0x8000), INT32_MIN);
    EXPECT_EQ(ge_FixDiv(0x10000, 0x3000000), 0x55);
    EXPECT_EQ(toFixed(NAN), 0);
    EXPECT_EQ(toFixed(-1e30f), INT32_MIN);
    EXPECT_EQ(toInt(-2.9), -2);
    std::mt19937 random(6);
    for (int i = 0; i < 20000; ++i) {
        const auto a = Fixed(random() >> (1 + i % 28));
        // The added 1 keeps the divisor above zero, and a is never negative, as divideByHand
        // needs. The changing shifts bring in operands of many lengths.
        const auto b = Fixed(random() >> (9 + i % 23)) + 1;
        ASSERT_EQ(ge_FixDiv(a, b), divideByHand(a, b)) << a << " / " << b;
    }
}

// Where one factor is a fraction of a row, the product needs no saturation: the two agree up to the largest values.
TEST(FixedPoint, AFractionTimesAnythingNeedsNoSaturation) {
    for (const Fixed fraction : {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x10000}) {
        for (const Fixed b :
             {0, 1, -1, 0x8000, -0x8000, 0x12345678, -0x12345678, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
            EXPECT_EQ(ge_FixMulByFraction(fraction, b), ge_FixMul(fraction, b)) << fraction << " x " << b;
        }
    }
}

TEST(FixedPoint, RemaindersAreNeverNegative) {
    // -7 is -3 * 3 + 2, hence 2. Divided by 7, 2^63 leaves 1, so INT64_MIN gives 7 - 1 = 6 and
    // INT64_MAX gives 0.
    const struct {
        int64_t value;
        int period, rest;
    } cases[] = {{0, 3, 0},  {2, 3, 2},  {3, 3, 0},         {7, 3, 1},         {-1, 3, 2},
                 {-3, 3, 0}, {-7, 3, 2}, {INT64_MIN, 7, 6}, {INT64_MAX, 7, 0}, {5, 1, 0}};
    for (const auto& [value, period, rest] : cases) EXPECT_EQ(floorMod(value, period), rest) << value << " " << period;
}

class Memory : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mem_Init()); }
    void TearDown() override {
        EXPECT_EQ(mem_PoolSlotsInUse(), 0);
        mem_FreePools();
        EXPECT_EQ(std::exchange(memBudget, {}).used, 0);
    }
};

TEST_F(Memory, BlocksComeFromThePoolsAndThenFromTheBudget) {
    const int64_t before = memBudget.used;
    std::vector<void*> blocks = {mem_Alloc(144), mem_Alloc(145), mem_Alloc(513)};
    EXPECT_EQ(mem_BlockSize(blocks[0]), 144u);
    EXPECT_EQ(mem_BlockSize(blocks[1]), 512u);
    EXPECT_EQ(mem_BlockSize(blocks[2]), 521u);
    EXPECT_EQ(memBudget.used - before, 521);
    // With the block of 144 bytes these make 4499 in the small pool, so the next request for 100
    // bytes gets a slot of 512.
    for (int i = 1; i < 4499; ++i) blocks.push_back(mem_Alloc(1));
    blocks.push_back(mem_Alloc(100));
    EXPECT_EQ(mem_BlockSize(blocks.back()), 512u);
    mem_Free(blocks[70]);
    // The vector still holds this address, so the loop below frees the reused slot exactly once.
    EXPECT_EQ(mem_Alloc(9), blocks[70]);
    for (void* block : blocks) {
        EXPECT_EQ(uintptr_t(block) % alignof(std::max_align_t), 0u);
        mem_Free(block);
    }
}

TEST_F(Memory, ReclaimsBeforeItFails) {
    static void* hoard;
    static int calls;
    hoard = mem_Alloc(5000);
    calls = 0;
    memoryState.stages.compressImages = [](size_t) -> size_t {
        ++calls;
        const size_t saved = mem_BlockSize(hoard);
        mem_Free(std::exchange(hoard, nullptr));
        return saved;
    };
    memBudget.limit = memBudget.used;
    EXPECT_EQ(mem_TryAlloc(4000), nullptr);
    EXPECT_EQ(calls, 0);
    const Block<uint8_t> granted = Block<uint8_t>::allocate(4000);
    EXPECT_TRUE(granted && !memoryState.memFailed);
    // 2^80 does not fit into 64 bits. The product must come out so large that even with 64 added
    // it is refused, not wrapped to a small size.
    EXPECT_EQ(mem_Alloc(mem_Product(1ull << 40, 1ull << 40) + 64), nullptr);
    EXPECT_TRUE(memoryState.memFailed);
}

TEST(Warnings, RepeatsReplaceButSubstitutionsAddUpToTwelve) {
    error_ClearWarnings();
    for (int i = 0; i < 2; ++i) error_AddWarning(Error::IllegalMediaSize);
    EXPECT_EQ(warningList.count, 1u);
    for (int i = 0; i < 20; ++i) error_AddWarning(Error::SubstitutedFor);
    // The media size warning counts towards the twelve.
    EXPECT_EQ(warningList.count, 12u);
}

}  // namespace
}  // namespace vesk::test
