// The bitmap of the round pen, which the display lists refer to for round caps and joins.
#pragma once

#include <array>
#include <cstdint>

#include "base/fixed.h"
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

}  // namespace vesk
