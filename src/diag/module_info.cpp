#include "diag/module_info.h"

namespace vesk {

int job_FillModuleInfo(ModuleInfo& record) {
    constexpr ModuleInfo::Text version = {"VER 1.02.30"};
    record = {.leadingWords = {4, 1},
              .text = {"3"},
              .versionText = version,
              .moduleWord = {"Torvi"},
              .secondVersionText = version,
              .middleWord = 3,
              .xResolution = 600,
              .yResolution = 600,
              .trailingWords = {2, 2, 1}};
    return 0;
}

int job_FillDefaults(ModuleDefaults& record) {
    static constexpr struct {
        int index;
        uint32_t value;
    } setWords[] = {{2, 144}, {3, 1}, {92, 2}, {93, 3}, {94, 1}, {326, 1}};
    record = {};
    for (const auto [index, value] : setWords) record.words[index] = value;
    return 0;
}

}  // namespace vesk
