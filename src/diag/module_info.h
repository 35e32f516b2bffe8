// Two records that describe the module. No export hands them out, and most of their words have no known reader.
#pragma once

#include <array>
#include <cstdint>

namespace vesk {

struct ModuleInfo {
    using Text = std::array<char, 15>;  // filled up with zeros

    std::array<int32_t, 2> leadingWords;
    Text text;
    Text versionText;
    Text moduleWord;
    Text secondVersionText;
    int32_t middleWord;
    int32_t xResolution;  // dpi
    int32_t yResolution;
    std::array<int32_t, 3> trailingWords;
};

struct ModuleDefaults {
    std::array<uint32_t, 422> words;
};

static_assert(sizeof(ModuleDefaults) == 1688);

// Both return 0.
int job_FillModuleInfo(ModuleInfo& record);
int job_FillDefaults(ModuleDefaults& record);

}  // namespace vesk
