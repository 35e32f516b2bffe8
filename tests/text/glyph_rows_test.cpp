/*
 * Checks the two steps that bring a bitmap character to device size: choosing whole-number factors
 * for x and y, and repeating the source pixels by them. The first step takes its inputs from
 * globals, which are set for each case and cleared in TearDown.
 */
#include "text/glyphs/glyph_rows.h"

#include <gtest/gtest.h>

#include "base/page.h"
#include "support/font_builder.h"
#include "text/fonts/font_record.h"
#include "text/glyphs/glyph_build.h"
#include "text/glyphs/glyph_memory.h"
#include "text/text_state.h"
#include "vector/state/graphics_state.h"

namespace vesk::test {
namespace {

class GlyphRowsTest : public testing::Test {
protected:
    void TearDown() override {
        page_ResetGeometry();
        graphicsState = {};
        textState = {};
    }
};

// A factor is the device resolution over that of the font, which is 300 unless kFont600Dpi is set:
// at 1200 by 600 a 300 dpi font gets 4 and 2, a 600 dpi one 2 and 1. It does not drop below 1 for
// a 600 dpi font on a 300 dpi device. The codes 1 and 4 in the last cases match no resolution and
// give 0.
TEST_F(GlyphRowsTest, ScaleFactorsFollowTheDeviceTheFontAndTheTurn) {
    const struct {
        uint32_t resolution;
        uint16_t kind;
        uint32_t quadrant;
        uint8_t orientation;
        PixelPoint scale;
    } cases[] = {
        {kResolution300, kFontDownloaded, 0, 0, {1, 1}},
        {kResolution300, kFontDownloaded | kFont600Dpi, 0, 0, {1, 1}},
        {kResolution600, kFontDownloaded, 0, 0, {2, 2}},
        {kResolution600, kFontDownloaded | kFont600Dpi, 0, 0, {1, 1}},
        {kResolution600, kResidentBitmapKind, 0, 0, {2, 2}},
        {kResolution1200, kFontDownloaded, 0, 0, {4, 4}},
        {kResolution1200, kFontDownloaded | kFont600Dpi, 0, 0, {2, 2}},
        {kResolution1200By600, kFontDownloaded, 0, 0, {4, 2}},
        {kResolution1200By600, kFontDownloaded | kFont600Dpi, 0, 0, {2, 1}},
        // Sideways glyphs on a page turned the same way take the factors the other way round.
        {kResolution1200By600, kFontDownloaded, 1, 1, {2, 4}},
        {kResolution1200By600, kFontDownloaded | kFont600Dpi, 3, 3, {1, 2}},
        {kResolution1200By600, kFontDownloaded, 1, 3, {4, 2}},
        {kResolution1200By600, kFontDownloaded, 2, 2, {4, 2}},
        {1, kFontDownloaded, 0, 0, {0, 0}},
        {4, kFontDownloaded | kFont600Dpi, 0, 0, {0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        page.resolutionCode = cases[i].resolution;
        page.currentOrientation = cases[i].orientation;
        graphicsState.fontKind = cases[i].kind;
        textState.charQuadrant = cases[i].quadrant;
        const PixelPoint scale = font_ScaleFactors();
        EXPECT_EQ(std::pair(scale.x, scale.y), std::pair(cases[i].scale.x, cases[i].scale.y)) << "case " << i;
    }
}

TEST_F(GlyphRowsTest, EveryPixelIsEnlargedToABlockOfTheScale) {
    // Stray bits in the padding of each row, which must not show.
    const BitmapChar source{0, 0, 13, 3, {0xA5, 0xFF, 0x3C, 0x47, 0x81, 0x00, 0xDB}};
    for (const PixelPoint scale : {PixelPoint{1, 1}, {2, 2}, {2, 1}, {4, 2}, {4, 4}, {1, 3}}) {
        SCOPED_TRACE(testing::Message() << scale.x << " x " << scale.y);
        // The glyph has room for 8 source rows though the source has 3, so the rows below those
        // must stay blank.
        const int width = scale.x * source.width, height = scale.y * 8;
        CachedGlyph* glyph = font_NewBlankGlyph({0, 0, width, height});
        ASSERT_NE(glyph, nullptr);
        font_ExpandGlyphRows({0, 0, uint16_t(source.width), uint16_t(source.height), source.rows.data()}, *glyph,
                             scale);
        // From here the rows read as 32-bit words with the leftmost pixel in the highest bit, as
        // the check below takes them.
        font_RowsToWords(*glyph);
        const int words = (width + 31) / 32;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            // Runs to the end of the last word, past width, to catch padding that was copied: 13
            // pixels take 2 bytes, which leaves 3 stray bits in each source row.
            for (int x = 0; x < 32 * words; ++x) {
                const bool set = glyph->rows()[y * words + x / 32] >> (31 - x % 32) & 1;
                // At 4 by 2, pixel (9, 3) comes from source pixel (2, 1), the third bit from the
                // left of 0x3C, which is set.
                const bool expected = x < width && y < scale.y * source.height && source.at(x / scale.x, y / scale.y);
                wrong += set != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        font_FreeGlyph(glyph);
    }
}

}  // namespace
}  // namespace vesk::test
