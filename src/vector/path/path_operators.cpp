// The cursor, line, Bezier and rectangle operators.
#include "base/attributes.h"
#include "base/bytes.h"
#include "base/embedded_data.h"
#include "vector/lifecycle.h"
#include "vector/operators.h"
#include "vector/path/path_block.h"
#include "vector/state/save_stack.h"
#include "vector/state/transform.h"

namespace vesk {
namespace {

// The point of the last SetCursor. While it still maps to the current point, relative lines step in user space and
// gather no rounding error.
FloatPoint cursorUserPoint{};

enum class PointType { ubyte, sbyte, uint16, sint16 };

constexpr AttributeRule kPointTypeRule = {AttributeId::PointType, Types::ubyte, Presence::optional, Subsystem::kernel,
                                          kernel_AtMost<int(PointType::sint16), Subsystem::vector>};

FloatPoint currentPoint() { return pathBlock.currentPath.last().at; }

FloatPoint steppedFrom(FloatPoint start, FloatPoint userStep) {
    const FloatPoint step = state_TransformVector(userStep);
    return {start.x + step.x, start.y + step.y};
}

int append(FloatPoint at, PointKind kind) {
    return vector_PathAddPoint(pathBlock.currentPath, at, kind) ? 1 : error_OutOfMemory();
}

int requireCursor() {
    return pathBlock.currentPath.empty() ? error_Set(Error::CurrentCursorUndefined, Subsystem::ge) : 1;
}

// For the operators that report an empty attribute list before a missing cursor, and that before a wrong attribute.
int requireAttributeAndCursor() {
    return attributeList.attributeCount == 0 ? error_Set(Error::MissingAttribute) : requireCursor();
}

int reopenClosedSubpath() {
    return pathBlock.currentPath.last().kind == PointKind::close ? append(currentPoint(), PointKind::moveTo) : 1;
}

int pointDataAttributes() { return kernel_Has(AttributeId::NumberOfPoints) + kernel_Has(AttributeId::PointType); }

PointType pointType() { return PointType(kernel_Unsigned(AttributeId::PointType)); }

size_t coordinateSize(PointType type) { return type >= PointType::uint16 ? 2 : 1; }

size_t pointDataLength() { return 2 * coordinateSize(pointType()) * kernel_Unsigned(AttributeId::NumberOfPoints); }

float coordinateAt(const uint8_t* bytes, PointType type) {
    switch (type) {
        case PointType::ubyte: return *bytes;
        case PointType::sbyte: return int8_t(*bytes);
        case PointType::uint16: return loadLittle<uint16_t>(bytes);
        default: return loadLittle<int16_t>(bytes);
    }
}

// Reads the operator's embedded points and calls add(point) for each, until one call returns 0.
template <class Add>
int readPoints(Add&& add) {
    const PointType type = pointType();
    const size_t size = coordinateSize(type);
    uint8_t pointDataBuffer[512];
    for (size_t left = pointDataLength(); left > 0;) {
        const std::span<uint8_t> piece(pointDataBuffer, std::min(left, sizeof pointDataBuffer));
        if (!(size == 2 ? kernel_ReadDataWords(piece) : kernel_ReadData(piece))) return 0;
        for (size_t i = 0; i < piece.size(); i += 2 * size) {
            if (!add(FloatPoint{coordinateAt(&piece[i], type), coordinateAt(&piece[i + size], type)})) return 0;
        }
        left -= piece.size();
    }
    return 1;
}

template <class ToDevice>
int addLines(ToDevice&& toDevice) {
    static constexpr AttributeRule rules[] = {
        {AttributeId::EndPoint, Types::point, Presence::optional},
        {AttributeId::NumberOfPoints, Types::ubyte | Types::uint16, Presence::optional},
        kPointTypeRule,
    };
    if (!kernel_CheckAttributes(rules)) return 0;
    const bool single = kernel_Has(AttributeId::EndPoint);
    if (single && pointDataAttributes() > 0) return error_Set(Error::IllegalAttributeCombination);
    if (!reopenClosedSubpath()) return 0;

    const auto addLine = [&](FloatPoint user) { return append(toDevice(user), PointKind::lineTo); };
    if (single) return addLine(kernel_RealXy(AttributeId::EndPoint));
    if (pointDataAttributes() < 2) return error_Set(Error::MissingAttribute);
    const std::optional<uint32_t> length = kernel_ReadDataLength();
    return length && kernel_CheckDataLength(*length, pointDataLength(), Subsystem::vector) &&
           kernel_CheckDataSource(Subsystem::vector) && readPoints(addLine);
}

// The user cursor moves in whole units. It keeps coordinates of any size: a cursor beyond the signed 16-bit range, as
// fine units and unsigned points give, is no cue to jump to the other side of the page.
FloatPoint stepUserCursor(FloatPoint step) {
    const auto whole = [](float coordinate) { return float(toInt(coordinate)); };
    cursorUserPoint = {whole(cursorUserPoint.x + step.x), whole(cursorUserPoint.y + step.y)};
    return state_TransformPoint(cursorUserPoint);
}

int checkWholeSegments(const Attribute& count) {
    return count.integer() % 3 == 0 ? 1 : error_Set(Error::IllegalDataValue, Subsystem::vector);
}

int addBeziers(bool relative) {
    static constexpr AttributeId kPointIds[] = {AttributeId::ControlPoint1, AttributeId::ControlPoint2,
                                                AttributeId::EndPoint};
    static constexpr AttributeRule rules[] = {
        {AttributeId::ControlPoint1, Types::point, Presence::optional},
        {AttributeId::ControlPoint2, Types::point, Presence::optional},
        {AttributeId::EndPoint, Types::point, Presence::optional},
        {AttributeId::NumberOfPoints, Types::ubyte | Types::uint16, Presence::optional, Subsystem::kernel,
         checkWholeSegments},
        kPointTypeRule,
    };
    if (!requireCursor() || !kernel_CheckAttributes(rules) || !reopenClosedSubpath()) return 0;
    const auto pointsGiven = std::ranges::count_if(kPointIds, kernel_Has);
    if (pointsGiven > 0 && pointDataAttributes() > 0) return error_Set(Error::IllegalAttributeCombination);

    FloatPoint segmentStart{};
    int added = 0;
    const auto addPoint = [&](FloatPoint user) {
        if (added++ % 3 == 0) segmentStart = currentPoint();
        return append(relative ? steppedFrom(segmentStart, user) : state_TransformPoint(user), PointKind::bezier);
    };
    if (pointsGiven == 3) return std::ranges::all_of(kPointIds, addPoint, kernel_RealXy);
    if (pointDataAttributes() < 2) return error_Set(Error::MissingData);
    const std::optional<uint32_t> length = kernel_ReadDataLength(Subsystem::ge);
    return length && kernel_CheckDataSource(Subsystem::vector) &&
           kernel_CheckDataLength(*length, pointDataLength(), Subsystem::vector) && readPoints(addPoint);
}

}  // namespace

void vector_ResetPathState() { pathBlock = {}; }

void vector_InitPathState() {
    vector_ResetPathState();
    cursorUserPoint = {};
}

bool vector_AddUserBox(Path& path, const FloatBox& box) {
    const FloatPoint first = state_TransformPoint({box.left, box.top});
    const FloatPoint third = state_TransformPoint({box.right, box.bottom});
    // Where the CTM has no terms across the axes, a corner's x comes from its column alone and its y from its row, so
    // the other two corners are made of these two. The terms across are zeros then, which leave a sum as it is, but
    // for the sign of a sum that is zero itself, and for a coordinate without bounds, which they make no number.
    const AffineMatrix& m = graphicsState.ctm;
    const bool fromTwo = m.b == 0 && m.c == 0 && std::isfinite(box.left) && std::isfinite(box.top) &&
                         std::isfinite(box.right) && std::isfinite(box.bottom) && first.x != 0 && first.y != 0 &&
                         third.x != 0 && third.y != 0;
    const FloatPoint second = fromTwo ? FloatPoint{first.x, third.y} : state_TransformPoint({box.left, box.bottom});
    const FloatPoint fourth = fromTwo ? FloatPoint{third.x, first.y} : state_TransformPoint({box.right, box.top});
    return vector_PathAddQuadrilateral(path, first, second, third, fourth);
}

bool vector_AddUserRectangle(Path& path, const FloatBox& box) {
    if (!vector_AddUserBox(path, box)) return false;
    path.isRectangle = path.size() == 5 && keepsAxes(graphicsState.ctm);
    return true;
}

int NewPath() {
    if (!kernel_CheckNoAttributes()) return 0;
    gs_DropPath(pathBlock.currentPath);
    return 1;
}

int SetCursor() {
    if (!kernel_SoleAttribute(AttributeId::Point, Types::point)) return 0;
    cursorUserPoint = kernel_RealXy(AttributeId::Point);
    return append(state_TransformPoint(cursorUserPoint), PointKind::moveTo);
}

int SetCursorRel() {
    if (!requireAttributeAndCursor() || !kernel_SoleAttribute(AttributeId::Point, Types::point)) return 0;
    return append(steppedFrom(currentPoint(), kernel_RealXy(AttributeId::Point)), PointKind::moveTo);
}

int LinePath() { return requireAttributeAndCursor() && addLines(state_TransformPoint); }

int LineRelPath() {
    if (!requireAttributeAndCursor()) return 0;
    if (state_TransformPoint(cursorUserPoint) == currentPoint()) return addLines(stepUserCursor);
    return addLines([](FloatPoint step) { return steppedFrom(currentPoint(), step); });
}

int BezierPath() { return addBeziers(false); }

int BezierRelPath() { return addBeziers(true); }

int RectanglePath() {
    if (!kernel_SoleAttribute(AttributeId::BoundingBox, Types::box)) return 0;
    return vector_AddUserRectangle(pathBlock.currentPath, kernel_RealBox(AttributeId::BoundingBox))
               ? 1
               : error_OutOfMemory();
}

int CloseSubPath() {
    if (!kernel_CheckNoAttributes()) return 0;
    const Path& path = pathBlock.currentPath;
    if (path.empty() || path.last().kind == PointKind::close) return 1;
    return append(path.points()[path.subpathStart].at, PointKind::close);
}

}  // namespace vesk
