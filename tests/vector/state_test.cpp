/*
 * Builds print jobs operator by operator and checks either the fault they end with, through
 * faultOf(), or the pixels they leave on the page, through print(). The jobs cover bad attributes
 * and data, the stack of saved graphics states, and the page transform up to values that overflow
 * a float. An empty Fault stands for a job that ends without an error. One transform test runs no
 * job: it sets the matrix in the global graphicsState, calls the path functions directly and puts
 * the matrix back at the end.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "support/image_job.h"
#include "support/run_job.h"
#include "vector/path/path_block.h"
#include "vector/state/transform.h"

namespace vesk::test {
namespace {

using enum Error;
// In this namespace vector names a subsystem, so the container has to be written std::vector.
constexpr auto kernel = Subsystem::kernel, state = Subsystem::state, vector = Subsystem::vector, ge = Subsystem::ge,
               image = Subsystem::image, inText = Subsystem::text;

// The starting points of the cases below differ in what is already set up: LinePath on bare() ends
// in CurrentCursorUndefined, while atCursor() has a position to draw from, and scanning() is
// inside an open scan, without which ScanLineRel is out of sequence.
Job bare() { return Job::onPage(); }
Job atCursor() { return Job::onPage().moveTo(10, 10); }
Job scanning() { return Job::onPage().op(Op::BeginScan); }

// Each row pairs a job with the fault it must end in, and a row with empty braces must run without
// one. Several rows sit on both sides of a limit: a char angle of -360 passes and 360.5 does not,
// and a dash array may hold 256 entries but not 257.
TEST(VectorOperators, ReportBadAttributesAndData) {
    // These two points take eight bytes of data, four for each: nine end in ExtraData and seven in
    // MissingData, as does another operator that arrives where the data should be.
    const Attrs twoWords = {{Id::NumberOfPoints, ubyte(2)}, {Id::PointType, ubyte(2)}};
    // A curve takes its points in threes: a count of 4 ends in IllegalDataValue.
    const Attrs threeBytes = {{Id::NumberOfPoints, ubyte(3)}, {Id::PointType, ubyte(0)}};
    // Some rows depend on this size of 100 by 50. The start point 50, 25 is the exact centre and
    // so gives an arc no direction, and an ellipse height of 51 is one more than the box has.
    const Attr frame = {Id::BoundingBox, box(0, 0, 100, 50)};
    // Serves as a valid end point, and also as the attribute that operators such as PushGS, PopGS
    // and BeginScan do not accept.
    const Attr end = {Id::EndPoint, xy(1, 1)};
    const std::pair<Job, Fault> cases[] = {
        {bare().op(Op::PushGS, {end}), {IllegalAttribute}},
        {bare().op(Op::PopGS), {}},
        {bare().op(Op::Comment), {}},
        {bare().op(Op::Comment, Id::CommentData, ubyte(1)), {IllegalAttributeDataType}},
        {bare().op(Op::SetCharAngle, Id::CharAngle, sint16(-360)), {}},
        {bare().op(Op::SetCharAngle, Id::CharAngle, real32(360.5f)), {IllegalAttributeValue, inText}},
        {bare().op(Op::SetCharAngle, Id::CharAngle, ubyte(1)), {IllegalAttributeDataType}},
        {bare().op(Op::SetCharScale, Id::CharScale, xy(1, 1)), {IllegalAttributeDataType, inText}},
        {bare().op(Op::SetCharShear, Id::CharShear, xy(1, 1)), {}},
        {bare().op(Op::SetCharBoldValue, Id::CharBoldValue, ubyte(1)), {IllegalAttributeDataType, inText}},
        {bare().op(Op::SetCharSubMode, Id::CharSubModeArray, ubyteArray({})), {IllegalArraySize, inText}},
        {bare().op(Op::SetCharSubMode, Id::CharSubModeArray, ubyteArray({0, 0})), {IllegalAttributeValue, inText}},
        {bare().op(Op::SetCharAttributes, Id::WritingMode, ubyte(2)), {IllegalAttributeValue, inText}},
        {bare().op(Op::SetFillMode, Id::FillMode, ubyte(2)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(4)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetLineCap), {MissingAttribute}},
        {bare().op(Op::SetSourceTxMode, Id::TxMode, ubyte(2)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetPenWidth, Id::PenWidth, real32(1)), {IllegalAttributeDataType}},
        {bare().op(Op::SetMiterLimit, Id::MiterLength, real32(1)), {IllegalAttributeDataType, inText}},
        {bare().op(Op::SetLineDash, Id::LineDashStyle, ubyteArray(Bytes(256, 1))), {}},
        {bare().op(Op::SetLineDash, Id::LineDashStyle, ubyteArray(Bytes(257, 1))), {IllegalArraySize, state}},
        {bare().op(Op::SetLineDash, Id::LineDashStyle, ubyte(1)), {IllegalAttributeDataType, state}},
        {bare().op(Op::SetLineDash, Id::SolidLine, ubyte(1)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetLineDash, {{Id::SolidLine, ubyte(0)}, {Id::DashOffset, ubyte(0)}}),
         {IllegalAttributeCombination}},
        {bare().op(Op::SetLineDash, Id::DashOffset, ubyte(0)), {MissingAttribute}},
        {bare().op(Op::SetPageRotation, Id::PageAngle, uint16(361)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetPageScale, Id::PageScale, uint16Xy(32768, 1)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetPageScale, Id::Measure, ubyte(0)), {MissingAttribute}},
        {bare().op(Op::SetPageScale, {{Id::PageScale, ubyteXy(1, 1)}, {Id::Measure, ubyte(0)}}),
         {IllegalAttributeCombination}},
        {bare().op(Op::SetPageScale, {{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, uint16Xy(0, 1)}}),
         {IllegalAttributeValue, state}},
        {bare().op(Op::SetCursorRel), {MissingAttribute}},
        {bare().op(Op::SetCursorRel, {end}), {CurrentCursorUndefined, ge}},
        {bare().op(Op::LinePath, {end}), {CurrentCursorUndefined, ge}},
        {bare().op(Op::BezierPath), {CurrentCursorUndefined, ge}},
        {bare().op(Op::CloseSubPath).op(Op::PaintPath), {}},
        {atCursor().op(Op::LinePath, {end, twoWords[0]}), {IllegalAttributeCombination}},
        {atCursor().op(Op::LinePath, {twoWords[0]}), {MissingAttribute}},
        {atCursor().op(Op::LinePath, Id::PointType, ubyte(4)), {IllegalAttributeValue, vector}},
        {atCursor().op(Op::LinePath, twoWords).data(Bytes(9)), {ExtraData, vector}},
        {atCursor().op(Op::LineRelPath, twoWords).data(Bytes(7)), {MissingData, vector}},
        {atCursor().op(Op::LinePath, twoWords).op(Op::NewPath), {MissingData, kernel}},
        {atCursor().op(Op::LinePath, {{Id::NumberOfPoints, ubyte(0)}, twoWords[1]}).data({}), {}},
        {atCursor().op(Op::CloseDataSource).op(Op::LinePath, twoWords).data(Bytes(8)), {DataSourceNotOpened, vector}},
        {atCursor().op(Op::CloseDataSource).op(Op::BezierRelPath, threeBytes).data(Bytes(1)),
         {DataSourceNotOpened, vector}},
        {atCursor().op(Op::BezierPath, threeBytes).op(Op::NewPath), {MissingData, ge}},
        {atCursor().op(Op::BezierPath, Id::NumberOfPoints, ubyte(4)), {IllegalDataValue, vector}},
        {atCursor().op(Op::BezierPath, {end, threeBytes[0]}), {IllegalAttributeCombination}},
        {atCursor().op(Op::BezierPath, {end}), {MissingData}},
        {bare().op(Op::Rectangle, Id::BoundingBox, tagged<float, float>(0xE5, {0, 0, 1, 1})),
         {IllegalAttributeDataType}},
        {bare().op(Op::ArcPath, {frame, {Id::StartPoint, xy(50, 25)}, end}), {IllegalAttributeValue, vector}},
        {bare().op(Op::Chord, {frame, end}), {MissingAttribute}},
        {bare().op(Op::Pie, {frame, {Id::StartPoint, xy(9, 9)}, end, {Id::ArcDirection, ubyte(0)}}),
         {IllegalAttribute}},
        {bare().op(Op::RoundRectangle, {frame, {Id::EllipseDimension, ubyteXy(10, 51)}}),
         {IllegalAttributeValue, vector}},
        {bare().op(Op::SetClipReplace, Id::ClipRegion, ubyte(2)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetClipIntersect, Id::ClipRegion, ubyte(2)), {IllegalAttributeValue, kernel}},
        {bare().op(Op::SetClipRectangle, {frame, {Id::ClipRegion, ubyte(1)}}), {ClipModeMismatch, vector}},
        {bare().op(Op::SetPageRotation, Id::PageAngle, uint16(30)).op(Op::BeginScan),
         {InternalError, Subsystem::scanLine}},
        {bare().op(Op::ScanLineRel), {IllegalOperatorSequence}},
        {scanning().op(Op::EndScan), {IllegalOperatorSequence}},
        {scanning().op(Op::ScanLineRel).data({}).op(Op::EndScan), {}},
        {scanning().op(Op::ScanLineRel, Id::NumberOfScanLines, ubyte(1)),
         {IllegalAttributeDataType, Subsystem::scanLine}},
        {scanning().op(Op::ScanLineRel).data({2}), {IllegalDataValue, image}},
        {scanning().op(Op::ScanLineRel).data({3, 0, 0, 0, 0, 0, 0, 1}), {IllegalDataValue, image}},
        {scanning().op(Op::ScanLineRel).data({3, 0, 0, 0, 0, 0, 0, 0, 0}), {ExtraData}},
        {scanning().op(Op::ScanLineRel).data({3, 0, 0, 0, 0, 0, 0}).raw({0}), {MissingData}},
        {bare().op(Op::PopGS, {end}), {IllegalAttribute}},
        {bare().op(Op::SetPageDefaultCTM, {end}), {IllegalAttribute}},
        {bare().op(Op::SetPageOrigin, Id::PageOrigin, real32Xy(1, 1)), {IllegalAttributeDataType}},
        {bare().op(Op::SetPageRotation), {MissingAttribute}},
        {bare().op(Op::SetPageScale, Id::PageScale, real32Xy(1, 32767.5f)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetPageScale, Id::PageScale, real32Xy(-32767.5f, 0)), {}},
        {bare().op(Op::SetPageScale, {{Id::Measure, ubyte(3)}, {Id::UnitsPerMeasure, uint16Xy(1, 1)}}),
         {IllegalAttributeValue, state}},
        {bare().op(Op::SetPageScale, {{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, real32Xy(1, 65535.5f)}}),
         {IllegalAttributeValue, state}},
        {bare().op(Op::SetPageScale, {{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, real32Xy(0, 1)}}),
         {IllegalAttributeValue, state}},
        {bare().op(Op::SetCursor), {MissingAttribute}},
        {bare().op(Op::ArcPath, {frame, {Id::StartPoint, xy(9, 9)}, end, {Id::ArcDirection, ubyte(2)}}),
         {IllegalAttributeValue, vector}},
        {bare().op(Op::PiePath, {{Id::BoundingBox, box(0, 0, 100, 0)}, {Id::StartPoint, xy(50, 0)}, end}),
         {IllegalAttributeValue, vector}},
        {bare().op(Op::ChordPath, {{Id::BoundingBox, box(0, 0, 100, 0)}, {Id::StartPoint, xy(50, 0)}, end}), {}},
        {bare().op(Op::SetClipRectangle, {frame, {Id::ClipRegion, ubyte(2)}}), {IllegalAttributeValue}},
        {bare().op(Op::SetClipIntersect, Id::ClipRegion, ubyte(1)), {ClipModeMismatch, vector}},
        {bare().op(Op::SetClipReplace), {MissingAttribute}},
        {bare().op(Op::BeginScan, {end}), {IllegalAttribute}},
        {scanning().op(Op::ScanLineRel, {end}), {IllegalAttribute}},
        {bare().op(Op::SetLineDash, {{Id::LineDashStyle, ubyteArray({1})}, {Id::DashOffset, real32(1)}}),
         {IllegalAttributeDataType, inText}},
        {bare().op(Op::SetROP, Id::ROP3, uint16(1)), {IllegalAttributeDataType}},
        {bare().op(Op::SetPaintTxMode, Id::TxMode, ubyte(2)), {IllegalAttributeValue, state}},
        {bare().op(Op::SetClipMode, Id::ClipMode, uint16(0)), {IllegalAttributeDataType}},
        {bare().op(Op::SetLineCap, Id::LineCapStyle, ubyte(4)), {IllegalAttributeValue, state}},
    };
    // The message gives the row's index from zero, so a row inserted in the table renumbers those
    // after it.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(faultOf(cases[i].first), cases[i].second) << "case " << i;
}

TEST(SaveStack, HoldsThirtyLevelsAndIsEmptiedByEndPage) {
    Job job = bare();
    // Every level adds to the path before it is saved, so no two levels hold the same path.
    for (int level = 0; level < 30; ++level) job.moveTo(level, 5).lineTo(9, 9).op(Op::PushGS);
    // The push that goes too far is made on a copy, as job itself has to go on with exactly thirty
    // levels open.
    EXPECT_EQ(faultOf(Job(job).op(Op::PushGS)), (Fault{MaxGSLevelExceeded, Subsystem::gsMgr}));
    // None of the thirty levels is popped by the job. The push on the second page can succeed only
    // if ending the first page has emptied the stack.
    EXPECT_EQ(faultOf(job.endPage().beginPage().op(Op::PushGS).end()), Fault{});
}

TEST(SaveStack, RestoresBrushAndTransform) {
    Job job = bare()
                  .noPen()
                  .brush(1, 2, 3)
                  .op(Op::PushGS)
                  .brush(9, 9, 9)
                  .rop(0)
                  .op(Op::SetPageScale, Id::PageScale, ubyteXy(2, 2));
    // Had the scale of 2 outlived the pop, the rectangle would be painted from 20 to 39 instead.
    const PrintedPage page = print(job.op(Op::PopGS).rectangle(10, 10, 20, 20));
    // The right and bottom edges are exclusive: a rectangle from 10 to 20 paints pixels 10 to 19.
    EXPECT_EQ(page.paintedBox(), (PixelBox{10, 10, 19, 19}));
    // The first brush component is in the lowest byte, so brush(1, 2, 3) reads as 0x030201.
    EXPECT_EQ(page.at(10, 10), 0x030201u);
}

TEST(SaveStack, APoppedRotationDoesNotShiftLaterImages) {
    // The cursor is set after the pop, so the half turn has no part in where the image is meant to
    // go.
    Job job = bare().op(Op::PushGS).op(Op::SetPageRotation, Id::PageAngle, uint16(180)).op(Op::PopGS).moveTo(30, 40);
    // A 4 by 4 image at 30, 40 ends at 33, 43. Anything the rotation left behind for images would
    // move this box even if the matrix itself had been restored.
    EXPECT_EQ(print(drawImage(job, {{4, 4}})).paintedBox(), (PixelBox{30, 40, 33, 43}));
}

TEST(PageTransform, PlacesAUserRectangle) {
    // The job is taken by value, so the one passed in stays as it was.
    const auto origin = [](Job job, const Value& to) { return job.op(Op::SetPageOrigin, Id::PageOrigin, to); };
    // The origin is set first, so the page turns about 280, 280. At 90 degrees a point x, y lands
    // on 280 + y, 280 - x: the user rectangle from 200, 100 to 240, 130 covers 380 to 410 across
    // and 40 to 80 down.
    const auto turned = [&](int angle) {
        return origin(bare(), uint16Xy(280, 280)).op(Op::SetPageRotation, Id::PageAngle, sint16(angle));
    };
    // The third argument of onPage turns the page in the same way: with 1, x runs up from the
    // bottom, and 800 - 240 = 560 becomes the top row. The last two rows expect the same box
    // because 600 / 300 is 2 and 600 / 1200 is 0.5.
    const std::pair<Job, PixelBox> cases[] = {
        {Job::onPage(640, 800, 1), {100, 560, 129, 599}},
        {origin(Job::onPage(640, 800, 2), uint16Xy(0, 200)), {400, 470, 439, 499}},
        {Job::onPage(640, 800, 3), {510, 200, 539, 239}},
        {origin(bare(), ubyteXy(10, 20)), {210, 120, 249, 149}},
        {origin(bare(), xy(10, 20)), {115, 25, 154, 54}},
        {turned(90), {380, 40, 409, 79}},
        {turned(180), {40, 150, 79, 179}},
        {turned(-90), {150, 480, 179, 519}},
        {turned(90).op(Op::SetPageDefaultCTM), {200, 100, 239, 129}},
        {bare().op(Op::SetPageScale, Id::PageScale, real32Xy(2, 0.5f)), {400, 50, 479, 64}},
        {bare().op(Op::SetPageScale, {{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, uint16Xy(300, 1200)}}),
         {400, 50, 479, 64}},
    };
    // The binding copies each pair, since noPen() and rectangle() change the job and the table is
    // const. Without a pen the painted box is that of the fill alone.
    for (auto [job, expected] : cases) {
        EXPECT_EQ(print(job.noPen().rectangle(200, 100, 240, 130)).paintedBox(), expected);
    }
}

// Every path, clip and scan-line operator, with shapes that reach from the origin onto the page.
Job& drawWithEveryOperator(Job& job, bool scanLines) {
    const Attr frame = {Id::BoundingBox, box(10, 10, 300, 200)};
    // The start and end points lie on two different rays from the centre of the frame, and they
    // need not lie on the ellipse.
    const Attrs wedge = {frame, {Id::StartPoint, xy(300, 10)}, {Id::EndPoint, xy(10, 300)}};
    const Attrs curve = {{Id::ControlPoint1, xy(100, 0)}, {Id::ControlPoint2, xy(200, 300)}, {Id::EndPoint, xy(30, 4)}};
    job.brush(9, 9, 9).penWidth(3).rectangle(10, 10, 200, 200).op(Op::Ellipse, {frame}).op(Op::Pie, wedge);
    job.op(Op::Chord, wedge).op(Op::RoundRectangle, {frame, {Id::EllipseDimension, ubyteXy(40, 40)}});
    // The path operators need a current point, which moveTo supplies; without it they end in
    // CurrentCursorUndefined.
    job.moveTo(5, 5).op(Op::ArcPath, wedge).op(Op::BezierPath, curve).op(Op::BezierRelPath, curve);
    job.op(Op::LineRelPath, Id::EndPoint, xy(30, 40)).op(Op::SetCursorRel, Id::Point, xy(5, 5)).lineTo(-100, 700);
    // The clips from here to the PopGS below replace or narrow each other, and the pop brings back
    // the clip the caller had set.
    job.op(Op::PaintPath).op(Op::PushGS).polygon({0, 0, 300, 20, 100, 400}).clipToPath().rectangle(0, 0, 500, 500);
    job.polygon({0, 0, 300, 20, 100, 400}).op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)).rectangle(0, 0, 50, 50);
    job.clipRectangle(20, 20, 100, 100, true).rectangle(0, 0, 500, 500);
    job.polygon({0, 0, 300, 20, 100, 400}).clipToPath(true).op(Op::Ellipse, {frame}).op(Op::PopGS);
    // BeginScan ends in InternalError when the page is turned by 30 degrees, so callers with a
    // slanted transform have to leave the scan lines out.
    if (!scanLines) return job;
    for (const bool clipped : {false, true}) {
        // No level is saved around this clip, so it is still in force in the job that is returned.
        if (clipped) job.clipRectangle(30, 30, 300, 300);
        job.op(Op::BeginScan).op(Op::ScanLineRel).data({3, 10, 0, 10, 0, 1, 0, 0, 5, 20}).op(Op::EndScan);
    }
    return job;
}

// The raster takes at most 7014 columns, but a turned page keeps its origin at the far corner of the sheet.
TEST(PageTransform, RectangleCornersAreEachTransformedBitForBit) {
    constexpr float kInfinite = std::numeric_limits<float>::infinity(), kNan = std::numeric_limits<float>::quiet_NaN();
    // The loops overwrite the matrix of the global state, which later tests in the same program
    // use too.
    const AffineMatrix saved = graphicsState.ctm;
    // The matrices mix plain scales with mirrored, turned, slanted, all-zero and infinite ones.
    // The negative zeros matter: -0.0f + 0 is +0 while -0.0f + -0.0f stays negative, so leaving
    // out a term that is zero can change the sign bit of a result.
    const AffineMatrix ctms[] = {{8.33f, 0, 0, 8.33f, 95, 95}, {8.33f, 0, 0, -8.33f, 0, 6505},
                                 {-1, 0, -0.0f, 2, -0.0f, 0},  {0, 3, 2, 0, 10, 10},
                                 {0, 0, 0, 0, 5, 0},           {1, 0.5f, 0, 1, 0, 0},
                                 {kInfinite, 0, 0, 1, 0, 0},   {1, 0, 0, 1, -0.0f, -0.0f}};
    // Some boxes have their left edge to the right of the right one, or corners that are infinite
    // or not a number; these must come out as given, neither sorted nor rejected.
    const FloatBox boxes[] = {
        {0, 0, 10, 10},     {-0.0f, 0, 0, -0.0f},  {1.5f, 2.5f, -3, 7},      {0, kInfinite, -kInfinite, 1},
        {kNan, 1, 2, kNan}, {1e30f, -1e30f, 3, 4}, {-95, -95, 0.25f, 1e-7f}, {-0.0f, 1, 2, -1}};
    // Compares the bit patterns, because == takes 0 and -0 for equal and never finds a NaN equal
    // to itself.
    const auto bits = [](const PathPoint& point) {
        return std::tuple(point.kind, std::bit_cast<uint32_t>(point.at.x), std::bit_cast<uint32_t>(point.at.y));
    };
    for (const AffineMatrix& ctm : ctms) {
        graphicsState.ctm = ctm;
        for (const FloatBox& box : boxes) {
            Path rectangle, corners;
            ASSERT_TRUE(vector_AddUserRectangle(rectangle, box));
            // The corners go down the left side and back up the right one; the rectangle has to
            // list its points in this same order.
            ASSERT_TRUE(vector_PathAddQuadrilateral(
                corners, state_TransformPoint({box.left, box.top}), state_TransformPoint({box.left, box.bottom}),
                state_TransformPoint({box.right, box.bottom}), state_TransformPoint({box.right, box.top})));
            // Has to hold before the loop below, which indexes both paths by the size of one.
            ASSERT_EQ(rectangle.size(), corners.size());
            for (size_t i = 0; i < corners.size(); ++i) {
                EXPECT_EQ(bits(rectangle.points()[i]), bits(corners.points()[i]))
                    << &ctm - ctms << " " << &box - boxes << " " << i;
            }
        }
    }
    graphicsState.ctm = saved;
}

TEST(PageTransform, TurnsAboutTheWholeSheet) {
    // User x = 7150 lies 50 pixels from the far edge of the 7200 columns, and y = 300 lies 100
    // from that of the 400 rows, hence the box at 50, 100. Measured from column 7014 instead, the
    // shape would fall off the page.
    const Job upsideDown = Job::onPage(7200, 400, 2).noPen();
    EXPECT_EQ(print(Job(upsideDown).rectangle(7100, 250, 7150, 300)).paintedBox(), (PixelBox{50, 100, 99, 149}));
    // SetPageDefaultCTM has to find the whole sheet again after a turn, and so gives the same box.
    EXPECT_EQ(print(Job(upsideDown)
                        .op(Op::SetPageRotation, Id::PageAngle, uint16(90))
                        .op(Op::SetPageDefaultCTM)
                        .rectangle(7100, 250, 7150, 300))
                  .paintedBox(),
              (PixelBox{50, 100, 99, 149}));
}

TEST(PageTransform, ScalesByUnitsOfAnotherMeasure) {
    // Builds the job from BeginSession on, because the units that the page scale is measured
    // against are set there.
    const auto inMillimetres = [](const Attrs& scale) {
        Job job;
        job.op(Op::BeginSession, {{Id::Measure, ubyte(1)}, {Id::UnitsPerMeasure, uint16Xy(10, 10)}})
            .op(Op::OpenDataSource, {{Id::SourceType, ubyte(0)}, {Id::DataOrg, ubyte(1)}})
            .beginPage()
            .op(Op::SetPageScale, scale);
        return print(job.noPen().rectangle(20, 30, 150, 170));
    };
    // Ten units to the millimetre are 254 to the inch and one to the tenth of a millimetre.
    const PrintedPage halfAsHigh = inMillimetres({{Id::PageScale, real32Xy(1, 0.5f)}});
    // 508 units to the inch are half as long as the session's 254, so y shrinks as it does with a
    // scale of 0.5, and x stays as it is.
    EXPECT_EQ(inMillimetres({{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, uint16Xy(254, 508)}}), halfAsHigh);
    EXPECT_EQ(inMillimetres({{Id::Measure, ubyte(2)}, {Id::UnitsPerMeasure, real32Xy(1, 2)}}), halfAsHigh);
    // At 600 pixels to the inch, 15 millimetres are 15 / 25.4 * 600 = 354.3.
    EXPECT_EQ(halfAsHigh.paintedBox().right, 353);  // 150 units end at 354.3 pixels, which round to 354
}

TEST(PageTransform, ExtremeTransformsDrawWhatIsVisibleOrNothing) {
    // 545 by 610 pixels, the count expected when a fill reaches every pixel that can be painted.
    const int wholePage = (640 - 95) * (800 - 190);
    // Each further scale multiplies the one before it, so two rounds of 32767 make a factor of
    // about 1.07e9.
    const auto scaled = [](float x, float y, int times = 1) {
        Job job = bare();
        while (times-- > 0) job.op(Op::SetPageScale, Id::PageScale, real32Xy(x, y));
        return job;
    };
    const auto turned = [](Job job, int angle) { return job.op(Op::SetPageRotation, Id::PageAngle, sint16(angle)); };
    // 32767 to the ninth power is about 4e40, beyond the largest float of about 3.4e38, so ten
    // rounds are enough.
    const auto overflowing = [&] { return scaled(32767, 32767, 10); };  // to infinity
    struct Case {
        Job job;
        std::array<int, 4> rectangle;
        std::optional<int> painted;  // by that rectangle; unknown where the transform is no longer finite
        bool scanLines = true;       // refused under a slanted transform
    };
    // A scale of zero flattens the rectangle to a line or a point, which fills no pixel. In the
    // row with the shifted origin, x from -20000 to -19800 doubles to -40000 to -39600, and the
    // origin at 40000 brings it back to 0 to 400.
    const Case cases[] = {
        {scaled(0, 0), {0, 0, 100, 100}, 0},
        {scaled(0, 1), {0, 0, 100, 100}, 0},
        {scaled(1e-30f, 1e-30f), {0, 0, 100, 100}, 0},
        {scaled(32767, 32767), {0, 0, 1, 1}, wholePage},
        {scaled(32767, 32767, 2), {0, 0, 1, 1}, wholePage},
        {scaled(-32767, -32767), {-1, -1, 0, 0}, wholePage},
        {scaled(3000, 3000), {-32768, -32768, 32767, 32767}, wholePage},
        {bare(), {-32768, -32768, 32767, 32767}, wholePage},
        // The origin lies 40000 pixels off the page, and the shape comes back onto it.
        {scaled(2, 2).op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(20000, 20000)),
         {-20000, -20000, -19800, -19700},
         400 * 600},
        {overflowing(), {0, 0, 1, 1}, {}},
        {turned(overflowing(), 90), {0, 0, 1, 1}, {}},
        {turned(overflowing(), 45), {0, 0, 1, 1}, {}, false},
        {turned(turned(overflowing(), 45), 45), {0, 0, 1, 1}, {}, false},
        {scaled(std::numeric_limits<float>::quiet_NaN(), 1), {0, 0, 1, 1}, {}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto [x1, y1, x2, y2] = cases[i].rectangle;
        // A copy, because the calls below append to the job and the table is const.
        Job job = cases[i].job;
        const PrintedPage page = print(job.noPen().rectangle(x1, y1, x2, y2));
        // Where the matrix is no longer finite the count is left open, and the case only has to
        // run without a fault.
        if (cases[i].painted) {
            EXPECT_EQ(page.paintedCount(), *cases[i].painted) << "case " << i;
        }
        // The job still holds the noPen() and the rectangle from above, so pen() comes first to
        // have outlines drawn under the extreme transform as well as fills.
        EXPECT_EQ(faultOf(drawWithEveryOperator(job.pen(0, 0, 0), cases[i].scanLines).end()), Fault{}) << "case " << i;
    }
}

}  // namespace
}  // namespace vesk::test
