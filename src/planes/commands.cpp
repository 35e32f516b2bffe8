#include "planes/commands.h"

#include "planes/plane_walkers.h"
#include "render/mask_object.h"

namespace vesk {
namespace {

// Made for one object. Every span of a plane meets the band's limits here.
class PlanePainter {
public:
    PlanePainter(const PlaneEngine& engine, const PlanePattern& pattern)
        : state_(engine.state),
          pattern_(pattern),
          span_{.patternX = pattern.origin.x,
                .rop = state_.combines ? state_.rop_CurrentFn : nullptr,
                .rop_Pattern = &engine.rop_Pattern} {}

    void operator()(int y, int x0, int x1) {
        if (moveTo(y, x0, x1)) pattern_.fillSpanFn(span_);
    }

    // Where the object's bits are set; y is one of its rows.
    void paintBits(int y, int x0, int x1, const MaskRows& mask) {
        if (!moveTo(y, std::max(x0, mask.box.left), std::min(x1, mask.box.right))) return;
        span_.objectRow = {mask.row(y), mask.wordsPerRow};
        span_.objectX = mask.box.left;
        pattern_.maskSpanFn(span_);
    }

private:
    // False when the clip leaves nothing of the span.
    bool moveTo(int y, int x0, int x1) {
        const PixelBox visible = intersection(state_.clip, {x0, y, x1, y});
        if (isEmpty(visible)) return false;
        patternRow_ = y == lastY_ + 1 ? patternRow_ + 1 : floorMod(y - pattern_.origin.y, pattern_.rows);
        if (patternRow_ == pattern_.rows) patternRow_ = 0;
        lastY_ = y;
        const BandPlay& band = state_.play.band;
        span_.row = state_.play.planeBuffer + size_t(y - band.bandTop) * band.wordsPerRow;
        span_.x0 = visible.left;
        span_.x1 = visible.right;
        span_.patternRow = {pattern_.bits + size_t(patternRow_) * pattern_.wordsPerRow, size_t(pattern_.wordsPerRow)};
        return true;
    }

    const PlanePlayerState& state_;
    const PlanePattern& pattern_;
    PlaneSpan span_;
    int lastY_ = INT32_MIN;
    int patternRow_ = 0;
};

void clip_LookupRect(PlanePlayerState& state, DlCommand command) {
    const ClipRect* rect = dlReadClip(command, state.cursor, state.play.band.clipTable);
    state.clip = rect ? intersection(state.limits, {rect->left, rect->top, rect->right, rect->bottom}) : state.limits;
}

void band_PlaneCmdMask(PlanePlayerState& state, DlCommand command, PlanePainter& paint) {
    const MaskRows mask = band_ReadMaskRows(command, state.cursor, state.clip);
    for (int y = mask.box.top; y <= mask.box.bottom; ++y) paint.paintBits(y, mask.box.left, mask.box.right, mask);
}

void band_PlaneCmdMaskTraps(PlanePlayerState& state, DlCommand command, PlanePainter& paint) {
    const MaskRows mask = band_ReadMaskRows(command, state.cursor, state.clip);
    for (uint32_t i = 0; i < dlCount(command); ++i) {
        band_WalkMaskTrapezoid(state.cursor.shortTrapezoid(), mask.box,
                               [&](int y, int x0, int x1) { paint.paintBits(y, x0, x1, mask); });
    }
}

void band_PlaneCmdRect(PlanePlayerState& state, PlanePainter& paint) {
    const PixelPoint topLeft = state.cursor.point();
    band_WalkRect(topLeft, state.cursor.point(), state.clip, paint);
}

void band_PlaneCmdLine(PlanePlayerState& state, PlanePainter& paint) {
    const PixelPoint upper = state.cursor.point();
    band_WalkPlaneLine(upper, state.cursor.point(), state.clip, paint);
}

void band_PlaneCmdTrapezoids(PlanePlayerState& state, DlCommand command, PlanePainter& paint) {
    for (uint32_t i = 0; i < dlCount(command); ++i) {
        band_WalkPlaneTrapezoid(state.cursor.longTrapezoid(), state.clip, paint);
    }
}

void band_PlaneCmdParallelogram(PlanePlayerState& state, DlCommand command, Enclosure enclosure, PlanePainter& paint) {
    const Parallelogram shape = {state.cursor.fixedPoint(), state.cursor.fixedPoint(), state.cursor.fixedPoint()};
    if (enclosure == Enclosure::group) return band_WalkGroupParallelogram(shape, state.clip, paint);
    band_WalkPlaneParallelogram(shape, dlClipReference(command) != kNoClip, state.clip, paint);
}

void band_PlaneCmdTriangle(PlanePlayerState& state, PlanePainter& paint) {
    band_WalkTriangle({state.cursor.point(), state.cursor.point(), state.cursor.point()}, state.clip, paint);
}

}  // namespace

void band_PlaneDrawCommand(const PlaneEngine& engine, DlCommand command, const PlanePattern* pattern,
                           Enclosure enclosure) {
    PlanePlayerState& state = engine.state;
    clip_LookupRect(state, command);
    if (!pattern || !state.play.planeBuffer) return state.cursor.skip(dlOperandWords(command));
    PlanePainter paint(engine, *pattern);
    switch (dlOpcode(command)) {
        case DL_GLYPH:
        case DL_STAMP: return band_PlaneCmdMask(state, command, paint);
        case DL_GLYPH_TRAPS:
        case DL_STAMP_TRAPS: return band_PlaneCmdMaskTraps(state, command, paint);
        case DL_RECT: return band_PlaneCmdRect(state, paint);
        case DL_LINE: return band_PlaneCmdLine(state, paint);
        case DL_TRAPEZOIDS: return band_PlaneCmdTrapezoids(state, command, paint);
        case DL_PARALLELOGRAM: return band_PlaneCmdParallelogram(state, command, enclosure, paint);
        case DL_TRIANGLE: return band_PlaneCmdTriangle(state, paint);
        default: return state.cursor.skip(dlOperandWords(command));
    }
}

}  // namespace vesk
