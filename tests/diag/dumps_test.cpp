/*
 * Checks the diagnostic pictures byte by byte or through another JPEG program. Objects and bands
 * are written as BMP files, the join reads the band files back from disk and stacks them into a
 * page, and page rows collected in memory become a JPEG. Counters, names and settings live in the
 * global dumpState, so a join or a page dump depends on the calls before it. Each test works in a
 * temporary folder of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "diag/bmp_dumps.h"
#include "diag/dump_state.h"
#include "diag/jpeg_tools.h"
#include "diag/page_dump.h"
#include "support/run_job.h"
#include "support/temp_folder.h"

namespace vesk::test {
namespace {

using Names = std::vector<std::string>;

class Dumps : public testing::Test {
protected:
    void SetUp() override { folder.receiveTempFiles(); }
    // Page numbers, the document name and keepBandFiles would otherwise carry over into the next
    // test.
    void TearDown() override { dumpState = {}; }

    TempFolder folder;
};

Bytes bmpFile(int width, int height, int bits, const std::vector<uint32_t>& palette, const Bytes& rows) {
    // The two headers take 14 and 40 bytes, and each palette entry takes 4.
    const int offset = 54 + 4 * int(palette.size());
    // Two 16-bit fields share one number here: the low half is the single plane, the high half the
    // bits per pixel.
    return Bytes{'B', 'M'} + littleEndian<int32_t>({offset + int(rows.size()), 0, offset}) +
           littleEndian<int32_t>({40, width, height, bits << 16 | 1, 0, 0, 0, 0, 0, 0}) +
           littleEndian<uint32_t>(palette) + rows;
}

// Eight pixels wide; the rows are given as the file holds them.
Bytes monoFile(const std::vector<uint32_t>& rows) {
    // Colour 0 is white and 1 is black, so a set bit is ink. Each row is one byte of pixels filled
    // up to four, which is why it can be given as a 32-bit number.
    return bmpFile(8, int(rows.size()), 1, {0xFFFFFF, 0}, littleEndian<uint32_t>(rows));
}

// The 77 does not show in the file name: bands are numbered in the order of the calls, from
// band000 on.
void dumpMonoBand(const Bytes& rows) { EXPECT_EQ(dbg_DumpBand(77, false, 1, int(rows.size()), {rows.data()}), 1); }

TEST_F(Dumps, ObjectIsWrittenBottomUpWithPaddedRows) {
    const Bytes bytes = {0, 1, 2, 3, 4, 5};
    dbg_DumpObject(7, bytes.data(), 3, 2);
    std::vector<uint32_t> palette = {0x00FF00, 0x0000FF, 0xFF0000};
    // Only values 0 to 2 have colours of their own; all the others are white.
    palette.resize(256, 0xFFFFFF);
    // Rows of 3 bytes are filled up to 4, and the second row comes first in the file.
    EXPECT_EQ(folder.read("Obj007.BMP"), bmpFile(3, 2, 8, palette, {3, 4, 5, 0, 0, 1, 2, 0}));
}

// What another user of the temporary folder may have left under a dump's name, a file open to all or a second name of
// some other file, gets none of the dump: the dump is a new file, for its owner alone.
TEST_F(Dumps, AreNewFilesThatOnlyTheirOwnerCanRead) {
    const Bytes kept = {'k', 'e', 'p', 't'};
    chmod(folder.write("Obj001.BMP", kept).c_str(), 0666);
    ASSERT_EQ(link(folder.write("other.txt", kept).c_str(), folder.path("Obj002.BMP").c_str()), 0);
    const uint8_t bytes[] = {1, 2, 3, 4};
    for (const int number : {1, 2}) {
        dbg_DumpObject(number, bytes, 2, 2);
        const std::string name = "Obj00" + std::to_string(number) + ".BMP";
        struct stat status {};
        ASSERT_EQ(stat(folder.path(name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
        // One link proves that the old name was given up, not written through; otherwise other.txt
        // would have changed along with Obj002.BMP.
        EXPECT_EQ(status.st_nlink, 1u) << name;
        EXPECT_EQ(folder.read(name).size(), 54u + 4 * 256 + 8) << name;
    }
    EXPECT_EQ(folder.read("other.txt"), kept);
}

// cjpeg reads BMP files of its own accord. Blocks of one colour each come back through JPEG within a level or two.
TEST_F(Dumps, ObjectOpensInAnotherProgramTheRightWayUp) {
    const int width = 14, height = 16;  // rows of 16 bytes in the file
    // The 9 lies past the three colours and must come out white. The quarters follow the 8 by 8
    // blocks of JPEG, so that no block mixes two colours.
    const uint8_t quarters[2][2] = {{0, 1}, {2, 9}};
    const uint32_t colours[] = {0x00FF00, 0x0000FF, 0xFF0000};  // R << 16 | G << 8 | B
    Bytes bytes;
    Picture expected = {width, height, 3};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t value = quarters[y / 8][x / 8];
            const uint32_t colour = value < 3 ? colours[value] : 0xFFFFFF;
            bytes.push_back(value);
            expected.samples = expected.samples + Bytes{uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)};
        }
    }
    dbg_DumpObject(5, bytes.data(), width, height);
    const Bytes stream = cjpegFile(folder.path("Obj005.BMP"), "-quality 100 -sample 1x1");
    EXPECT_LE(largestDifference(djpeg(stream), expected), 3);
}

TEST_F(Dumps, ColourBandHasOneBitOfEachPlaneInANibble) {
    // The planes count 8, 4, 2 and 1 in this order, so pixel x has colour x in the first row and 8
    // + x in the second. Every one of the 16 palette entries is thus used once.
    const Bytes black = {0x00, 0xFF}, yellow = {0x0F, 0x0F}, magenta = {0x33, 0x33}, cyan = {0x55, 0x55};
    dbg_DumpBand(0, true, 1, 2, {black.data(), yellow.data(), magenta.data(), cyan.data()});

    std::vector<uint32_t> palette;
    for (int n = 0; n < 16; ++n) {
        // Cyan takes away red, magenta green and yellow blue. An ink lowers its level to 0, or to
        // 128 where black is printed too: entry 9, black with cyan, is 0x80FFFF. Entries 8 and 15
        // are plain black.
        const auto level = [n](int ink) { return n & ink ? (n & 8 ? 128 : 0) : 255; };
        palette.push_back(n == 8 || n == 15 ? 0 : level(1) << 16 | level(2) << 8 | level(4));
    }
    const Bytes expected = bmpFile(8, 2, 4, palette, {0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67});
    EXPECT_EQ(folder.read("band000.BMP"), expected);
    // A page of one band is the same file as the band.
    dbg_JoinBandBmps(true, 1, 2);
    EXPECT_EQ(folder.read("Murl_001.BMP"), expected);
}

TEST_F(Dumps, JoinStacksTheBandsAndDeletesThemUnlessTheyAreKept) {
    dumpMonoBand({1, 2});
    dumpMonoBand({3, 4});
    dbg_JoinBandBmps(false, 1, 2);
    EXPECT_EQ(folder.names(), Names{"Murl_001.BMP"});
    EXPECT_EQ(folder.read("Murl_001.BMP"), monoFile({4, 3, 2, 1}));

    dumpState.keepBandFiles = true;
    dumpMonoBand({5, 6});
    // After a join the bands count from 0 again, while the page number goes on to 2.
    dbg_JoinBandBmps(false, 1, 2);
    EXPECT_EQ(folder.names(), (Names{"Murl_001.BMP", "Murl_002.BMP", "band000.BMP"}));
    EXPECT_EQ(folder.read("Murl_002.BMP"), monoFile({6, 5}));
}

TEST_F(Dumps, MissingAndShortBandsJoinAsBlankRows) {
    for (const Bytes& rows : {Bytes{1, 2}, Bytes{3, 4}, Bytes{5, 6}, Bytes{7}}) dumpMonoBand(rows);
    std::filesystem::remove(folder.path("band001.BMP"));
    dbg_JoinBandBmps(false, 1, 2);
    // From the top the page reads 1, 2, 0, 0, 5, 6, 7, 0. The lost band and the short one keep
    // their full height, so the bands below them stay in place.
    EXPECT_EQ(folder.read("Murl_001.BMP"), monoFile({0, 7, 6, 5, 0, 0, 2, 1}));
}

TEST_F(Dumps, EveryJobNumbersItsPagesFromOne) {
    // A leftover count that the start of the next job must reset; otherwise the page would not be
    // number 1.
    dumpState.pageDumpCount = 5;
    run(Job::onPage().end());
    dumpMonoBand({1});
    dbg_JoinBandBmps(false, 1, 1);
    EXPECT_EQ(folder.names(), Names{"Murl_001.BMP"});
}

TEST_F(Dumps, PageJpegShowsTheCollectedChunksOnWhite) {
    const Picture chunk = wavyPicture(64, 8, 3, 0);
    const Bytes white(chunk.samples.size(), 255);
    const auto collect = [&](int index) { dbg_CollectPageRow(chunk.samples.data(), 64, 8, white.size(), index, 2); };
    // The page has two chunks, so only index 1 counts. Indexes 2 and -1 lie outside and must leave
    // no trace, and chunk 0 stays white.
    for (const int index : {1, 2, -1}) collect(index);
    dbg_DumpPageJpeg();
    EXPECT_LE(largestDifference(djpeg(folder.read("_001.jpg")), {64, 16, 3, white + chunk.samples}), 8);

    // Path separators are dropped from the name, so the file cannot land in another folder. The
    // second page also starts out white, without the chunk of the first.
    std::strcpy(dumpState.dumpDocName, "report/\\");
    collect(0);
    dbg_DumpPageJpeg();
    EXPECT_LE(largestDifference(djpeg(folder.read("report_002.jpg")), {64, 16, 3, chunk.samples + white}), 8);
}

TEST_F(Dumps, NoJpegIsWrittenWithoutAPageOrWhenItIsCutOff) {
    dbg_DumpPageJpeg();
    const Bytes row(12);
    // This page of 4 by 4 pixels has 48 bytes of samples, less than the headers of a JPEG file
    // take, and its dump leaves no file.
    dbg_CollectPageRow(row.data(), 4, 1, row.size(), 0, 4);
    dbg_DumpPageJpeg();
    EXPECT_EQ(folder.names(), Names{});
}

}  // namespace
}  // namespace vesk::test
