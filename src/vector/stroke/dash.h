// The dash pattern in 16.16 lengths, and a position within it.
#pragma once

#include <array>
#include <cstdint>

#include "vector/state/graphics_state.h"

namespace vesk {

struct DashPhase {
    size_t dashIndex = 0;
    int64_t dashRemain = 0;  // of the current element
    bool dashOn = true;
};

struct DashPattern {
    std::array<int64_t, kMaxDashElements> dashArray{};
    size_t dashCount = 0;
    int64_t period = 0;  // 0 for a pattern that never draws
    DashPhase start;     // of every subpath

    DashPhase after(const DashPhase& phase) const {
        const size_t index = phase.dashIndex + 1 == dashCount ? 0 : phase.dashIndex + 1;
        return {index, dashArray[index], !phase.dashOn};
    }
};

void vector_SetupDash(DashPattern& pattern, const DashState& dash, float scale);

}  // namespace vesk
