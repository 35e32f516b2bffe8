// The path operators for ellipses, arcs, chords, pies and rounded rectangles.
#include "base/attributes.h"
#include "vector/operators.h"
#include "vector/path/arc_builder.h"
#include "vector/path/path_block.h"
#include "vector/state/transform.h"

namespace vesk {
namespace {

using enum PointKind;

constexpr AttributeRule kBoxRule = {AttributeId::BoundingBox, Types::box, Presence::required};
constexpr AttributeRule kStartRule = {AttributeId::StartPoint, Types::point, Presence::required};
constexpr AttributeRule kEndRule = {AttributeId::EndPoint, Types::point, Presence::required};
constexpr AttributeRule kWedgeRules[] = {kBoxRule, kStartRule, kEndRule};

// The BoundingBox attribute, in user space and with its corners as given.
struct Frame {
    // Constructing a Frame reads the attribute, so an operator must have checked its attributes
    // before it makes one.
    FloatBox box = kernel_RealBox(AttributeId::BoundingBox);

    FloatPoint centre() const { return {(box.left + box.right) / 2, (box.top + box.bottom) / 2}; }
    // Signed: a component is negative when the box is given from right to left or from bottom to
    // top. ellipse() therefore takes absolute values, while RoundRectanglePath relies on the
    // signs.
    FloatPoint halfSize() const { return {(box.right - box.left) / 2, (box.bottom - box.top) / 2}; }
    bool isFlat() const { return box.left == box.right || box.top == box.bottom; }
    // A box given from its top right or bottom left corner is traced the other way round.
    bool isMirrored() const { return (box.left < box.right) != (box.top < box.bottom); }
    CurveBuffer ellipse() const { return {centre(), {std::fabs(halfSize().x), std::fabs(halfSize().y)}}; }
    FloatPoint firstCorner() const { return state_TransformPoint({box.left, box.top}); }
    FloatPoint secondCorner() const { return state_TransformPoint({box.right, box.bottom}); }
};

int append(std::initializer_list<PathPoint> points) {
    return vector_PathAddPoints(pathBlock.currentPath, points) ? 1 : error_OutOfMemory();
}

// The stroker takes the kind of a segment from its first point.
int appendCurve(CurveBuffer& curve, PointKind startKind, PointKind firstSegmentKind, PointKind restKind) {
    for (size_t i = 0; i < curve.count; ++i) {
        // With moveTo, bezier and arc, a curve of 7 points gets one moveTo, one bezier and five
        // arcs. The first segment then counts as a bezier and the second as an arc, since points 1
        // and 4 decide.
        if (!append({{i == 0 ? startKind : i == 1 ? firstSegmentKind : restKind, curve.points[i]}})) return 0;
    }
    return 1;
}

int checkRays(const Frame& frame) {
    // A ray is the direction from the centre to the given point, so a point on the centre itself
    // has none.
    const bool undefined = kernel_RealXy(AttributeId::StartPoint) == frame.centre() ||
                           kernel_RealXy(AttributeId::EndPoint) == frame.centre();
    return undefined ? error_Set(Error::IllegalAttributeValue, Subsystem::vector) : 1;
}

// Two rays that coincide give the whole ellipse: from that ray, or else from the side of the box's first corner.
CurveBuffer vector_BuildArc(const Frame& frame, bool clockwise, bool fullTurnFromRay) {
    CurveBuffer curve = frame.ellipse();
    // A mirrored box turns the direction round, and a clockwise request turns it round again:
    // clockwise in a mirrored box is built forwards, clockwise in a plain box backwards.
    const bool backwards = clockwise != frame.isMirrored();
    FloatPoint start = vector_EllipsePoint(curve, kernel_RealXy(AttributeId::StartPoint));
    FloatPoint end = vector_EllipsePoint(curve, kernel_RealXy(AttributeId::EndPoint));
    // A backwards arc is built from the end ray to the start ray and its points are reversed
    // afterwards, so the finished curve still begins on the ray of StartPoint. Swap and reversal
    // belong together; either alone would begin the curve at the wrong end.
    if (backwards) std::swap(start, end);
    if (start != end) {
        vector_ArcBetweenPoints(curve, start, end);
    } else if (fullTurnFromRay) {
        vector_ArcFromPoint(curve, start);
    } else {
        vector_EllipseToBeziers(curve, frame.box.left < frame.box.right);
    }
    if (backwards) std::ranges::reverse(curve.span());
    return curve;
}

// A pie without height is a line towards the sides that its rays point to.
int appendLevelPie(const Frame& frame) {
    const FloatPoint centre = frame.centre();
    const FloatPoint start = kernel_RealXy(AttributeId::StartPoint);
    const FloatPoint end = kernel_RealXy(AttributeId::EndPoint);
    // A ray level with the centre leaves no line to draw, only a move to the centre.
    if (start.y == centre.y || end.y == centre.y) return append({{moveTo, state_TransformPoint(centre)}});
    const float reach = std::fabs(frame.halfSize().x);
    // Each side is reached only if some ray points to it. With a box from 0 to 100, rays at x 20
    // and 40 give a line from 0 to 50, and rays at 20 and 80 one from 0 to 100.
    const float left = std::min(start.x, end.x) < centre.x ? centre.x - reach : centre.x;
    const float right = std::max(start.x, end.x) > centre.x ? centre.x + reach : centre.x;
    const FloatPoint from = state_TransformPoint({left, centre.y});
    return append({{moveTo, from}, {lineTo, state_TransformPoint({right, centre.y})}, {close, from}});
}

// A pie without width visits the top, the middle, the bottom and the middle again, from one ray to the other.
int appendUprightPie(const Frame& frame) {
    const FloatPoint centre = frame.centre();
    const float heights[] = {frame.box.top, centre.y, frame.box.bottom, centre.y};
    const auto stop = [&](int index) { return state_TransformPoint({centre.x, heights[index]}); };
    const auto stopOfRay = [&](FloatPoint ray) {
        if (ray.x != centre.x) return ray.x < centre.x ? 1 : 3;
        // Compared with the side on which box.top lies, because the box may be upside down. With
        // top 100, bottom 0 and a ray at y 20, the two tests differ and the result is stop 2, the
        // bottom.
        return (ray.y < centre.y) == (frame.box.top < centre.y) ? 0 : 2;
    };
    const int first = stopOfRay(kernel_RealXy(AttributeId::StartPoint));
    const int last = stopOfRay(kernel_RealXy(AttributeId::EndPoint));
    if (!append({{moveTo, stop(first)}})) return 0;
    // Stops are walked in rising order and wrap after 3: from 3 to 1 the line passes the middle,
    // the top and the middle. Rays with the same stop add no line at all.
    for (int index = first; index != last;) {
        index = (index + 1) % 4;
        if (!append({{lineTo, stop(index)}})) return 0;
    }
    return append({{close, stop(first)}});
}

int appendRoundedOutline(const FloatBox& box, FloatPoint radius) {
    const FloatBox inner = {box.left + radius.x, box.top + radius.y, box.right - radius.x, box.bottom - radius.y};
    // The corners run from bottom left by way of bottom right and top right to top left. The
    // quarter numbers 2 to 5 go with them in this order, so neither can be rearranged alone.
    const FloatPoint centres[] = {
        {inner.left, inner.bottom}, {inner.right, inner.bottom}, {inner.right, inner.top}, {inner.left, inner.top}};
    const FloatPoint start = state_TransformPoint({box.left, inner.top});
    if (!append({{moveTo, start}})) return 0;
    int quarter = 2;
    for (const FloatPoint& centre : centres) {
        CurveBuffer corner{centre, radius};
        vector_EllipseQuarters(corner, quarter++, 1);
        // The lineTo on a corner's first point draws the straight side that leads up to it; the
        // first one comes from `start`, at the upper end of the left side.
        if (!appendCurve(corner, lineTo, bezier, bezier)) return 0;
    }
    return append({{close, start}});
}

}  // namespace

int EllipsePath() {
    if (!kernel_SoleAttribute(AttributeId::BoundingBox, Types::box)) return 0;
    const Frame frame;
    if (frame.isFlat()) {
        return append({{moveTo, frame.secondCorner()}, {lineTo, frame.firstCorner()}, {close, frame.secondCorner()}});
    }
    CurveBuffer curve = frame.ellipse();
    vector_EllipseToBeziers(curve, frame.box.left < frame.box.right);
    if (frame.isMirrored()) std::ranges::reverse(curve.span());
    // The closing move-to makes the box's first corner the current point for whatever follows.
    // Another move-to simply replaces it, so it leaves no stray point behind.
    return appendCurve(curve, moveTo, arc, arc) && append({{close, curve.points[0]}, {moveTo, frame.firstCorner()}});
}

int ArcPath() {
    static constexpr AttributeRule rules[] = {kBoxRule,
                                              kStartRule,
                                              kEndRule,
                                              {AttributeId::ArcDirection, Types::ubyte, Presence::optional,
                                               Subsystem::kernel, kernel_AtMost<1, Subsystem::vector>}};
    if (!kernel_CheckAttributes(rules)) return 0;
    const Frame frame;
    if (frame.isFlat()) return 1;
    if (!checkRays(frame)) return 0;
    // Without an ArcDirection the value is 1, which is not clockwise; only 0 is.
    CurveBuffer curve = vector_BuildArc(frame, kernel_Unsigned(AttributeId::ArcDirection, 1) == 0, false);
    return appendCurve(curve, moveTo, bezier, arc);
}

int ChordPath() {
    if (!kernel_CheckAttributes(kWedgeRules)) return 0;
    const Frame frame;
    if (frame.isFlat()) return append({{moveTo, frame.firstCorner()}});
    if (!checkRays(frame)) return 0;
    CurveBuffer curve = vector_BuildArc(frame, false, false);
    // The close goes to the start of the arc and so draws the chord itself.
    return appendCurve(curve, moveTo, bezier, arc) && append({{close, curve.points[0]}, {moveTo, frame.firstCorner()}});
}

int PiePath() {
    if (!kernel_CheckAttributes(kWedgeRules)) return 0;
    const Frame frame;
    // Unlike in ArcPath and ChordPath, the rays are checked before the flat box is handled,
    // because the flat pies also choose their lines by the directions of the rays.
    if (!checkRays(frame)) return 0;
    // A box without height or width counts as level, so appendUprightPie can rely on top and
    // bottom being apart.
    if (frame.isFlat()) return frame.halfSize().y == 0 ? appendLevelPie(frame) : appendUprightPie(frame);
    CurveBuffer curve = vector_BuildArc(frame, false, true);
    const FloatPoint centre = state_TransformPoint(frame.centre());
    return append({{moveTo, centre}}) && appendCurve(curve, lineTo, bezier, arc) &&
           append({{lineTo, centre}, {close, centre}, {moveTo, frame.firstCorner()}});
}

int RoundRectanglePath() {
    static constexpr AttributeRule rules[] = {
        kBoxRule, {AttributeId::EllipseDimension, Types::ubyteXy | Types::uint16Xy, Presence::required}};
    if (!kernel_CheckAttributes(rules)) return 0;
    Frame frame;
    // Corners given in full reverse are swapped. If just one half size is negative, the box stays
    // as it is and the radius test below refuses it: a half width of -50 is less than any radius,
    // which cannot be negative.
    if (frame.halfSize().x < 0 && frame.halfSize().y < 0) {
        frame.box = {frame.box.right, frame.box.bottom, frame.box.left, frame.box.top};
    }
    const FloatPoint dimension = kernel_RealXy(AttributeId::EllipseDimension);
    const FloatPoint radius = {dimension.x / 2, dimension.y / 2};
    if (radius.x > frame.halfSize().x || radius.y > frame.halfSize().y) {
        return error_Set(Error::IllegalAttributeValue, Subsystem::vector);
    }

    const FloatPoint first = frame.firstCorner();
    const FloatPoint second = frame.secondCorner();
    if (frame.isFlat()) return append({{moveTo, second}, {close, first}});
    // Square corners: the box itself, whose corners turn with the page.
    if (radius.x == 0 || radius.y == 0)
        return vector_AddUserBox(pathBlock.currentPath, frame.box) ? 1 : error_OutOfMemory();
    // Only a radius that equals the half size both ways makes a whole ellipse, such as 50 by 30 in
    // a box of 100 by 60. If one alone matches, the outline is still built from four corners, with
    // two sides of no length.
    if (radius != frame.halfSize()) return appendRoundedOutline(frame.box, radius) && append({{moveTo, first}});
    CurveBuffer curve = frame.ellipse();
    vector_EllipseToBeziers(curve, false);
    return appendCurve(curve, moveTo, bezier, bezier) && append({{close, curve.points[0]}, {moveTo, first}});
}

}  // namespace vesk
