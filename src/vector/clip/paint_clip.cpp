/*
 * Chooses the cheapest form of the clip for a paint operation: a rectangle path becomes one box,
 * or up to four strips around it when exterior, and any other path becomes a region with a row per
 * band.
 */
#include "vector/clip/paint_clip.h"

#include "base/page.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

void listStripsAround(const FixedBox& excluded, const FixedBox& sheet) {
    const Fixed top = std::clamp(excluded.top, sheet.top, sheet.bottom);
    const Fixed bottom = std::clamp(excluded.bottom, sheet.top, sheet.bottom);
    // A sheet of 0 to 100 each way around a box from (20, 30) to (60, 70) gives full-width strips
    // 0-30 and 70-100, and between them 0-20 and 60-100. A box wholly above the sheet leaves one
    // strip, the sheet.
    const FixedBox strips[] = {{sheet.left, sheet.top, sheet.right, top},
                               {sheet.left, bottom, sheet.right, sheet.bottom},
                               {sheet.left, top, std::min(excluded.left, sheet.right), bottom},
                               {std::max(excluded.right, sheet.left), top, sheet.right, bottom}};
    paintClip.clipStripCount = 0;
    for (const FixedBox& strip : strips) {
        if (strip.left < strip.right && strip.top < strip.bottom)
            paintClip.clipStrips[paintClip.clipStripCount++] = strip;
    }
}

}  // namespace

bool ge_SetupPaintClip() {
    const FixedBox sheet = pixelsToFixed(page.pageClipBox);
    const FixedBox clipBox = toFixed(pathBlock.clipPath.box);
    const bool exterior = pathBlock.clipFlags.exterior;
    paintClip.bounds = exterior ? sheet : intersection(clipBox, sheet);
    // The bounds have just been set anew, so an earlier entry in the clip table no longer stands
    // for them.
    paintClip.clipIdValid = false;
    if (!vector_IsRectanglePath(pathBlock.clipPath)) {
        paintClip.paintClipMode = PaintClipMode::region;
        return ge_BuildClipRegion(true);
    }
    paintClip.paintClipMode = exterior ? PaintClipMode::outsideRectangle : PaintClipMode::insideRectangle;
    if (exterior) listStripsAround(clipBox, sheet);
    return true;
}

bool clip_HidesEverything(float leastWidth, float leastHeight) {
    const FloatBox& box = pathBlock.clipPath.box;
    if (pathBlock.clipPath.empty()) return true;
    return !pathBlock.clipFlags.exterior && (box.right - box.left < leastWidth || box.bottom - box.top < leastHeight);
}

}  // namespace vesk
