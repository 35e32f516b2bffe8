/*
 * Builds the twelve small PCL XL jobs that the fault tests run, each concentrating on one part of
 * the language. Helpers append operators, attributes and data to a Job passed by reference and
 * return it, so that they can be nested and chained. objects() draws a path, a rectangle, text, an
 * image and scan lines in one go, for jobs that change how things are painted. mixedJobs() builds
 * the list once and then hands out the same one.
 */
#include "faults/mixed_jobs.h"

#include "support/font_builder.h"
#include "support/image_job.h"
#include "support/pattern_builder.h"

namespace vesk::test {
namespace {

// Two bands, with 161 x 300 printable pixels.
Job smallPage(int orientation = 0) { return Job::onPage(256, 490, orientation); }

// Irregular but the same in each run: it begins 11, 48, 159, 88 and repeats after 128 bytes.
Bytes noise(size_t count) {
    Bytes bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * i * 37 + 11);
    return bytes;
}

// The coordinates are x and y in turn, so eight numbers announce four points.
Job& points(Job& job, Op opcode, const std::vector<int>& coordinates) {
    job.op(opcode, {{Id::NumberOfPoints, ubyte(int(coordinates.size() / 2))}, {Id::PointType, ubyte(3)}});
    return job.data(littleEndian<int16_t>(coordinates));
}

// The five lines cross each other and go round the middle twice, so the two fill modes give
// different results.
Job& star(Job& job) {
    job.op(Op::NewPath).moveTo(80, 150);
    return points(job, Op::LinePath, {130, 290, 10, 200, 150, 200, 30, 290}).op(Op::CloseSubPath);
}

Job& zigzag(Job& job) {
    job.op(Op::NewPath).moveTo(20, 200).lineTo(60, 280).op(Op::LineRelPath, Id::EndPoint, xy(30, -70));
    return points(job, Op::BezierRelPath, {20, 0, 60, 40, 30, 70}).lineTo(120, 100).lineTo(20, 100);
}

// Two lines, at y 255 and 256, each with its own number of pairs and their type: first one pair of
// 16-bit numbers, 3 and 90, then two pairs of bytes, 1 and 30, 9 and 60.
Job& scanLines(Job& job) {
    const Bytes wordPairs = littleEndian<int16_t>(std::vector{10, 255, 1}) + Bytes{2, 3, 0, 90, 0};
    const Bytes bytePairs = littleEndian<int16_t>(std::vector{10, 256, 2}) + Bytes{0, 1, 30, 9, 60};
    job.op(Op::BeginScan).op(Op::ScanLineRel, Id::NumberOfScanLines, uint16(2));
    return job.data(Bytes{3} + wordPairs + bytePairs).op(Op::EndScan);
}

Job& addFont(Job& job) {
    // B is 35 pixels wide, which takes 5 bytes a row and 15 for its 3 rows.
    const Chars chars = {{'A', block(9, 12).data()}, {'B', BitmapChar{-2, 5, 35, 3, noise(15)}.data()}};
    return job.raw(download("F", bitmapHeader(300), chars)).raw(setFont("F"));
}

// One object of each kind, across the edge between the bands.
Job& objects(Job& job) {
    zigzag(job).op(Op::PaintPath).rectangle(30, 230, 120, 270);
    // Text needs a current font, so the caller has to run addFont() first.
    job.moveTo(50, 250).raw(show("ABA", {20, 20, 20}));
    drawImage(job.moveTo(60, 240), {{2, 2}, {50, 40}});
    return scanLines(job);
}

Job paths() {
    Job job = smallPage().brush(200, 30, 0).pen(0, 0, 90);
    star(job).op(Op::PaintPath).op(Op::SetFillMode, Id::FillMode, ubyte(1)).op(Op::PaintPath);
    job.op(Op::NewPath).moveTo(-9000, 20).op(Op::SetCursorRel, Id::Point, xy(5, 5));
    job.op(Op::BezierPath,
           {{Id::ControlPoint1, xy(90, 0)}, {Id::ControlPoint2, xy(0, 99)}, {Id::EndPoint, xy(70, 80)}});
    points(job, Op::LineRelPath, {30, 0, 0, 30000}).op(Op::PaintPath);
    // The scale takes these coordinates past 16 bits: 9000 * 9.5 is 85500 and 20000 * 7 is 140000.
    job.op(Op::SetPageScale, Id::PageScale, real32Xy(9.5f, 7)).polygon({2, 2, 9000, 30, 9, 20000}).op(Op::PaintPath);
    return job.end();
}

Job shapes() {
    Job job = smallPage(1).brush(0, 99, 0).penWidth(3).op(Op::SetPageOrigin, Id::PageOrigin, uint16Xy(190, 0));
    const Attr frame = {Id::BoundingBox, box(20, 30, 90, 120)};
    const Attr start = {Id::StartPoint, xy(90, 0)}, end = {Id::EndPoint, xy(0, 99)};
    for (const Op shape : {Op::Rectangle, Op::Ellipse, Op::RectanglePath, Op::EllipsePath}) job.op(shape, {frame});
    job.op(Op::ArcPath, {frame, start, end, {Id::ArcDirection, ubyte(0)}}).op(Op::PaintPath);
    for (const Op shape : {Op::Chord, Op::Pie, Op::ChordPath, Op::PiePath}) job.op(shape, {frame, start, end});
    for (const Op shape : {Op::RoundRectangle, Op::RoundRectanglePath}) {
        job.op(shape, {frame, {Id::EllipseDimension, uint16Xy(20, 30)}});
    }
    // One box has no width and the other no height, so the curves in them collapse to a line.
    for (const Value& flat : {box(20, 30, 20, 120), box(20, 30, 90, 30)}) {
        job.op(Op::PiePath, {{Id::BoundingBox, flat}, start, end}).op(Op::EllipsePath, Id::BoundingBox, flat);
    }
    return job.op(Op::PaintPath).end();
}

Job strokes() {
    Job job = smallPage().noBrush().op(Op::SetMiterLimit, Id::MiterLength, ubyte(20));
    for (int style = 0; style < 4; ++style) {
        job.op(Op::SetLineCap, Id::LineCapStyle, ubyte(style)).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(style));
        // With a width of 100 the second stroke is wider than its first two segments are long,
        // about 89 and 76, so its joins and caps overlap.
        zigzag(job.pen(uint8_t(60 * style), 0, 0).penWidth(style == 1 ? 100 : 12)).op(Op::PaintPath);
    }
    job.op(Op::SetLineDash, {{Id::LineDashStyle, uint16Array({20, 9, 3})}, {Id::DashOffset, sint16(-4)}});
    job.op(Op::SetLineCap, Id::LineCapStyle, ubyte(1)).op(Op::SetPageRotation, Id::PageAngle, sint16(5));
    star(job).op(Op::PaintPath).penWidth(0).op(Op::PaintPath);
    return job.op(Op::SetLineDash, Id::SolidLine, ubyte(0)).op(Op::PaintPath).end();
}

