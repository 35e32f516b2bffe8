// The clip in the form in which one paint operation applies it.
#pragma once

#include <array>
#include <span>

#include "base/geometry.h"

namespace vesk {

enum class PaintClipMode { region, outsideRectangle, insideRectangle };

struct PaintClip {
    PaintClipMode paintClipMode = PaintClipMode::insideRectangle;
    FixedBox bounds{};                     // within the page's clip box; right and bottom are edges, not pixels
    std::array<FixedBox, 4> clipStrips{};  // what is visible around an excluded rectangle
    size_t clipStripCount = 0;
    bool clipIdValid = false;  // the writer has entered `bounds` into the page's clip table
    // While set, a cut at the top or bottom of a box keeps even a thin piece, which scan lines need.
    bool keepThinPieces = false;

    // The visible boxes in either rectangle mode.
    std::span<const FixedBox> boxes() const {
        if (paintClipMode == PaintClipMode::outsideRectangle) return {clipStrips.data(), clipStripCount};
        return {&bounds, 1};
    }
};

inline PaintClip paintClip;

// Prepares paintClip, and in region mode pathBlock.clipRegion, for the clip in force. False when memory ran out.
bool ge_SetupPaintClip();

// True when the clip is empty, or is an interior one whose box is narrower or lower than given.
bool clip_HidesEverything(float leastWidth, float leastHeight);

}  // namespace vesk
