/*
 * Checks how long built glyphs live: a page keeps those it draws even after their character or
 * font is gone, and later their memory comes back. The first tests judge this by printed pixels
 * and memory use over whole jobs. The fixture's tests call the cache directly, set page counters
 * and bands by hand, and compare memBudget.used between steps. The font list, the page and the
 * budget are globals, so SetUp and TearDown put them in order around each test.
 */
#include "text/glyphs/glyph_cache.h"

#include <gtest/gtest.h>

#include "base/page.h"
#include "support/font_builder.h"
#include "support/run_job.h"
#include "text/fonts/font_list.h"
#include "text/glyphs/glyph_rows.h"
#include "text/lifecycle.h"
#include "vector/list/writer.h"

namespace vesk::test {
namespace {

Bytes showAt(int x, std::string_view string = "A") { return Job().moveTo(x, 50).raw(show(string)).bytes; }

Bytes fontOf(const BitmapChar& character) {
    return download("F", bitmapHeader(600), {{'A', character.data()}}) + setFont("F");
}

TEST(GlyphCache, PageKeepsTheGlyphsOfReplacedCharactersAndRemovedFonts) {
    Job job = Job::onPage().raw(fontOf(block(1, 1)) + showAt(50)).endPage().beginPage();
    job.raw(setFont("F") + showAt(50));
    // The second page paints 1, 4 and 16 pixels from three versions of 'A', and the last font is
    // removed before the page is printed. The 5 by 5 character at 'A' + 256 would add 25 if it
    // were taken for 'A'.
    job.raw(addChars("F", {{'A', block(2, 2).data()}, {'A' + 256, block(5, 5).data()}}) + showAt(100));
    job.raw(removeFont("F") + fontOf(block(4, 4)) + showAt(150) + removeFont("F"));
    EXPECT_EQ(print(job).paintedCount(), 1 + 4 + 16);
}

TEST(GlyphCache, MemoryDoesNotGrowWithThePageCount) {
    Job job = Job::onPage().raw(download("Kept", bitmapHeader(600))).endPage();
    for (int i = 0; i < 4; ++i) {
        job.beginPage().raw(fontOf(block(90, 90)) + showAt(50) + removeFont("F"));
        job.raw(addChars("Kept", {{'A', block(90, 90).data()}}) + setFont("Kept") + showAt(200)).endPage();
    }
    std::vector<std::pair<int64_t, int>> used;
    run(job, {.atEndPage = [&] { used.emplace_back(memBudget.used, mem_PoolSlotsInUse()); }});
    ASSERT_EQ(used.size(), 5u);
    // Compares the ends of the third and fifth pages, so that what the first pages set up once
    // does not count as growth.
    EXPECT_EQ(used[2], used[4]);
}

TEST(GlyphCache, TextIsPrintedWholeOrTheJobRunsOutOfMemory) {
    int64_t withoutText = 0;
    run(Job::onPage(640, 800, 1).rectangle(0, 0, 9, 9).end(), {.atEndPage = [&] { withoutText = memBudget.used; }});
    const Bytes header = descriptor(254) + segment("VI", Bytes(1000)) + nullSegment();
    Job job = Job::onPage(640, 800, 1).raw(download("F", header, {{'A', block(80, 80).data()}}) + setFont("F"));
    // G is downloaded after the text, so memory can also run short when the page already holds the
    // glyph.
    job.raw(showAt(300)).raw(download("G", header)).end();
    int printed = 0, refused = 0;
    for (int64_t room = 0; room < 20000; room += 500) {
        const JobResult result = run(job, {.memoryLimit = withoutText + room});
        // A refusal counts only if no page came out. A page with part of its text missing fails
        // the pixel count below, where each of the 80 by 80 pixels has become 2 by 2.
        if (result.fault.code == Error::InsufficientMemory && result.pages.empty()) {
            ++refused;
        } else {
            ++printed;
            EXPECT_EQ(result.pages.at(0).paintedCount(), 160 * 160) << room << " bytes of room";
        }
    }
    // Both outcomes must occur, or the 40 limits tried, with 0 to 19500 bytes of room, missed the
    // edge between them.
    EXPECT_GT(printed, 0);
    EXPECT_GT(refused, 0);
}

// Drives one font's cache directly. There are no pools, so the budget counts every block.
class GlyphCacheTest : public testing::Test {
protected:
    void SetUp() override {
        page_ResetGeometry();
        font_Init();
    }

