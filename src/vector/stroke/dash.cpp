/*
 * Scales a dash array to 16.16 lengths and finds where in it a subpath starts. The period is
 * summed first because findStart reduces the offset by it; when it stays 0, the start keeps dashOn
 * false.
 */
#include "vector/stroke/dash.h"

#include <numeric>

namespace vesk {
namespace {

constexpr float kLongestFixed = 32767;

// A pattern with an element beyond the 16.16 range is measured in whole units throughout.
int64_t lengthOf(float length, bool dashWhole) {
    return dashWhole || std::fabs(length) > kLongestFixed ? int64_t(toInt(length)) * kFixedOne : toFixed(length);
}

void findStart(DashPattern& pattern, int64_t offset) {
    DashPhase phase = {0, pattern.dashArray[0], true};
    if (offset < 0) {
        // Rounds up to whole periods: with a period of 10, an offset of -3 takes (9 + 3) / 10 = 1
        // pass and becomes 7.
        const int64_t passes = (pattern.period - 1 - offset) / pattern.period;
        offset += passes * pattern.period;
        // With an odd number of elements, each pass swaps dashes and gaps.
        phase.dashOn = passes % 2 == 0 || pattern.dashCount % 2 == 0;
    }
    // Two passes always come back to the same state.
    if (offset > 0) offset = (offset - 1) % (2 * pattern.period) + 1;
    // The comparison is strict, so an offset of 3 into lengths 3, 2 stays in the first element
    // with 0 remaining.
    for (; phase.dashRemain < offset; phase = pattern.after(phase)) offset -= phase.dashRemain;
    phase.dashRemain -= offset;
    pattern.start = phase;
}

}  // namespace

void vector_SetupDash(DashPattern& pattern, const DashState& dash, float scale) {
    const std::span<const float> elements = dash.elements->span();
    const bool dashWhole = std::ranges::max(elements) * scale > kLongestFixed;
    pattern.dashCount = elements.size();
    pattern.period = 0;
    pattern.start = {.dashOn = false};
    if (std::accumulate(elements.begin(), elements.end(), 0.0) <= 0) return;
    for (size_t i = 0; i < elements.size(); ++i) {
        pattern.dashArray[i] = lengthOf(std::max(elements[i], 0.0f) * scale, dashWhole);
        pattern.period += pattern.dashArray[i];
    }
    if (pattern.period > 0) findStart(pattern, lengthOf(dash.offset * scale, dashWhole));
}

}  // namespace vesk
