// The operators that set the clip.
#include "base/attributes.h"
#include "base/job_record.h"
#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/lifecycle.h"
#include "vector/operators.h"
#include "vector/path/path_block.h"
#include "vector/scan/scan_converter.h"
#include "vector/state/save_stack.h"

namespace vesk {
namespace {

constexpr AttributeRule kRegionRule = {AttributeId::ClipRegion, Types::ubyte, Presence::required, Subsystem::kernel,
                                       kernel_AtMost<1, Subsystem::kernel>};

// Gathers the pieces of an intersection; empty between operators.
Path workPath;

bool ge_TrapToPath(const FillTrapezoid& trapezoid) {
    const auto corner = [](Fixed x, Fixed y) { return FloatPoint{fixedToFloat(x), fixedToFloat(y)}; };
    return vector_PathAddQuadrilateral(
        workPath, corner(trapezoid.left.top, trapezoid.yTop), corner(trapezoid.right.top, trapezoid.yTop),
        corner(trapezoid.right.bottom, trapezoid.yBottom), corner(trapezoid.left.bottom, trapezoid.yBottom));
}

bool ge_BoxToPath(const FillSegment& segment) {
    const TrapezoidSide side = {segment.from.x, segment.to.x, segment.slope};
    return ge_TrapToPath({segment.from.y, segment.to.y, side, side});
}

bool ge_RectToPath(const FixedBox& box) { return ge_TrapToPath(trapezoidOfBox(box)); }

bool wantsExterior() { return kernel_Unsigned(AttributeId::ClipRegion) == 1; }

int checkClipMode() {
    const bool mismatch = wantsExterior() && graphicsState.clipMode != FillRule::evenOdd;
    return mismatch ? error_Set(Error::ClipModeMismatch, Subsystem::vector) : 1;
}

void setClip(Path path, ClipFlags flags) {
    // A clip made again from its own points, as they were taken, keeps the region that they make.
    const Path& old = pathBlock.clipPath;
    const bool same =
        path.hasSamePoints(old) && path.isTrapezoidList == old.isTrapezoidList && flags == pathBlock.clipFlags;
    Path replaced = std::exchange(pathBlock.clipPath, std::move(path));
    pathBlock.clipFlags = flags;
    gs_DropPath(pathBlock.currentPath);
    gs_DropPath(replaced);
    if (!same) ge_ReleaseClipRegion();
}

void moveCurrentPathToClip() {
    pathBlock.currentPath.isTrapezoidList = false;
    setClip(pathBlock.currentPath, {graphicsState.clipMode, wantsExterior()});
}

bool makePageRectangle(Path& path) {
    const PixelBox& box = page.pageClipBox;
    const auto corner = [](int x, int y) { return FloatPoint{float(x), float(y)}; };
    gs_DropPath(path);
    path.isRectangle = vector_PathAddQuadrilateral(path, corner(box.left, box.bottom), corner(box.left, box.top),
                                                   corner(box.right, box.top), corner(box.right, box.bottom));
    return path.isRectangle;
}

// The sheet, and how much of its height the trapezoids of a fill have covered from side to side.
struct SheetCover {
    FixedBox sheet;
    int64_t coveredHeight;
};
SheetCover sheetCover;

// The trapezoids of one fill do not overlap, so those that reach across the sheet cover it when their heights on it add
// up to the sheet's.
bool addSheetCover(const FillTrapezoid& trapezoid) {
    const FixedBox& sheet = sheetCover.sheet;
    const Fixed top = std::max(trapezoid.yTop, sheet.top);
    const Fixed bottom = std::min(trapezoid.yBottom, sheet.bottom);
    const bool across = std::max(trapezoid.left.top, trapezoid.left.bottom) <= sheet.left &&
                        std::min(trapezoid.right.top, trapezoid.right.bottom) >= sheet.right;
    if (across && bottom > top) sheetCover.coveredHeight += int64_t(bottom) - top;
    return true;
}

// Whether the path holds the whole sheet under the clip's rule. A path that cannot be filled for want of memory is
// taken to hold it, which keeps the clip as producers of such paths mean it.
bool coversSheet(const Path& path) {
    sheetCover = {pixelsToFixed(page.pageClipBox), 0};
    if (!ge_FillPath(path, graphicsState.clipMode, false, addSheetCover)) return true;
    return sheetCover.coveredHeight >= int64_t(sheetCover.sheet.bottom) - sheetCover.sheet.top;
}

// Producers mean "no clip" by a path that surrounds the page at a great distance. Only a path that holds the whole
// sheet is taken for the sheet: any other keeps its own outline, however far its points lie.
bool clip_FarClipToPage() {
    Path& path = pathBlock.currentPath;
    const bool surrounds =
        std::max(path.box.left, path.box.top) < -13170 && std::min(path.box.right, path.box.bottom) > 13170;
    const auto isNear = [](const PathPoint& point) {
        return std::fabs(point.at.x) <= 10000 && std::fabs(point.at.y) <= 10000;
    };
    return !surrounds || std::ranges::any_of(path.points(), isNear) || !coversSheet(path) || makePageRectangle(path);
}

// Only the box grows, which is all that painting reads of a rectangular clip.
void widenIntoMargins(FloatBox& box) {
    const PageMargins margins = printJobInfo.pageMargins;
    if (margins.left > 1) box.left -= margins.left;
    if (margins.top > 1) box.top -= margins.top;
    if (margins.right > 95) box.right += margins.right;
    if (margins.bottom > 95) box.bottom += float(margins.bottom - 95);
}

// The part of the clip inside the path, or outside it, as trapezoids in workPath. The outside of a path is never taken
// for a box.
bool intersectIntoWorkPath(Path& path, Path& clip, bool outsidePath) {
    const ClipFlags flags = pathBlock.clipFlags;
    const bool pathIsBox = !outsidePath && vector_IsRectanglePath(path);
    const FixedBox pathBox = toFixed(path.box);
    fillOutputs = {ge_TrapToPath, ge_BoxToPath, ge_RectToPath};
    if (vector_IsRectanglePath(clip)) {
        if (pathIsBox && !flags.exterior) {
            const FixedBox common = intersection(pathBox, toFixed(clip.box));
            return common.left >= common.right || common.top >= common.bottom || ge_RectToPath(common);
        }
        if (!ge_SetupPaintClip()) return false;
        if (pathIsBox) return ge_ClipRegionFill(trapezoidOfBox(pathBox));
        return ge_FillPath(path, graphicsState.clipMode, outsidePath, ge_ClipRegionFill);
    }
    if (pathIsBox) {
        paintClip.paintClipMode = PaintClipMode::insideRectangle;
        paintClip.bounds = pathBox;
        return ge_FillPath(clip, flags.rule, flags.exterior, ge_ClipRegionFill);
    }
    return ge_BuildClipRegion(false) && ge_FillPath(path, graphicsState.clipMode, outsidePath, ge_ClipRegionSpan);
}

// Whether the clip is an inside rectangle that holds the whole sheet, beyond which nothing is painted anyway.
bool clipHoldsSheet() {
    Path& clip = pathBlock.clipPath;
    const PixelBox& sheet = page.pageClipBox;
    return !pathBlock.clipFlags.exterior && vector_IsRectanglePath(clip) && clip.box.left <= float(sheet.left) &&
           clip.box.top <= float(sheet.top) && clip.box.right >= float(sheet.right) &&
           clip.box.bottom >= float(sheet.bottom);
}

}  // namespace

bool clip_ResetToPage() {
    Path sheet;
    if (!makePageRectangle(sheet)) return false;
    setClip(std::move(sheet), {});
    return true;
}

int SetClipToPage() {
    if (!kernel_CheckNoAttributes()) return 0;
    return clip_ResetToPage() ? 1 : error_OutOfMemory();
}

int SetPathToClip() {
    if (!kernel_CheckNoAttributes()) return 0;
    gs_TrimPath(pathBlock.clipPath);
    Path replaced = std::exchange(pathBlock.currentPath, pathBlock.clipPath);
    gs_DropPath(replaced);
    Path& path = pathBlock.currentPath;
    // The path paints what its points hold.
    if (!std::exchange(path.boxIsWidened, false)) return 1;
    for (size_t i = 0; i < path.size(); ++i) {
        const FloatPoint at = path.points()[i].at;
        path.box = i == 0 ? FloatBox{at.x, at.y, at.x, at.y} : enclosing(path.box, FloatBox{at.x, at.y, at.x, at.y});
    }
    return 1;
}

int SetClipReplace() {
    if (!kernel_SoleAttribute(AttributeId::ClipRegion, Types::ubyte)) return 0;
    if (kernel_Unsigned(AttributeId::ClipRegion) > 1) return error_Set(Error::IllegalAttributeValue, Subsystem::state);
    if (!checkClipMode()) return 0;
    if (!wantsExterior() && !clip_FarClipToPage()) return error_OutOfMemory();
    moveCurrentPathToClip();
    return 1;
}

int SetClipRectangle() {
    static constexpr AttributeRule rules[] = {kRegionRule, {AttributeId::BoundingBox, Types::box, Presence::required}};
    if (!kernel_CheckAttributes(rules) || !checkClipMode()) return 0;
    Path outline;
    if (!vector_AddUserRectangle(outline, kernel_RealBox(AttributeId::BoundingBox))) return error_OutOfMemory();
    // The box of an exterior clip is the hole that the job cut, which stays as it was drawn.
    const bool widens = page.pageOriginCount > 1 && printJobInfo.widenPrintable != 0 && !wantsExterior();
    if (widens) widenIntoMargins(outline.box);
    outline.boxIsWidened = widens;
    setClip(std::move(outline), {FillRule::nonZero, wantsExterior()});
    return 1;
}

// The exterior form keeps what lies outside the path. The outside of no path is everything, which leaves the clip as
// it is; under a clip that holds the sheet the outside of the path becomes the clip.
int SetClipIntersect() {
    if (!kernel_CheckAttributes({&kRegionRule, 1}) || !checkClipMode()) return 0;
    Path& path = pathBlock.currentPath;
    const bool outside = wantsExterior();
    if (outside && path.empty()) return 1;
    if (outside && clipHoldsSheet()) {
        moveCurrentPathToClip();
        return 1;
    }
    const bool complete =
        path.empty() || pathBlock.clipPath.empty() || intersectIntoWorkPath(path, pathBlock.clipPath, outside);
    Path pieces = std::exchange(workPath, {});
    if (!complete) return error_OutOfMemory();
    vector_CompactPath(pieces);
    pieces.isTrapezoidList = true;
    setClip(std::move(pieces), {});
    return 1;
}

}  // namespace vesk