Job clips() {
    Job job = smallPage().brush(0, 0, 200).penWidth(9).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(1));
    // The clip to the star is set before PushGS, so PopGS returns to it and drops only what was
    // added in between.
    objects(star(addFont(job)).clipToPath()).op(Op::PushGS);
    zigzag(job).op(Op::SetClipIntersect, Id::ClipRegion, ubyte(0)).op(Op::SetPathToClip).op(Op::PaintPath);
    objects(job.clipRectangle(55, 245, 70, 260, true).rop(0x5A)).op(Op::PopGS);
    // This corner lies outside the star, so the rectangle needs the clip to be back at the whole
    // page.
    return job.op(Op::SetClipToPage).rectangle(0, 0, 9, 9).end();
}

Job colours() {
    Job job = smallPage().op(Op::VendorUnique, {{Id::VUExtension, uint32(0x68701001)}, {Id::VUArgument, ubyte(1)}});
    job.op(Op::SetColorSpace, {{Id::ColorimetricColorSpace, ubyte(5)},
                               {Id::XYChromaticities, real32Array({0.64f, 0.33f, 0.25f, 0.6f, 0.15f, 0.08f})},
                               {Id::WhitePointReference, real32Array({0.31f, 0.33f})},
                               {Id::CRGBMinMax, real32Array({0, 1, 0, 1, 0, 1})},
                               {Id::GammaGain, real32Array({2, 1, 2, 1, 2, 1})}});
    job.op(Op::SetBrushSource, {{Id::PrimaryArray, real32Array({1, 0.5f, 0})}, {Id::PrimaryDepth, ubyte(2)}});
    job.op(Op::SetHalftoneMethod, {{Id::DeviceMatrix, ubyte(0)}, {Id::DitherOrigin, xy(3, 5)}}).rectangle(5, 5, 50, 50);
    job.op(Op::SetHalftoneMethod, {{Id::DitherMatrixDataType, ubyte(0)},
                                   {Id::DitherMatrixSize, uint16Xy(5, 2)},
                                   {Id::DitherMatrixDepth, ubyte(2)}});
    // The matrix is 5 x 2 bytes, with each row padded to a multiple of four, which makes 8 bytes
    // twice.
    job.data(noise(16)).op(Op::SetColorSpace, Id::ColorSpace, ubyte(1));
    job.op(Op::SetPenSource, {{Id::PrimaryArray, ubyteArray({99})}, {Id::PrimaryDepth, ubyte(2)}});
    job.op(Op::SetBrushSource, Id::GrayLevel, real32(0.4f)).op(Op::SetPaintTxMode, Id::TxMode, ubyte(1));
    job.op(Op::SetSourceTxMode, Id::TxMode, ubyte(1)).rop(0xB8).op(Op::SetColorSpace, Id::ColorSpace, ubyte(2));
    return objects(addFont(job)).end();
}

