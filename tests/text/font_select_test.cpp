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
        EXPECT_TRUE(result.warnings.empty()) << "case " << i;
    }
}

TEST(SetFont, WarningsNameTheFontsInvolved) {
    const Attrs wideName = {
        {Id::FontName, uint16Array({0x41, 0xE9})}, {Id::CharSize, ubyte(9)}, {Id::SymbolSet, uint16(kRoman8)}};
    Job job = Job::onPage().raw(download({"A\0\xE9\0", 4}, bitmapHeader(300))).op(Op::SetFont, wideName);
    job.raw(setFont("Courier") + setFont("x", 621) + setFont("y", 18540));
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
    EXPECT_EQ(asString(font_SymbolSetMismatchText(font_MakeName(name, true), 0)), "0x0041  : 0");
}

TEST(RemoveFont, LeavesNoSelectionOfTheFontAtAnyLevel) {
    const Job selected = Job::onPage().raw(download("F", bitmapHeader(600)) + setFont("F")).moveTo(9, 9);
    const Bytes other = setFont("Arial           ");
    EXPECT_EQ(faultOf(Job(selected).raw(removeFont("F") + show("A"))), kNoCurrentFont);
    EXPECT_EQ(faultOf(Job(selected).op(Op::PushGS).raw(other + removeFont("F")).op(Op::PopGS).raw(show("A"))),
              kNoCurrentFont);
    EXPECT_EQ(faultOf(Job(selected).raw(other + removeFont("F") + show("A")).end()), Fault{});
}

TEST(SetFont, SelectionEndsWithThePageAndDownloadsWithTheSession) {
    const Job page = Job::onPage().raw(download("F", bitmapHeader(600)) + setFont("F"));
    EXPECT_EQ(faultOf(Job(page).endPage().beginPage().moveTo(9, 9).raw(show("A"))), kNoCurrentFont);
    EXPECT_EQ(faultOf(Job(page).end().raw(page.bytes).end()), Fault{});
}

TEST(FontRom, RecordsAreFoundUpToTheEndRecordOrTheFirstDamagedOne) {
    const auto record = [](uint32_t tag, uint32_t length) { return littleEndian<uint32_t, uint32_t>({tag, length}); };
    const Bytes start = record(9, 50008) + Bytes(50000) + record(2, 11) + Bytes{1, 2, 3};
    const std::string path = testing::TempDir() + "font_rom_test.rom";
    Bytes buffer(60000);
    for (const Bytes& stop : {record(0xFF000004, 8), record(3, 0), record(3, 99)}) {
        const Bytes rom = start + stop + record(3, 9) + Bytes{4};
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(rom.data()), ptrdiff_t(rom.size()));
        ASSERT_EQ(font_LoadRom(buffer, path.c_str()), rom.size());
        const FontRomSlots slots = font_ScanRom({buffer.data(), rom.size()}, {1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(Bytes(slots[1].begin(), slots[1].end()), (Bytes{1, 2, 3}));
        EXPECT_TRUE(slots[2].empty());
    }
    EXPECT_EQ(font_LoadRom({buffer.data(), 50000}, path.c_str()), 0u);
    std::remove(path.c_str());
    EXPECT_EQ(font_LoadRom(buffer, path.c_str()), 0u);
}

}  // namespace
}  // namespace vesk::test
