#include "diag/module_info.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vesk::test {
namespace {

TEST(ModuleInfo, FillersLeaveNothingOfTheCallersBytes) {
    ModuleInfo info;
    std::memset(&info, 0xEE, sizeof info);
    EXPECT_EQ(job_FillModuleInfo(info), 0);
    EXPECT_EQ(std::memcmp(info.versionText.data(), "VER 1.02.30\0\0\0", 15), 0);
    EXPECT_EQ(info.yResolution, 600);

    ModuleDefaults defaults;
    defaults.words.fill(0xEEEEEEEE);
    EXPECT_EQ(job_FillDefaults(defaults), 0);
    EXPECT_EQ(defaults.words[2], 144u);
    EXPECT_EQ(defaults.words[127], 0u);
}

}  // namespace
}  // namespace vesk::test