Job fonts() {
    Job job = smallPage();
    // F has no '?', so the first text asks for a missing character. A is then downloaded again at
    // 3 x 3 instead of 9 x 12, after it has been printed, so the old shape must not be used for
    // the texts that follow.
    addFont(job)
        .moveTo(20, 250)
        .raw(show("AB?", {20, 20, 9}, {0, 9, 0}))
        .raw(addChars("F", {{'A', block(3, 3).data()}}));
    for (const int angle : {90, 90, 90}) turnAt(job, 40, 40, angle).raw(show("AB"));
    // F is removed while it is the current font, and G was not downloaded at all.
    job.op(Op::PushGS).raw(removeFont("F")).raw(removeFont("G")).raw(setFont("No such font", 14)).raw(show("a"));
    const Bytes segments = segment("GT", noise(8)) + segment("VE", big16({1, 'a', 'b'})) +
                           segment("GC", big16({'a', 1, 'b', 'c', 'a', 0}));
    job.raw(download("T", trueTypeHeader(segments), {{'a', Bytes{1, 0} + big16({6, 7, 0})}})).raw(setFont("T"));
    job.op(Op::SetCharAngle, Id::CharAngle, real32(30)).op(Op::SetCharScale, Id::CharScale, real32Xy(2, 1));
    job.op(Op::SetCharShear, Id::CharShear, real32Xy(1, 0)).op(Op::SetCharBoldValue, Id::CharBoldValue, real32(0.1f));
    job.op(Op::SetCharSubMode, Id::CharSubModeArray, ubyteArray({1}));
    job.op(Op::SetCharAttributes, Id::WritingMode, ubyte(1));
    return job.raw(show("ab")).raw(show("ab", {5, 5}, {}, Op::TextPath)).end();
}

Job images() {
    Job job = smallPage();
    for (const int angle : {0, 90, 180, 270}) {
        // PushGS and PopGS keep each turn to its own image.
        drawImage(turnAt(job.op(Op::PushGS), 80, 250, angle), {{3, 2}, {40, 30}}, coordinateColour, 1).op(Op::PopGS);
    }
    job.moveTo(9, 200).op(Op::BeginImage, ImageHead{{40, 4}, {30, 90}}.attrs());
    // A row is 40 * 3 = 120 bytes: 2 announces 3 literal bytes, and 140 repeats the 77 for the
    // other 257 - 140 = 117.
    readImage(job, 0, 1, kPackBits, {2, 1, 2, 3, 140, 77});
    // The first row sets 2 bytes at offset 1 (0x21), the second has length 0 and repeats it, and
    // the third sets one byte at 31 + 2 = 33, since an offset of 31 goes on in the next byte.
    readImage(job, 1, 3, kDeltaRow, {3, 0, 0x21, 5, 6, 0, 0, 3, 0, 0x1F, 2, 7}).op(Op::EndImage);
    return job.end();
}

