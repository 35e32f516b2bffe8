#include "base/memory.h"

#include <gtest/gtest.h>

#include "base/fixed.h"
#include "base/owners.h"

namespace vesk::test {
namespace {

class Memory : public testing::Test {
protected:
    void SetUp() override { mem_Init({compressImages}); }

    void TearDown() override {
        mem_FreePools();
        EXPECT_EQ(memBudget.used, 0);
        memBudget = {};
    }

    // Stands for an image cache, which compression empties.
    static inline Block<uint8_t> cache;
    // The temporary that takes over the cache dies as the return statement ends, so the memory is
    // free again before the caller goes on.
    static size_t compressImages(size_t) { return std::exchange(cache, {}).size(); }
};

TEST_F(Memory, SmallBlocksComeFromThePoolsAndOthersFromTheBudget) {
    const int64_t used = memBudget.used;
    for (const auto& [size, blockSize] :
         {std::pair<size_t, size_t>{1, 144}, {144, 144}, {145, 512}, {512, 512}, {513, 521}}) {
        const auto block = Block<uint8_t>::zeroed(size);
        EXPECT_EQ(mem_BlockSize(block.data()), blockSize);
        // A block from the budget costs 8 bytes more than asked, 513 + 8 = 521. Each block is
        // freed at the end of its round, so the differences do not add up.
        EXPECT_EQ(memBudget.used - used, size > 512 ? 521 : 0);
        EXPECT_EQ(uintptr_t(block.data()) % alignof(std::max_align_t), 0u);
    }
    EXPECT_EQ(mem_Alloc(0), nullptr);
    EXPECT_FALSE(memoryState.memFailed);
}

TEST_F(Memory, AFullPoolOverflowsIntoTheNextAndTakesSlotsBack) {
    std::vector<Block<uint8_t>> blocks;
    while (blocks.size() < 4499 + 1499 + 1) blocks.push_back(Block<uint8_t>::zeroed(100));
    EXPECT_EQ(mem_BlockSize(blocks[4498].data()), 144u);
    EXPECT_EQ(mem_BlockSize(blocks[4499].data()), 512u);
    // With 4499 small and 1499 large slots taken, the last block comes from the budget, at 100 + 8
    // bytes.
    EXPECT_EQ(mem_BlockSize(blocks.back().data()), 108u);
    const uint8_t* freed = std::exchange(blocks[7], {}).data();
    EXPECT_EQ(Block<uint8_t>::zeroed(100).data(), freed);
}

TEST_F(Memory, CompressesTheImagesBeforeItGivesUp) {
    memBudget.limit = memBudget.used + 10000;
    cache = Block<uint8_t>::allocate(6000);
    // The cache leaves too little of the 10000 bytes, and tryAllocate gives up without touching
    // it; allocate below empties it and succeeds.
    EXPECT_FALSE(Block<uint8_t>::tryAllocate(6000));
    EXPECT_TRUE(cache);
    EXPECT_TRUE(Block<uint8_t>::allocate(6000));
    EXPECT_FALSE(memoryState.memFailed);
    // 9993 + 8 is one byte over the limit, so even an empty cache cannot help.
    EXPECT_FALSE(Block<uint8_t>::allocate(9993));
    EXPECT_TRUE(memoryState.memFailed);
}

TEST(FixedPoint, RoundsAndSaturates) {
    EXPECT_EQ(ge_FixMul(-0x18000, 0x10000), -0x18000);
    EXPECT_EQ(ge_FixMul(-1, 0x8000), -1);
    EXPECT_EQ(ge_FixMul(0x7FFF0000, 0x20000), INT32_MAX);
    EXPECT_EQ(ge_FixMul(INT32_MIN, 0x20000), INT32_MIN);
    EXPECT_EQ(ge_FixDiv(0x10000, 0x30000), 0x5555);
    // Two thirds is 43690.67 in units of 1/65536, rounded away from zero to 43691, or 0xAAAB.
    EXPECT_EQ(ge_FixDiv(-0x20000, 0x30000), -0xAAAB);
    EXPECT_EQ(ge_FixDiv(0x10000, 0), INT32_MAX);
    EXPECT_EQ(ge_FixDiv(0x7FFF0000, -0x8000), INT32_MIN);
}

}  // namespace
}  // namespace vesk::test
