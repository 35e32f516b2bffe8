// One axis of a placed image: which page columns or lines its source pixels or source rows fall on.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/fixed.h"

namespace vesk {

// Inclusive; empty when last < first.
struct Interval {
    int first, last;

    bool empty() const { return last < first; }
    Interval within(Interval limits) const { return {std::max(first, limits.first), std::min(last, limits.last)}; }
};

// A sample covers the cells from the one it starts in up to the one before the next sample's. Cells are the page's
// columns or lines, negated on an axis that runs backward, so one rule serves every turn and mirror image.
struct ImageAxis {
    int64_t start = 0;  // of sample 0, in 16.16 cells
    int64_t step = 0;   // never negative
    bool backward = false;

    static ImageAxis from(Fixed origin, Fixed signedStep, bool backward) {
        const int64_t mirrored = -int64_t(withoutFraction(origin)) + fractionPart(-origin);
        return {backward ? mirrored : origin, magnitude(signedStep), backward};
    }

    int64_t position(int sample) const { return start + sample * step; }
    ImageAxis beginningAt(int sample) const { return {position(sample), step, backward}; }

    int cell(int sample) const {
        constexpr int64_t beyondAnyPage = 0x100000;
        return int(std::min(position(sample) >> 16, beyondAnyPage));
    }

    // From cells to page coordinates, and back.
    Interval flip(Interval interval) const { return backward ? Interval{-interval.last, -interval.first} : interval; }

    // What the samples first..end - 1 cover on the page; `reach` adds the cell in which sample `end` would start.
    Interval cover(int first, int end, bool reach) const { return flip({cell(first), cell(end) - (reach ? 0 : 1)}); }

    // The last of `count` samples that starts in the cell or before it; the first when none does.
    int sampleInCell(int index, int count) const {
        const int64_t distance = (int64_t(index) + 1) * kFixedOne - 1 - start;
        if (distance < 0) return 0;
        return distance >= count * step ? count - 1 : int(distance / step);
    }

    int sampleAt(int coordinate, int count) const { return sampleInCell(backward ? -coordinate : coordinate, count); }

    // Includes every sample that starts in, or covers, a part of the page interval.
    Interval samplesNear(Interval interval, int count) const {
        const Interval cells = flip(interval);
        return {sampleInCell(cells.first - 1, count), sampleInCell(cells.last, count)};
    }
};

}  // namespace vesk
