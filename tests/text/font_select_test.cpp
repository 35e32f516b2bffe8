/*
 * Selects, removes and looks up fonts, and checks the resulting faults, warnings and records.
 * Tests that run a job and need the font list or the warning list read them in the end-of-page
 * callback. The symbol set text and the ROM functions are called directly, without a job.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/font_builder.h"
#include "support/run_job.h"
#include "text/fonts/font_list.h"
#include "text/fonts/font_rom.h"

namespace vesk::test {
namespace {

constexpr Fault kRemapUndefined{Error::SymbolSetRemapUndefined, Subsystem::text};
constexpr Fault kNoCurrentFont{Error::NoCurrentFont, Subsystem::text};

std::string asString(const ErrorText& text) { return {text.begin(), text.end()}; }

TEST(SetFont, FollowsTheSymbolSetRulesOfTheFont) {
    // Resident fonts go by names padded to 16 characters. The second argument is the symbol set,
    // which Arial takes as 277 but not as 621 or 0; the third may be negative but not 0. An
    // unknown font is refused with symbol set 2, though 621 and 18540 get a substitute in the next
    // test.
    const std::pair<Bytes, Fault> cases[] = {
        {setFont("Arial           ", 277), {}},
        {setFont("Arial           ", 621), kRemapUndefined},
        {setFont("Arial           ", 0), kRemapUndefined},
        {setFont("Courier         ", 114), {}},
        {setFont("Univers     CdBd", 114), kRemapUndefined},
        {setFont("Line Printer  0N", 14), {}},
        {setFont("Line Printer  0N", 277), kRemapUndefined},
        {setFont("ZapfDingbats    ", 460), {}},
        {download("F", bitmapHeader(300)) + setFont("F", 14), kRemapUndefined},
        {setFont("Unknown", 2), {Error::FontUndefinedNoSubstituteFound, Subsystem::text}},
        {setFont("Arial           ", 277, 0), {Error::IllegalAttributeValue, Subsystem::text}},
        {setFont("Arial           ", 277, -3), {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const JobResult result = run(Job::onPage().raw(cases[i].first).end());
        EXPECT_EQ(result.fault, cases[i].second) << "case " << i;
        // A refusal must come as a fault alone, and an accepted font must not be a substitute,
        // which would leave a warning.
        EXPECT_TRUE(result.warnings.empty()) << "case " << i;
    }
}

TEST(SetFont, WarningsNameTheFontsInvolved) {
    // The same four bytes as the name downloaded below, but sent as 16-bit characters. The byte
    // name does not match it, so Courier stands in, and the warning writes each character in hex.
    const Attrs wideName = {
        {Id::FontName, uint16Array({0x41, 0xE9})}, {Id::CharSize, ubyte(9)}, {Id::SymbolSet, uint16(kRoman8)}};
    // The explicit length of 4 keeps the zero bytes; a plain literal would end at the first of
    // them.
    Job job = Job::onPage().raw(download({"A\0\xE9\0", 4}, bitmapHeader(300))).op(Op::SetFont, wideName);
    job.raw(setFont("Courier") + setFont("x", 621) + setFont("y", 18540));
    // Neither removal takes a font away: the first font is resident and the second unknown, and
    // each adds a warning.
    job.raw(removeFont("Courier         ") + removeFont("z"));
    std::vector<std::string> lines;
    run(job.end(), {.atEndPage = [&] {
            for (const Warning& warning : std::span(warningList.entries).first(warningList.count)) {
                lines.push_back(asString(warning.prefix) + std::string(error_Name(warning.code)) +
                                asString(warning.suffix));
            }
        }});
    const std::vector<std::string> expected = {"Courier         substituted for 0x0041 0x00e9 ",
                                               "Courier         substituted for Courier",
                                               "Symbol          substituted for x",
                                               "Wingdings       substituted for y",
                                               "InternalFontNotRemoved - Courier         ",
                                               "UndefinedFontNotRemoved - z"};
    EXPECT_EQ(lines, expected);
}

TEST(SetFont, MismatchTextEndsInTheSymbolSet) {
    const Bytes name = {'A', 0};
    EXPECT_EQ(asString(font_SymbolSetMismatchText(font_MakeName({name.data(), 1}, false), 65535)), "A : 65535");
    // The wide name is read low byte first, so 'A', 0 becomes 0x0041. The space written after a
    // wide character adds to the one before the colon.
    EXPECT_EQ(asString(font_SymbolSetMismatchText(font_MakeName(name, true), 0)), "0x0041  : 0");
}

TEST(RemoveFont, LeavesNoSelectionOfTheFontAtAnyLevel) {
    // F is the current font and the cursor is set, so text could be shown. Each case works on a
    // copy of this job, and the fault comes from show, not from the removal.
    const Job selected = Job::onPage().raw(download("F", bitmapHeader(600)) + setFont("F")).moveTo(9, 9);
    const Bytes other = setFont("Arial           ");
    EXPECT_EQ(faultOf(Job(selected).raw(removeFont("F") + show("A"))), kNoCurrentFont);
    // The saved level still selects F when F is removed, and PopGS brings that level back. It must
    // return without a font, not with one that is gone.
    EXPECT_EQ(faultOf(Job(selected).op(Op::PushGS).raw(other + removeFont("F")).op(Op::PopGS).raw(show("A"))),
              kNoCurrentFont);
    // Arial is current here, so removing F must leave the selection alone.
    EXPECT_EQ(faultOf(Job(selected).raw(other + removeFont("F") + show("A")).end()), Fault{});
}

TEST(SetFont, SelectionEndsWithThePageAndDownloadsWithTheSession) {
    const Job page = Job::onPage().raw(download("F", bitmapHeader(600)) + setFont("F"));
    EXPECT_EQ(faultOf(Job(page).endPage().beginPage().moveTo(9, 9).raw(show("A"))), kNoCurrentFont);
    // The same bytes download F again in a second session, which would give FontNameAlreadyExists
    // if the first F had outlived its own.
    EXPECT_EQ(faultOf(Job(page).end().raw(page.bytes).end()), Fault{});
}

TEST(FontList, IndexFindsWhatAWalkOfTheListFinds) {
    // Names that share a length and a checksum, a byte name with the bytes of a wide one, and enough of them for the
    // index to grow several times.
    std::vector<std::string> names = {"ab", "ba", "A", {"A\0", 2}, "Courier"};
    for (int i = 0; i < 300; ++i) names.push_back("F" + std::to_string(i));
    Job job = Job::onPage();
    for (const std::string& name : names) job.raw(download(name, bitmapHeader(600)));
    // The wide name "ba", which has to stay apart from the byte name "ba" that is removed below.
    const Attrs wide = {{Id::FontName, uint16Array({0x62, 0x61})}, {Id::FontFormat, ubyte(0)}};
    job.op(Op::BeginFontHeader, wide).raw(readHeader(bitmapHeader(600))).op(Op::EndFontHeader);
    // Takes out F0, F3 and so on up to F297, which is 100 fonts, so that lookups must still reach
    // the 200 left among them.
    for (int i = 0; i < 300; i += 3) job.raw(removeFont("F" + std::to_string(i)));
    job.raw(removeFont("ba"));

    // true marks a wide name. Only the first of these four is in the list: the second has the same
    // bytes but as a byte name, the third was downloaded only as bytes, and for the last there is
    // only the byte name with a zero in it.
    std::vector<std::pair<Bytes, bool>> wanted = {
        {{'b', 0, 'a', 0}, true}, {{'b', 0, 'a', 0}, false}, {{'a', 0, 'b', 0}, true}, {{'A', 0}, true}};
    for (const std::string name : {"Courier         ", "Line Printer  0N", "CourierPS   BdOb", "Courier", "x", ""}) {
        names.push_back(name);
    }
    for (const std::string& name : names) wanted.push_back({Bytes(name.begin(), name.end()), false});
    int found = 0;
    run(job.end(), {.atEndPage = [&] {
            for (const auto& [bytes, isWide] : wanted) {
                const FontName name = font_MakeName(bytes, isWide);
                const FontRecord* walked = fontList.pFirst;
                while (walked && walked->name != name) walked = walked->pNext;
                // The walk serves as the reference. For a name that is not in the list both sides
                // are null.
                EXPECT_EQ(font_FindFont(name), walked) << std::string(bytes.begin(), bytes.end()) << " " << isWide;
                found += walked != nullptr;
            }
        }});
    // The wide "ba", four of the first downloads, the fonts left of the 300, three residents and "Courier" once more.
    EXPECT_EQ(found, 1 + 4 + 200 + 3 + 1);
}

TEST(FontRom, RecordsAreFoundUpToTheEndRecordOrTheFirstDamagedOne) {
    // The length counts the 8 bytes of tag and length, so 50008 carries 50000 bytes of data and 11
    // carries 3.
    const auto record = [](uint32_t tag, uint32_t length) { return littleEndian<uint32_t, uint32_t>({tag, length}); };
    const Bytes start = record(9, 50008) + Bytes(50000) + record(2, 11) + Bytes{1, 2, 3};
    const std::string path = testing::TempDir() + "font_rom_test.rom";
    Bytes buffer(60000);
    // Behind each stop lies a sound record with tag 3, which must not be found. Length 0 is less
    // than a record's own 8 bytes, and 99 runs past the 17 bytes that are left from the start of
    // the stop.
    for (const Bytes& stop : {record(0xFF000004, 8), record(3, 0), record(3, 99)}) {
        const Bytes rom = start + stop + record(3, 9) + Bytes{4};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), ptrdiff_t(rom.size()));
        ASSERT_EQ(font_LoadRom(buffer, path.c_str()), rom.size());
        // The slots follow the order of the tags given, so slots[1] belongs to tag 2 and slots[2]
        // to tag 3.
        const FontRomSlots slots = font_ScanRom({buffer.data(), rom.size()}, {1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(Bytes(slots[1].begin(), slots[1].end()), (Bytes{1, 2, 3}));
        EXPECT_TRUE(slots[2].empty());
    }
    // The file has 50036 bytes and does not fit in 50000, so the result is 0, the same as for a
    // file that does not exist.
    EXPECT_EQ(font_LoadRom({buffer.data(), 50000}, path.c_str()), 0u);
    std::remove(path.c_str());
    EXPECT_EQ(font_LoadRom(buffer, path.c_str()), 0u);
}

}  // namespace
}  // namespace vesk::test
