/*
 * Fetches the glyph of a character and hands it, with its pixel box at the text pen, to the
 * display list.
 */
#include "text/glyphs/glyph_place.h"

#include "base/page.h"
#include "text/glyphs/glyph_build.h"
#include "text/text_state.h"
#include "vector/list/write_masks.h"

namespace vesk {
namespace {

// The pixels that 16.16 can name. The pen is not bound to them.
constexpr Box<int64_t> kFixedRange{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

}  // namespace

bool text_DrawChar(uint16_t code) {
    CachedGlyph* glyph = font_GetGlyph(code);
    if (!glyph) return false;
    text_PlaceGlyph(*glyph);
    return true;
}

void text_PlaceGlyph(CachedGlyph& glyph) {
    // In 64 bits, because the pen may stand at the limits of int, where adding an offset would
    // overflow.
    const int64_t left = int64_t(textState.textPen.x) + glyph.xOffset;
    const int64_t top = int64_t(textState.textPen.y) - glyph.yOffset;
    const Box<int64_t> box{left, top, left + glyph.width - 1, top + glyph.height - 1};
    // The box includes its last pixel, so a glyph of width 0 has right = left - 1 and is empty.
    if (left > page.pageClipBox.right || isEmpty(box) || !contains(kFixedRange, box)) return;
    ge_FillMaskObject(pixelsToFixed(PixelBox{int(box.left), int(box.top), int(box.right), int(box.bottom)}), glyph);
}

}  // namespace vesk
