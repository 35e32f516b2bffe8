/*
 * Runs short jobs through the interpreter and checks how the colour space and paint source
 * operators refuse, store and print what their attributes ask for. Small builders make attribute
 * lists, which a case joins with + into the attributes of one operator. Refusals go through
 * expectRefusals, which replays a common opening job with one bad operator added. Stored values
 * are read through inspect, because the colour state is global and has to be looked at while the
 * job is still running. Printed colours are read back from pixels of the finished page.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "raster/color/color_state.h"
#include "raster/color/colorimetry.h"
#include "support/run_job.h"

namespace vesk::test {
namespace {

// Appends b behind a and keeps the order of both. Taking a by value means that a list shared by
// several cases is not changed when it is joined.
Attrs operator+(Attrs a, const Attrs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Attrs space(int value) { return {{Id::ColorSpace, ubyte(value)}}; }
Attrs palette(const Bytes& entries, int depth = 2) {
    return {{Id::PaletteDepth, ubyte(depth)}, {Id::PaletteData, ubyteArray(entries)}};
}
Attrs primaries(const Value& array, int depth = 2) {
    return {{Id::PrimaryDepth, ubyte(depth)}, {Id::PrimaryArray, array}};
}

// Close to the primaries and the white of ITU-R BT.709.
Attrs colorimetric(int value) {
    // Several of these numbers lie outside the accepted ranges on purpose.
    // ClampsAndCalibratesColorimetry states what each one becomes, so a change here has to be
    // matched there.
    return {{Id::ColorimetricColorSpace, ubyte(value)},
            {Id::XYChromaticities, real32Array({0.64f, 0.33f, 0.27f, 0.6f, 0.15f, 0.07f})},
            {Id::WhitePointReference, real32Array({0.3127f, 0.329f})},
            {Id::CRGBMinMax, real32Array({-1, 2, NAN, INFINITY, 0.5f, 1})},
            {Id::GammaGain, real32Array({9, 9, 2.5f, 2.5f, -1, 1})}};
}

// Runs `look` while the colour state is as the job's open page leaves it.
void inspect(Job job, const std::function<void()>& look) {
    // The job is ended here, so callers pass it with its page still open. The two checks below
    // catch a job that faults early, where the expectations inside look might never be reached.
    const JobResult result = run(job.end(), {.atEndPage = look});
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.pages.size(), 1u);
}

struct Refusal {
    Attrs attributes;
    Fault fault;
    // Compared for every case, so a case that leaves it out demands a detail of 0.
    int detail = 0;
};

// Each refusal runs on its own copy of the job, because op changes the job it is called on; one
// bad operator thus cannot affect the next case. The trace shows the index in the list, taken as a
// pointer distance, which works because the loop variable is a reference into the vector.
void expectRefusals(const Job& before, Op op, const std::vector<Refusal>& refusals) {
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(&refusal - refusals.data());
        const JobResult result = run(Job(before).op(op, refusal.attributes).end());
        EXPECT_EQ(result.fault, refusal.fault);
        EXPECT_EQ(result.detail, refusal.detail);
    }
}

TEST(ColourSpace, RefusesBadAttributes) {
    const Attr shortWhite{Id::WhitePointReference, real32Array({1})};
    // The palette cases pin down lengths in a space of three bytes an entry. Two bytes hold no
    // whole entry and give detail 137, while 5 and 770 bytes leave a part of an entry over and
    // give an array size fault. Being too long is no fault in itself: 770 is 3 * 256 + 2, and the
    // 900 bytes of the next test are accepted. PaletteDepth and PaletteData are also refused when
    // one comes without the other or both come without a space.
    expectRefusals(Job::onPage(), Op::SetColorSpace,
                   {{{}, {Error::MissingAttribute}},
                    {{{Id::GrayLevel, ubyte(1)}}, {Error::IllegalAttribute}},
                    {{{Id::ColorSpace, uint16(1)}}, {Error::IllegalAttributeDataType}},
                    {{{Id::GrayLevel, ubyte(1)}, shortWhite}, {Error::IllegalArraySize}},
                    {space(0), {Error::IllegalAttributeValue, Subsystem::state}},
                    {space(7), {Error::IllegalAttributeValue, Subsystem::state}},
                    {space(5), {Error::InternalError}, 121},
                    {colorimetric(7), {Error::IllegalAttributeValue, Subsystem::state}},
                    {colorimetric(2) + space(2), {Error::MissingAttribute, Subsystem::state}},
                    {{{Id::ColorimetricColorSpace, ubyte(2)}}, {Error::MissingAttribute, Subsystem::state}},
                    {palette({1, 2, 3}), {Error::IllegalAttributeCombination}},
                    {space(9) + Attrs{{Id::PaletteDepth, ubyte(2)}}, {Error::IllegalAttributeCombination}},
                    {space(2) + palette({1, 2, 3}, 1), {Error::IllegalAttributeValue, Subsystem::state}},
                    {space(2) + palette({1, 2}), {Error::InternalError, Subsystem::gsMgr}, 137},
                    {space(2) + palette(Bytes(5)), {Error::IllegalArraySize, Subsystem::gsMgr}},
                    {space(2) + palette(Bytes(770)), {Error::IllegalArraySize, Subsystem::gsMgr}}});
}

TEST(ColourSpace, StoresThePaletteByItsBaseSpace) {
    // In space 3 the first byte of an entry is stored as 255 minus itself, so 0 becomes 255 and 5
    // becomes 250, while the other two stay as given. A palette of 900 bytes is cut to 256 entries
    // of three bytes, which is 768, and is then marked as not complete.
    const struct {
        Attrs attributes;
        ColorSpace base;
        Bytes stored;
        bool complete = true;
    } cases[] = {{space(1) + palette({1, 2, 3, 4, 5}), ColorSpace::grey, {1, 2, 3, 4, 5}},
                 {space(3) + palette({0, 10, 20, 5, 6, 7}), ColorSpace::invertedRgb, {255, 10, 20, 250, 6, 7}},
                 {space(4) + palette({0, 10, 20}), ColorSpace::percent, {0, 10, 20}},
                 {colorimetric(5) + palette({7, 8, 9}), ColorSpace::calibrated, {7, 8, 9}},
                 {space(2) + palette(Bytes(900, 3)), ColorSpace::rgb, Bytes(768, 3), false}};
    for (const auto& test : cases) {
        // What an inner level sets must leave the outer palette alone.
        Job job = Job::onPage().op(Op::SetColorSpace, test.attributes).op(Op::PushGS);
        // The inner palette differs in space, length and content, so a pop that left any part of
        // it behind would show in one of the four checks.
        inspect(job.op(Op::SetColorSpace, space(6) + palette(Bytes(6, 99))).op(Op::PopGS), [&] {
            EXPECT_EQ(colorState.colorSpace, ColorSpace::palette);
            EXPECT_EQ(colorState.baseSpace, test.base);
            EXPECT_EQ(Bytes(colorState.palette->span().begin(), colorState.palette->span().end()), test.stored);
            EXPECT_EQ(colorState.paletteComplete, test.complete);
        });
    }
    // An empty palette counts as none: the colour space stays plain grey instead of becoming a
    // palette space.
    inspect(Job::onPage().op(Op::SetColorSpace, space(1) + palette({})),
            [] { EXPECT_EQ(colorState.colorSpace, ColorSpace::grey); });
}

TEST(ColourSpace, ClampsAndCalibratesColorimetry) {
    inspect(Job::onPage().op(Op::SetColorSpace, colorimetric(5)), [] {
        EXPECT_EQ(colorState.colorSpace, ColorSpace::calibrated);
        EXPECT_FALSE(colorState.colorSpaceExplicit);
        // Limits are held to 0 to 1, so -1 becomes 0 and 2 becomes 1. Neither NaN nor infinity is
        // clamped to the upper end; both become 0.
        EXPECT_EQ(colorimetry.minMax, (std::array<float, 6>{0, 1, 0, 0, 0.5f, 1}));
        // The pairs have different ceilings: the first number of a pair stops at 3 and the second
        // at 2, which is why 2.5 survives in one place and becomes 2 in the next. The negative
        // number becomes 0.
        EXPECT_EQ(colorimetry.gammaGain, (std::array<float, 6>{3, 2, 2.5f, 2, 0, 1}));
        // The three shares make up white, and near BT.709 green has about two thirds of it.
        EXPECT_NEAR(color_CalibratedGray(100, 100, 100), 100, 1);
        // 172 of 255 is about 0.67, the share of green. The wide tolerance is there because the
        // primaries are only close to the standard ones.
        EXPECT_NEAR(color_CalibratedGray(0, 255, 0), 172, 6);
    });
}

TEST(PaintSource, RefusesBadAttributes) {
    const Attrs rgb{{Id::RGBColor, ubyteArray({1, 2, 3})}};
    // No colour space is set here, so the GrayLevel case shows that a page does not start in the
    // grey space. PatternSelectID appears twice: as uint16 it has the wrong type, as sint16 it
    // passes the type check and fails because no such pattern was defined.
    expectRefusals(Job::onPage(), Op::SetBrushSource,
                   {{{}, {Error::MissingAttribute}},
                    {{{Id::NullPen, ubyte(0)}}, {Error::IllegalAttribute}},
                    {{{Id::NullBrush, ubyte(1)}}, {Error::IllegalAttributeValue, Subsystem::state}},
                    {{{Id::PatternSelectID, uint16(1)}}, {Error::IllegalAttributeDataType}},
                    {{{Id::RGBColor, ubyteArray({1, 2})}}, {Error::IllegalDataLength}},
                    {{{Id::RGBColor, real32Array({1, 0, 1.5f})}}, {Error::IllegalAttributeValue}},
                    {{{Id::GrayLevel, ubyte(1)}}, {Error::ColorSpaceMismatch, Subsystem::state}},
                    {rgb + Attrs{{Id::PatternOrigin, xy(0, 0)}}, {Error::IllegalAttributeCombination}},
                    {{{Id::PatternOrigin, xy(0, 0)}}, {Error::IllegalAttributeCombination}},
                    {{{Id::PrimaryDepth, ubyte(2)}}, {Error::IllegalAttributeCombination}},
                    {primaries(ubyteArray({1, 2, 3, 4})), {Error::IllegalAttributeValue}},
                    {primaries(real32Array({0, -0.1f})), {Error::IllegalAttributeValue}},
                    {primaries(ubyteArray({1}), 1), {Error::IllegalAttributeValue, Subsystem::state}},
                    {{{Id::PatternSelectID, sint16(1)}}, {Error::RasterPatternUndefined, Subsystem::patMgr}}});
    // The pen has the mirrored rule of the brush: NullBrush is foreign to it, as NullPen is to the
    // brush. Space 3 refuses three byte primaries that space 2 accepts.
    expectRefusals(Job::onPage().op(Op::SetColorSpace, space(3)), Op::SetPenSource,
                   {{{{Id::NullBrush, ubyte(0)}}, {Error::IllegalAttribute}},
                    {primaries(ubyteArray({1, 2, 3})), {Error::IllegalAttributeValue}}});
}

TEST(PaintSource, PrintsTheColourOfEveryForm) {
    // An Rgb holds red in its lowest byte, so {1, 2, 3} prints as 0x030201. Reals are scaled by
    // 255 and cut, so 0.5 gives 0x7F, and NaN gives 0. GrayLevel 9 prints as 9 even under a
    // palette of two entries. In space 1 the primaries after the first are ignored, even a 7 that
    // is out of range. In space 2 a missing third primary is not taken as 0: {1, 2} prints with a
    // blue of 9.
    const struct {
        Attrs space, source;
        Rgb printed;
    } cases[] = {
        {space(2), {{Id::RGBColor, ubyteArray({1, 2, 3})}}, 0x030201},
        {space(6), {{Id::RGBColor, real32Array({1, NAN, 0.5f})}}, 0x7F00FF},
        {space(1), {{Id::RGBColor, ubyteArray({1, 2, 3})}}, 0x010101},
        {space(1), {{Id::GrayLevel, real32(0.5f)}}, 0x7F7F7F},
        {space(1) + palette({0, 255}), {{Id::GrayLevel, ubyte(9)}}, 0x090909},
        {space(1), primaries(ubyteArray({})), band_GreyRamp(14)},
        {space(1), primaries(ubyteArray({40, 50})), band_GreyRamp(40)},
        {space(1), primaries(real32Array({0.25f, 7})), band_GreyRamp(63)},
        {space(2), primaries(ubyteArray({})), band_GreyRamp(6)},
        {space(2), primaries(ubyteArray({105})), band_GreyRamp(39)},
        {space(2), primaries(real32Array({0.5f})), band_GreyRamp(46)},
        {space(2), primaries(ubyteArray({1, 2})), 0x090201},
        {space(2), primaries(real32Array({0, 1})), 0xF7FF00},
        {space(2), primaries(ubyteArray({1, 2, 3})), 0x030201},
        {space(4), primaries(ubyteArray({})), band_GreyRamp(219)},
        {space(4), primaries(ubyteArray({50, 1, 2})), band_GreyRamp(128)},
        {space(4), primaries(ubyteArray({200})), band_GreyRamp(3)},
        {space(4), primaries(real32Array({1})), band_GreyRamp(118)},
    };
    Job job = Job::onPage().noPen();
    int x = 0;
    for (const auto& test : cases) {
        // Each case fills its own square of ten pixels, side by side in one page. The pen is off,
        // so no outline covers the colour, and the sample below is taken from the middle of the
        // square.
        job.op(Op::SetColorSpace, test.space).op(Op::SetBrushSource, test.source).rectangle(x, 0, x + 10, 10);
        x += 10;
    }
    const PrintedPage printed = print(job);
    for (int i = 0; i < x / 10; ++i) EXPECT_EQ(printed.at(10 * i + 5, 5), cases[i].printed) << "case " << i;
}

TEST(PaintSource, IsRestoredByPopAndForgottenWithThePage) {
    // The pop has to bring back the brush that noBrush replaced inside the pushed level. The
    // second page sets no brush of its own and must print black, not the colour of the first page.
    Job job = Job::onPage().noPen().brush(10, 20, 30).op(Op::PushGS).noBrush().op(Op::PopGS).rectangle(0, 0, 9, 9);
    const JobResult result = run(job.endPage().beginPage().noPen().rectangle(0, 0, 9, 9).end());
    // Stops the test here on failure, since the lines below index both pages.
    ASSERT_EQ(result.pages.size(), 2u);
    EXPECT_EQ(result.pages[0].at(4, 4), 0x1E140Au);
    EXPECT_EQ(result.pages[1].at(4, 4), 0u);
}

}  // namespace
}  // namespace vesk::test
