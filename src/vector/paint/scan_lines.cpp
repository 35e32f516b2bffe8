// BeginScan, ScanLineRel and EndScan: runs of pixels given line by line.
#include "base/attributes.h"
#include "base/bytes.h"
#include "base/embedded_data.h"
#include "vector/clip/paint_clip.h"
#include "vector/clip/trapezoid_clip.h"
#include "vector/lifecycle.h"
#include "vector/list/write_shapes.h"
#include "vector/list/writer.h"
#include "vector/operators.h"
#include "vector/path/path_block.h"

namespace vesk {
namespace {

constexpr uint8_t kScanFormat = 3;
constexpr uint8_t kBytePairs = 0;
constexpr uint8_t kWordPairs = 2;

// What BeginScan found: a block left open across EndPage paints the pages that follow with it.
struct ScanSetting {
    Path clipPath;
    ClipFlags clipFlags;
    Shared<ClipRegion> clipRegion;  // built for the page being drawn
    PaintSource brush;
    DlCommand stateWord = 0;
};

struct ScanState {
    bool scanBegun = false;
    bool scanLineSeen = false;
    bool visible = false;
    int pageSerial = 0;  // the clip and the brush were set up for this page
    int firstPageSerial = 0;
    ScanSetting setting;
};

ScanState scan;

// The embedded data of one operator. Lines are read whatever length was announced, which is checked afterwards.
struct ScanReader {
    uint64_t consumed = 0;

    std::optional<int> read(size_t size) {
        uint8_t bytes[2] = {};
        consumed += size;
        if (!kernel_ReadDataWords({bytes, size})) return {};
        return loadLittle<uint16_t>(bytes);
    }
};

// A run includes both its ends.
FixedBox toEdges(const FixedBox& run) {
    return {run.left, run.top, fixAdd(run.right, kFixedOne), fixAdd(run.bottom, kFixedOne)};
}

bool groupIsReady(const FixedBox& box) { return !writer.groupMode || ge_EmitBBox(box); }

void fillRun(const FixedBox& run) {
    if (groupIsReady(toEdges(run))) ge_FillRect(toEdges(run));
}

// This clip works on whole pixels, and leaves the fractions alone.
void paintInsideRectangle(const FixedBox& run) {
    const PixelBox visible = intersection(wholeParts(run), wholeParts(paintClip.bounds));
    if (isEmpty(visible)) return;
    const FixedBox whole = pixelsToFixed(visible);
    fillRun({whole.left | fractionPart(run.left), whole.top | fractionPart(run.top),
             whole.right | fractionPart(run.right), whole.bottom | fractionPart(run.bottom)});
}

void paintOutsideRectangle(const FixedBox& run) {
    if (contains(wholeParts(toFixed(pathBlock.clipPath.box)), wholeParts(run))) return;
    for (const FixedBox& strip : paintClip.boxes()) {
        if (const FixedBox visible = intersection(run, strip); !isEmpty(visible)) fillRun(visible);
    }
}

void paintRun(const FixedBox& run) {
    if (!scan.visible) return;
    switch (paintClip.paintClipMode) {
        case PaintClipMode::insideRectangle: return paintInsideRectangle(run);
        case PaintClipMode::outsideRectangle: return paintOutsideRectangle(run);
        case PaintClipMode::region:
            if (groupIsReady(toEdges(run))) ge_ClipRegionRect(toEdges(run));
    }
}

// Positions along a line are 16.16 wide enough for a line that starts far off the page; only its runs are brought
// into range.
using WidePoint = Point<int64_t>;
constexpr int64_t kFarthest = int64_t(1) << 60;

int64_t wideFixed(double value) {
    return std::isnan(value) ? 0 : int64_t(std::clamp(value * kFixedOne, -0x1p60, 0x1p60));
}

WidePoint lineStart(int16_t x, int16_t y) {
    const AffineMatrix& m = graphicsState.ctm;
    const FloatPoint device = {y * m.c + x * m.a + m.tx, x * m.b + y * m.d + m.ty};
    if (x == INT16_MIN || y == INT16_MIN)
        return {int64_t(toInt(device.x)) * kFixedOne, int64_t(toInt(device.y)) * kFixedOne};
    return {wideFixed(device.x), wideFixed(device.y)};
}

// A run's end brought into range. One beyond it stops at a whole pixel, so that a clip cuts it as it cuts any run
// that reaches past the clip.
Fixed runEnd(int64_t at) { return Fixed(std::clamp<int64_t>(at, INT32_MIN, kFixedOne * 32767)); }

int paintLine(ScanReader& reader) {
    const std::optional<int> x = reader.read(2), y = reader.read(2), pairCount = reader.read(2),
                             pairType = reader.read(1);
    if (!x || !y || !pairCount || !pairType) return 0;
    if (*pairType != kBytePairs && *pairType != kWordPairs) return error_Set(Error::IllegalDataValue, Subsystem::image);

    const AffineMatrix& m = graphicsState.ctm;
    // The runs lie along device x unless the page is turned a quarter, as BeginScan judged it.
    const bool level = !nearlyTurnsAxes(m);
    const WidePoint start = lineStart(int16_t(*x), int16_t(*y));
    const Fixed thickness = toFixed(level ? m.d : m.c);
    const Fixed nearSide = saturate(level ? start.y : start.x);
    const Fixed farSide = fixAdd(nearSide, thickness > 0 ? thickness - kFixedOne : thickness + kFixedOne);
    const auto advanced = [&](int64_t from, int units) {
        return std::clamp(from + wideFixed(float(units) * (level ? m.a : m.b)), -kFarthest, kFarthest);
    };

    int64_t end = level ? start.x : start.y;
    const size_t size = *pairType == kWordPairs ? 2 : 1;
    for (int pair = 0; pair < *pairCount; ++pair) {
        const std::optional<int> offset = reader.read(size), length = reader.read(size);
        if (!offset || !length) return 0;
        const int64_t from = advanced(end, *offset);
        end = advanced(from, *length);
        paintRun(level ? boxOfCorners<Fixed>({runEnd(from), nearSide}, {runEnd(end), farSide})
                       : boxOfCorners<Fixed>({nearSide, runEnd(from)}, {farSide, runEnd(end)}));
        if (memoryState.memFailed) return error_OutOfMemory();
    }
    return 1;
}

int paintLines(uint32_t lineCount, uint32_t announcedLength) {
    ScanReader reader;
    const std::optional<int> format = reader.read(1);
    if (!format) return 0;
    if (*format != kScanFormat) return error_Set(Error::IllegalDataValue, Subsystem::image);
    fillOutputs.fillTrapezoidOut = ge_FillTrapezoidList;
    for (uint32_t line = 0; line < lineCount; ++line) {
        if (!paintLine(reader)) return 0;
    }
    return kernel_CheckDataLength(announcedLength, reader.consumed, Subsystem::kernel);
}

// False when memory ran out.
bool setUpPainting() {
    const ScanSetting& setting = scan.setting;
    scan.visible = !clip_HidesEverything(1, 1) && setting.brush.kind != SourceKind::null;
    writer.curStateWord = setting.stateWord;
    scan.pageSerial = writer.dlPageSerial;
    return !scan.visible ||
           (ge_SetupPaintClip() && ge_SetupBrush(setting.brush, setting.brush.matrixSet, ObjectClass::vector));
}

// On a later page the clip of BeginScan stands in for the page's own while the runs are painted.
struct BeginScanClip {
    bool lent = scan.firstPageSerial != writer.dlPageSerial;