    void TearDown() override {
        // One test lowers the limit and leaves an error behind, so both are put back. Once the
        // fonts are freed the budget must stand at 0, which makes each test of the fixture a leak
        // check too.
        memBudget.limit = kMemoryLimit;
        memoryState = {};
        error_Reset();
        font_FreeAll();
        EXPECT_EQ(memBudget.used, 0);
    }

    static CachedGlyph& newGlyph(uint16_t code) {
        CachedGlyph& glyph = *font_NewBlankGlyph({0, 0, 8, 8});
        glyph.charCode = code;
        return glyph;
    }

    // Not a plain query: a hit also marks the glyph as used on the open page, which fillCache
    // relies on for code 2.
    static bool cached(uint16_t code) { return font_GlyphCacheLookup(*fontList.pFirst, code, false, {}); }

    // Codes 1 and 2 were built 70000 pages ago, and 2 has been used again on the open page.
    static void fillCache() {
        for (const int code : {1, 2}) font_GlyphCacheInsert(*fontList.pFirst, newGlyph(uint16_t(code)));
        // Leaves one page open, with 70000 released. That number does not fit in 16 bits and would
        // wrap to 4464, so a page number cut to that size would show.
        pageCounters = {70001, 70000};
        ASSERT_TRUE(cached(2));
    }
};

TEST_F(GlyphCacheTest, PurgeKeepsWhatTheOpenPageUses) {
    fillCache();
    font_GlyphCachePurgeAll();
    EXPECT_FALSE(cached(1));
    EXPECT_TRUE(cached(2));
    // With the open page released, nothing needs code 2 any more, and the next purge frees the
    // bucket table as well.
    ++pageCounters.pagesReleased;
    font_GlyphCachePurgeAll();
    EXPECT_FALSE(fontList.pFirst->pGlyphBuckets);
}

TEST_F(GlyphCacheTest, CollectLeavesTheOpenPageItsGlyphs) {
    const int64_t empty = memBudget.used;
    fillCache();
    font_GlyphCacheCollect();
    const int64_t twoGlyphs = memBudget.used - empty;
    font_FreeBandGlyphs(0);
    // Both glyphs have the same size, so half is one glyph: code 1 is freed while code 2 stays.
    // The sum works out only if the collect has freed the bucket table.
    EXPECT_EQ(memBudget.used - empty, twoGlyphs / 2);
    font_FreePageGlyphs();
    EXPECT_EQ(memBudget.used, empty);
}

// Code 1 was last drawn low on an earlier page with more bands than the open one: the reset of the whole open page
// frees it all the same, and leaves code 2, which the open page draws.
TEST_F(GlyphCacheTest, ResetOfTheWholePageFreesGlyphsThatATallerPageLeft) {
    const int64_t empty = memBudget.used;
    CachedGlyph& lowDown = newGlyph(1);
    font_GlyphCacheInsert(*fontList.pFirst, lowDown);
    font_GlyphCacheInsert(*fontList.pFirst, newGlyph(2));
    page.bandCount = 4;
    // The open page has bands 0 to 3, so freeing glyphs by last band within them would not come
    // across band 21.
    lowDown.lastBand = 21;
    pageCounters = {70001, 70000};
    ASSERT_TRUE(cached(2));
    font_GlyphCacheCollect();
    const int64_t twoGlyphs = memBudget.used - empty;
    EXPECT_TRUE(ge_ResetBands(0, page.bandCount - 1));
    EXPECT_EQ(memBudget.used - empty, twoGlyphs / 2);
    font_FreePageGlyphs();
    EXPECT_EQ(memBudget.used, empty);
}

TEST_F(GlyphCacheTest, GlyphWithoutATableGoesWithItsPage) {
    const int64_t empty = memBudget.used;
    CachedGlyph& glyph = newGlyph(1);
    // With the limit at the present use, the bucket table cannot be allocated. The insert returns
    // 0, yet the glyph stays readable and is held until font_FreePageGlyphs.
    memBudget.limit = memBudget.used;
    EXPECT_EQ(font_GlyphCacheInsert(*fontList.pFirst, glyph), 0);
    EXPECT_EQ(errorRecord.code, Error::InsufficientMemory);
    EXPECT_EQ(glyph.width, 8);
    font_FreePageGlyphs();
    EXPECT_EQ(memBudget.used, empty);
}

}  // namespace
}  // namespace vesk::test