// More than a tight budget holds unless the cache packs them.
Job largeImages() {
    Job job = smallPage();
    for (const int angle : {90, 0, 270}) {
        turnAt(job.op(Op::PushGS), 80, angle == 90 ? 290 : 200, angle);
        job.op(Op::BeginImage, ImageHead{{900, 16}, {90, 70}}.attrs());
        // The first row of a strip sets 8 bytes, and the 14 zeros are seven empty rows that repeat
        // it. So 25 bytes stand for 8 * 900 * 3 = 21600.
        for (const int top : {0, 8}) readImage(job, top, 8, kDeltaRow, Bytes{9, 0, 0xE0} + noise(8) + Bytes(14));
        job.op(Op::EndImage).op(Op::PopGS);
    }
    return job.end();
}

Job greyImages() {
    Job job = smallPage(2).op(Op::SetPageDefaultCTM).moveTo(120, 220);
    job.op(Op::SetColorSpace, Id::ColorSpace, ubyte(1)).op(Op::BeginImage, ImageHead{{8, 8}, {20, 50}}.attrs());
    readImage(job, 0, 8, kJpeg, tinyJpeg(1)).op(Op::EndImage);
    job.moveTo(100, 220).op(Op::BeginImage, ImageHead{{1, 3}, {9, 2}}.attrs());
    readImage(job, 0, 3, kRawRows, noise(12)).op(Op::EndImage);
    // Depth 0 has 1 bit a pixel and a grey palette of 2 entries, depth 1 has 4 bits and 16 RGB
    // entries, or 48 bytes. Seven pixels take 1 or 4 bytes, padded to 4 in both cases, so two rows
    // are 8 bytes.
    for (const int depth : {0, 1}) {
        job.op(Op::SetColorSpace, {{Id::ColorSpace, ubyte(1 + depth)},
                                   {Id::PaletteDepth, ubyte(2)},
                                   {Id::PaletteData, ubyteArray(noise(depth == 0 ? 2 : 48))}});
        job.moveTo(150 + 30 * depth, 220).op(Op::BeginImage, ImageHead{{7, 2}, {7, 30}, depth, 1}.attrs());
        readImage(job, 0, 2, kRawRows, noise(8)).op(Op::EndImage).rop(0x66);
    }
    return job.end();
}

Job patterns() {
    Job job = smallPage().penWidth(7).op(Op::SetLineJoin, Id::LineJoinStyle, ubyte(1));
    definePattern(addFont(job), {.width = 3, .height = 2, .rows = noise(18), .destination = {7, 9}, .persistence = 2});
    selectPattern(job, 1, {{Id::PatternOrigin, xy(3, -2)}});
    // Each of the 3 x 2 pattern pixels is stretched to 300 x 1000 here, more than the printable
    // area of the page.
    objects(selectPattern(job, 1, {{Id::NewDestinationSize, uint16Xy(900, 2000)}}, Op::SetPenSource).rop(0xF0));
    job.endPage().beginPage(256, 490, 3).op(Op::PushGS);
    job.op(Op::SetColorSpace,
           {{Id::ColorSpace, ubyte(1)}, {Id::PaletteDepth, ubyte(2)}, {Id::PaletteData, ubyteArray({0, 255})}});
    definePattern(job, {8, 2, {0xFF, 0x5A}, {8, 2}, 2, 0, 1, 0, kPackBits});
    selectPattern(job, 2).op(Op::SetPaintTxMode, Id::TxMode, ubyte(1)).rectangle(200, 100, 290, 220).op(Op::PopGS);
    return selectPattern(job).rectangle(0, 100, 50, 200).end();
}