    BeginScanClip() { swapped(); }
    ~BeginScanClip() { swapped(); }
    BeginScanClip(const BeginScanClip&) = delete;
    BeginScanClip& operator=(const BeginScanClip&) = delete;

    void swapped() const {
        if (!lent) return;
        std::swap(pathBlock.clipPath, scan.setting.clipPath);
        std::swap(pathBlock.clipFlags, scan.setting.clipFlags);
        std::swap(pathBlock.clipRegion, scan.setting.clipRegion);
    }
};

int paintLinesOnThisPage(uint32_t lineCount, uint32_t announcedLength) {
    const BeginScanClip clip;
    if (scan.pageSerial != writer.dlPageSerial) {
        if (clip.lent) pathBlock.clipRegion = {};  // it was built for an earlier page
        if (!setUpPainting()) return error_OutOfMemory();
    }
    return paintLines(lineCount, announcedLength);
}

}  // namespace

void scan_ResetState() {
    scan = {};
    paintClip.keepThinPieces = false;
}

void scan_ResetAtSessionEnd() {
    scan_ResetState();
    kernel_ExpectAnyOperator();
}

int BeginScan() {
    if (!kernel_CheckNoAttributes()) return 0;
    if (!nearlyKeepsAxes(graphicsState.ctm)) return error_SetDetailed(Error::InternalError, Subsystem::scanLine, 22);
    scan = {.scanBegun = true,
            .firstPageSerial = writer.dlPageSerial,
            .setting = {.clipPath = pathBlock.clipPath,
                        .clipFlags = pathBlock.clipFlags,
                        .brush = colorState.brush,
                        .stateWord = dlStateWord(graphicsState.effectiveRop3)}};
    if (!setUpPainting()) return error_OutOfMemory();
    paintClip.keepThinPieces = true;
    kernel_ExpectOperator(Opcode::ScanLineRel);
    return 1;
}

int ScanLineRel() {
    static constexpr AttributeRule rules[] = {
        {AttributeId::NumberOfScanLines, Types::uint16, Presence::optional, Subsystem::scanLine}};
    if (!scan.scanBegun) return error_Set(Error::IllegalOperatorSequence);
    if (!kernel_CheckAttributes(rules)) return 0;
    const std::optional<uint32_t> length = kernel_ReadDataLength();
    if (!length || !kernel_CheckDataSource(Subsystem::image)) return 0;
    if (*length > 0 && !paintLinesOnThisPage(kernel_Unsigned(AttributeId::NumberOfScanLines, 1), *length)) return 0;
    scan.scanLineSeen = true;
    kernel_ExpectOperator(Opcode::ScanLineRel, Opcode::EndScan);
    return 1;
}

int EndScan() {
    if (!scan.scanLineSeen) return error_Set(Error::IllegalOperatorSequence);
    if (!NewPath()) return 0;
    scan_ResetAtSessionEnd();
    return 1;
}

}  // namespace vesk
