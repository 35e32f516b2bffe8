// The bitmap of the round pen, which the display lists refer to for round caps and joins.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/geometry.h"
#include "base/owners.h"

namespace vesk {

struct PenStamp {
    struct Key {
        std::array<Fixed, 4> ctm;
        float strokeWidth;
        bool operator==(const Key&) const = default;
    };

    Key key{};
    uint16_t width = 0, height = 0;
    Block<uint32_t> rows;   // plain one-bit rows, or else
    Block<uint8_t> packed;  // the same as a PackedBitmap
    bool inUse = false;
    int pageSerial = 0;
    PenStamp* pNext = nullptr;
};

// A line across a stamp, of which it keeps the side that `inward` points to. A round join close to a butt end keeps
// only its own wedge, so that it does not round the end, and a round cap close to a sharp corner only its own half.
struct StampCut {
    FixedPoint through, inward;
};

struct StampCuts {
    std::array<StampCut, 2> cuts{};
    uint8_t count = 0;

    void add(const StampCut& cut) { cuts[count++] = cut; }
    std::span<const StampCut> span() const { return std::span(cuts).first(count); }
};

}  // namespace vesk
