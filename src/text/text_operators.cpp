// Text and TextPath. The pen moves by the spacing that comes with the string, never by the widths of the font.
#include <bit>

#include "base/attributes.h"
#include "raster/color/color_state.h"
#include "text/fonts/font_record.h"
#include "text/glyph_matrix.h"
#include "text/glyphs/glyph_place.h"
#include "text/operators.h"
#include "text/outline_hooks.h"
#include "text/text_state.h"
#include "vector/clip/paint_clip.h"
#include "vector/list/writer.h"
#include "vector/path/path_block.h"
#include "vector/state/transform.h"

namespace vesk {
namespace {

constexpr uint16_t kSpace = 32;
constexpr uint8_t kRopKeepDestination = 0xAA;
constexpr float kLeastClipExtent = 0.5f;
constexpr size_t kListBytesBeforeReset = 0x150000;

// Borrows the operator's attributes. A spacing array that was left out is null and counts as zero
// on its axis.
struct TextString {
    const Attribute* codes = nullptr;
    const Attribute* xSpacing = nullptr;
    const Attribute* ySpacing = nullptr;

    size_t size() const { return codes->count; }
    uint16_t code(size_t i) const { return uint16_t(codes->integer(i)); }
    PixelPoint spacing(size_t i) const {
        return {xSpacing ? xSpacing->integer(i) : 0, ySpacing ? ySpacing->integer(i) : 0};
    }
};

// The checks that both operators start with.
int readString(TextString& string) {
    constexpr Types spacing = Types::ubyteArray | Types::uint16Array | Types::sint16Array;
    static constexpr AttributeRule rules[] = {
        {AttributeId::TextData, Types::ubyteArray | Types::uint16Array, Presence::required},
        {AttributeId::XSpacingData, spacing, Presence::optional},
        {AttributeId::YSpacingData, spacing, Presence::optional}};
    if (!kernel_CheckAttributes(rules)) return 0;
    string = {kernel_Find(AttributeId::TextData), kernel_Find(AttributeId::XSpacingData),
              kernel_Find(AttributeId::YSpacingData)};
    // Spacing is read with the index of the character, so each array given must be as long as the
    // string.
    for (const Attribute* array : {string.xSpacing, string.ySpacing}) {
        if (array && array->count != string.size()) return error_Set(Error::IllegalArraySize, Subsystem::text);
    }
    if (!graphicsState.currentFont) return error_Set(Error::NoCurrentFont, Subsystem::text);
    // An empty string goes on without data; a count with no data behind it ends the operator.
    return string.codes->array != nullptr || string.size() == 0;
}

int setGlyphMatrix() {
    if (!font_IsScalableKind(graphicsState.fontKind)) return text_BitmapMatrix();
    text_FontScaleMatrix();
    text_CharMatrix();
    return 1;
}

// Resident fonts leave out the space, and a 1200-dpi font everything.
bool fontDraws(uint16_t code) {
    const uint16_t kind = graphicsState.fontKind;
    return kind & kFontDownloaded ? !(kind & kFont1200Dpi) : code != kSpace;
}

// Called again before a retry, because the retry hooks have reset the scale state by then.
void announceOutlineText() {
    const uint16_t kind = graphicsState.fontKind;
    if (kind != kResidentBitmapKind && !font_IsPrintableBitmapKind(kind)) text_OutlineTextHook(OutlineMode::text);
}

void setPen(FloatPoint at) {
    textState.penF = at;
    textState.textPen = {toInt(at.x), toInt(at.y)};
}

// Needs a path that is not empty, which both operators check first. The path is unshared here
// because moveCurrentPointToPen will append to it.
int startAtCurrentPoint() {
    if (!vector_UnsharePath(pathBlock.currentPath)) return error_OutOfMemory();
    setPen(pathBlock.currentPath.last().at);
    return 1;
}

int moveCurrentPointToPen() {
    const FloatPoint at{float(textState.textPen.x), float(textState.textPen.y)};
    return vector_PathAddPoint(pathBlock.currentPath, at, PointKind::moveTo) ? 1 : error_OutOfMemory(Subsystem::text);
}

// True when the ctm is, bit for bit, a quarter turn without scale.
bool unitsArePixels() {
    static constexpr GlyphMatrix turns[] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
    const auto bits = [](const GlyphMatrix& m) { return std::bit_cast<std::array<uint32_t, 4>>(m); };
    const AffineMatrix& ctm = graphicsState.ctm;
    return std::ranges::find(turns, bits({ctm.a, ctm.b, ctm.c, ctm.d}), bits) != std::end(turns);
}

// In whole pixels the integer pen is stepped on its own, so that neither a fraction nor its rounding moves a glyph.
void advancePen(PixelPoint spacing, bool inWholePixels) {
    if (spacing == PixelPoint{}) return;
    const FloatPoint step = state_TransformVector({float(spacing.x), float(spacing.y)});
    // Saved first, because setPen replaces textPen with the rounded sum.
    const PixelPoint from = textState.textPen;
    setPen({textState.penF.x + step.x, textState.penF.y + step.y});
    if (inWholePixels) {
        // A pen at 10 with a step of 7 reaches 17 whatever fraction penF carries. Sums beyond the
        // range of int stop at its limits.
        textState.textPen = {saturate(int64_t(from.x) + toInt(step.x)), saturate(int64_t(from.y) + toInt(step.y))};
    }
}

bool setUpBrush() {
    writer.curStateWord = dlStateWord(rop_EffectiveOpaqueSource());
    return ge_SetupBrush(colorState.brush, colorState.brush.matrixSet, ObjectClass::text);
}

bool brushLeavesNoMark() {
    return colorState.brush.kind == SourceKind::null && graphicsState.effectiveRop3 == kRopKeepDestination;
}

// The error page sets its text while an error stands; that one is neither retried nor replaced.
int drawWithRetry(uint16_t code) {
    // Noted before drawing, since afterwards an older error could not be told from one that this
    // glyph caused.
    const bool mayRetry = errorRecord.code == Error::none && !textState.glyphReclaimFailed;
    // The result is ignored: a missing glyph is no error and leaves a gap, while a lack of memory
    // shows in the error record.
    text_DrawChar(code);
    if (mayRetry && errorRecord.code == Error::InsufficientMemory) {
        // Cleared so that the test after the second try sees only what that try reported.
        errorRecord.code = Error::none;
        text_RunRetryHooks();
        announceOutlineText();
        text_DrawChar(code);
        if (errorRecord.code == Error::InsufficientMemory) return 0;
    }
    // The memory flag ends the string even where no retry was allowed.
    return memoryState.memFailed ? error_OutOfMemory() : 1;
}

int walkString(const TextString& string, bool drawing) {
    const bool inWholePixels = unitsArePixels();
    for (size_t i = 0; i < string.size(); ++i) {
        const uint16_t code = string.code(i);
        // The glyph is placed before the step, so spacing i separates character i from the next
        // one.
        if (drawing && fontDraws(code) && !drawWithRetry(code)) return 0;
        advancePen(string.spacing(i), inWholePixels);
    }
    return 1;
}

}  // namespace

int Text() {
    TextString string;
    if (!readString(string) || !setGlyphMatrix()) return 0;
    if (pathBlock.currentPath.empty()) return error_Set(Error::CurrentCursorUndefined, Subsystem::image);
    announceOutlineText();

    const bool visible = !clip_HidesEverything(kLeastClipExtent, kLeastClipExtent);
    // The paint clip is needed only for visible text, but the brush is set up in either case.
    if ((visible && !ge_SetupPaintClip()) || !setUpBrush()) return error_OutOfMemory();
    // Text that would leave no mark is still walked, so that the current point ends where it would
    // after painting.
    if (!startAtCurrentPoint() || !walkString(string, visible && !brushLeavesNoMark())) return 0;

    // Looked at once per string, so the lists can grow past the limit while a string is being set.
    if (displayLists.dlTotalBytes > kListBytesBeforeReset && !ge_ResetBands(0, page.bandCount - 1)) {
        return error_OutOfMemory();
    }
    // Comes last, so a string that fails midway leaves the current point where it was.
    return moveCurrentPointToPen();
}

int TextPath() {
    TextString string;
    if (!readString(string)) return 0;
    if (!(graphicsState.fontKind & (kFontTrueType | kFontSecondGroup))) {
        return error_Set(Error::IllegalFontData, Subsystem::text);
    }
    if (!setGlyphMatrix()) return 0;
    if (pathBlock.currentPath.empty()) return error_Set(Error::CurrentCursorUndefined, Subsystem::ge);
    text_OutlineTextHook(OutlineMode::textPath);

    if (!startAtCurrentPoint()) return 0;
    for (size_t i = 0; i < string.size(); ++i) {
        // The hook returns no glyph, so the effect of the loop is the movement of the pen.
        if (fontDraws(string.code(i))) font_OutlineGlyphHook(OutlineMode::textPath, string.code(i));
        // Steps the fractional pen even under a unit ctm, so textPen is its rounded position after
        // each step with spacing.
        advancePen(string.spacing(i), false);
    }
    return moveCurrentPointToPen();
}

}  // namespace vesk
