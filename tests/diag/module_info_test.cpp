/*
 * Sets two structures to 0xEE, has them filled, and compares them with the expected values, so a
 * byte that the fillers skip shows up as a difference.
 */
#include "diag/module_info.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vesk::test {
namespace {

std::string textOf(const ModuleInfo::Text& text) { return {text.begin(), text.end()}; }

TEST(ModuleInfo, FillersLeaveNothingOfTheCallersBytes) {
    ModuleInfo info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(job_FillModuleInfo(info), 0);
    // The explicit length keeps the zeros that a plain literal would lose: 11 characters and 4
    // zeros fill the 15 bytes.
    const std::string version("VER 1.02.30\0\0\0\0", 15);
    EXPECT_EQ(info.leadingWords, (std::array<int32_t, 2>{4, 1}));
    EXPECT_EQ(textOf(info.text), std::string("3") + std::string(14, '\0'));
    EXPECT_EQ(textOf(info.versionText), version);
    EXPECT_EQ(textOf(info.moduleWord), std::string("Torvi") + std::string(10, '\0'));
    EXPECT_EQ(textOf(info.secondVersionText), version);
    EXPECT_EQ((std::array{info.middleWord, info.xResolution, info.yResolution}), (std::array{3, 600, 600}));
    EXPECT_EQ(info.trailingWords, (std::array<int32_t, 3>{2, 2, 1}));

    ModuleDefaults defaults;
    defaults.words.fill(0xEEEEEEEE);
    EXPECT_EQ(job_FillDefaults(defaults), 0);
    ModuleDefaults expected = {};
    // The words that are not listed here have to come out as 0.
    for (const auto& [index, value] : {std::pair{2, 144u}, {3, 1u}, {92, 2u}, {93, 3u}, {94, 1u}, {326, 1u}}) {
        expected.words[index] = value;
    }
    EXPECT_EQ(defaults.words, expected.words);
}

}  // namespace
}  // namespace vesk::test
