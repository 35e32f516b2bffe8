// A glyph or pen stamp as the players draw it.
#pragma once

#include "base/bit_rows.h"
#include "text/glyph.h"
#include "vector/list/dl_format.h"
#include "vector/stroke/packed_bitmap.h"

namespace vesk {

struct MaskRows {
    PixelBox box{};  // on the page, cut to the rows that are wanted; empty when there is nothing to draw
    const uint32_t* bits = nullptr;  // the row for box.top
    size_t wordsPerRow = 0;
    Block<uint32_t> unpacked;

    const uint32_t* row(int y) const { return bits + (y - box.top) * wordsPerRow; }
};

// Reads the position and the object of a mask command. Of a packed stamp only the rows within `limits` are unpacked.
inline MaskRows band_ReadMaskRows(DlCommand command, DlCursor& cursor, const PixelBox& limits) {
    const PixelPoint at = cursor.point();
    const auto placed = [&](int width, int height, const uint32_t* rows) {
        MaskRows mask = {
            {at.x, std::max(at.y, limits.top), at.x + width - 1, std::min(at.y + height - 1, limits.bottom)}};
        mask.wordsPerRow = wordsForBits(width);
        if (rows && !isEmpty(mask.box)) mask.bits = rows + (mask.box.top - at.y) * mask.wordsPerRow;
        return mask;
    };
    if (dlOpcode(command) == DL_GLYPH || dlOpcode(command) == DL_GLYPH_TRAPS) {
        const CachedGlyph& glyph = *cursor.pointer<const CachedGlyph>();
        return placed(glyph.width, glyph.height, glyph.rows());
    }
    const PenStamp& stamp = *cursor.pointer<const PenStamp>();
    MaskRows mask = placed(stamp.width, stamp.height, stamp.rows.data());
    if (!stamp.packed || isEmpty(mask.box)) return mask;
    // Only the words that hold the wanted columns: a stamp may be far wider than the band.
    const PixelBox part = {std::max(limits.left - at.x, 0), mask.box.top - at.y,
                           std::min(limits.right - at.x, stamp.width - 1), mask.box.bottom - at.y};
    constexpr PixelBox kNothing = {0, 0, -1, -1};
    if (part.left > part.right) return MaskRows{kNothing};
    const PixelBox words = ge_UnpackedWords(stamp.width, part);
    mask.box.left = at.x + words.left;
    mask.box.right = at.x + words.right;
    mask.wordsPerRow = wordsForBits(words.right - words.left + 1);
    mask.unpacked = ge_UnpackBitmap(stamp, part);
    mask.bits = mask.unpacked.data();
    if (!mask.bits) mask.box = kNothing;
    return mask;
}

}  // namespace vesk