Job streams() {
    const std::string_view header = ") HP-PCL XL;2;0;\n";
    // The stream has a header of its own, as a job does, but no BeginPage: it draws on the page
    // that is open when it is executed, and so can serve both pages below.
    const Bytes stored = Job{{header.begin(), header.end()}}.brush(9, 9, 99).rectangle(5, 5, 30, 30).bytes;
    Job job = Job().beginSession().op(Op::Comment, Id::CommentData, ubyteArray(noise(500)));
    job.op(Op::BeginStream, Id::StreamName, text("s"));
    job.op(Op::ReadStream, Id::StreamDataLength, uint32(int64_t(stored.size()))).data(stored).op(Op::EndStream);
    job.beginPage(128, 256).op(Op::ExecStream, Id::StreamName, text("s")).op(Op::EndPage, Id::PageCopies, uint16(2));
    job.beginPage(128, 256).op(Op::SetPageScale, {{Id::Measure, ubyte(1)}, {Id::UnitsPerMeasure, uint16Xy(30, 30)}});
    job.op(Op::SetPageOrigin, Id::PageOrigin, xy(99, 99)).op(Op::ExecStream, Id::StreamName, text("s"));
    return job.op(Op::RemoveStream, Id::StreamName, text("s")).op(Op::PassThrough).data({1, 2}).end();
}

Job media() {
    Job job = Job().beginSession();
    job.op(Op::BeginPage, {{Id::Orientation, ubyte(0)}, {Id::MediaSize, ubyte(10)}, {Id::MediaSource, ubyte(3)}});
    job.rectangle(5, 5, 30, 30).op(Op::EndPage, Id::PageCopies, uint16(0));
    // Nothing is drawn on this page, and the tests reject blank pages, so its zero copies have to
    // keep it from printing.
    job.op(Op::BeginPage, {{Id::Orientation, ubyte(1)}, {Id::MediaSize, text("A5")}, {Id::DuplexPageMode, ubyte(1)}});
    return job.op(Op::EndPage, Id::PageCopies, uint16(0)).beginPage(128, 256).rectangle(5, 5, 9, 9).end();
}

}  // namespace

Bytes tinyJpeg(uint8_t components) {
    const auto marker = [](uint8_t code, const Bytes& body) {
        return Bytes{0xFF, code} + big16({int(body.size() + 2)}) + body;
    };
    const auto codesOfTwoBits = [&](uint8_t table, const Bytes& symbols) {
        // Of the sixteen counts, one for each code length, only that of 2 bits is not zero. The
        // symbols get 00, 01 and 10 in turn; a fourth would get 11, but JPEG allows no code of
        // only ones.
        return marker(0xC4, Bytes{table, 0, uint8_t(symbols.size())} + Bytes(14) + symbols);
    };
    Bytes frame = {8, 0, 8, 0, 8, components}, scan = {components};
    for (uint8_t id = 1; id <= components; ++id) {
        frame = frame + Bytes{id, 0x11, 0};
        scan = scan + Bytes{id, 0};
    }
    // 0x6B 0x9F reads 01 101 01 11 00 and five ones to fill: a first coefficient of size 3 and
    // value 5, a second of size 2 and value 3, and the end of the block. The table of 16s makes
    // them 80 and 48. With three components, 00 00 follows for each of the other two blocks, which
    // stay at zero.
    return Bytes{0xFF, 0xD8} + marker(0xDB, Bytes{0} + Bytes(64, 16)) + marker(0xC0, frame) +
           codesOfTwoBits(0x00, {0, 3}) + codesOfTwoBits(0x10, {0, 2, 0xF0}) + marker(0xDA, scan + Bytes{0, 63, 0}) +
           (components == 1 ? Bytes{0x6B, 0x9F} : Bytes{0x6B, 0x80, 0x1F}) + Bytes{0xFF, 0xD9};
}

const std::vector<MixedJob>& mixedJobs() {
    // Built at the first call and kept, so references to the jobs stay valid, as EachMixedJob
    // needs.
    static const std::vector<MixedJob> jobs = {
        {"paths", paths()},       {"shapes", shapes()},         {"strokes", strokes()},
        {"clips", clips()},       {"colours", colours()},       {"fonts", fonts()},
        {"images", images()},     {"greyImages", greyImages()}, {"largeImages", largeImages()},
        {"patterns", patterns()}, {"streams", streams()},       {"media", media()}};
    return jobs;
}

}  // namespace vesk::test
