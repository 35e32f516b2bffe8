/*
 * Feeds font and character downloads to whole jobs and checks the fault they end in, the memory
 * they take or the font record they leave. The helpers join operators into byte strings that run
 * on an opened page, and inspectFont looks at the record from the end-of-page callback, while the
 * job is still running. Tables pair damaged input with its error, and headers are also sent in
 * pieces to show that the reader keeps its place between operators.
 */
#include <gtest/gtest.h>

#include "support/font_builder.h"
#include "support/run_job.h"
#include "text/download/characters.h"
#include "text/fonts/font_list.h"

namespace vesk::test {
namespace {

constexpr Fault inText(Error code) { return {code, Subsystem::text}; }

Fault faultAfter(const Bytes& operators) { return faultOf(Job::onPage().raw(operators).end()); }

Bytes bare(Op opcode) { return {uint8_t(opcode)}; }

// Runs the operators and shows `check` the font that was downloaded last.
void inspectFont(const Bytes& operators, const std::function<void(const FontRecord&)>& check) {
    // The newest font sits at the front of the list, so pFirst is the one the operators added
    // last.
    const JobResult result = run(Job::onPage().raw(operators).end(), {.atEndPage = [&] { check(*fontList.pFirst); }});
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.pages.size(), 1u);
}

// Sends the header through several read operators, the last of which takes what is left: 10 bytes
// in pieces of 7 go out as 7 and 3.
Bytes inPieces(const Bytes& header, size_t pieceSize) {
    Job job = Job().raw(beginHeader("F"));
    for (size_t at = 0; at < header.size(); at += pieceSize) {
        job.raw(readHeader(Bytes(&header[at], header.data() + std::min(at + pieceSize, header.size()))));
    }
    return job.op(Op::EndFontHeader).bytes;
}

// The size field counts its own 2 bytes along with the rest, so a lone glyph id of 2 bytes gives a
// size of 4. A case that needs a wrong size has to spell out its bytes.
Bytes trueTypeChar(uint8_t charClass, const Bytes& rest) {
    return Bytes{1, charClass} + big16({int(rest.size()) + 2}) + rest;
}

TEST(FontHeader, DamageGivesTheSameErrorWholeAndByteByByte) {
    const Bytes bitmap = descriptor(254), trueType = descriptor(1);
    // A count, then the first and last code of each range: here one range, 5 to 9. It is valid
    // once, so the case that sends it twice fails on the repetition. In the other cases {2, 5, 9}
    // lacks its second range, and the second range of {2, 5, 9, 4, 3} runs backwards.
    const Bytes exclude = segment("VE", big16({1, 5, 9}));
    const std::pair<Bytes, Error> cases[] = {
        {{1, 0, 0, 0, 254, 0, 0, 1}, Error::IllegalFontHeaderFields},
        {descriptor(2), Error::IllegalFontHeaderFields},
        {descriptor(1, 1), Error::IllegalFontHeaderFields},
        {bitmap + segment("BR", big16({600, 300})), Error::IllegalBitmapResolutionSegment},
        {bitmap + segment("BR", big16({400, 400})), Error::IllegalBitmapResolutionSegment},
        {bitmap + segmentHead("BR", 2), Error::IllegalBitmapResolutionSegment},
        {bitmap + segment("GT", {1}), Error::IllegalFontSegment},
        {bitmap + segmentHead("\xFF\xFF", 1), Error::IllegalNullSegmentSize},
        {bitmap + nullSegment() + segment("??", {}), Error::IllegalFontSegment},
        {trueType + segment("BR", big16({600, 600})), Error::IllegalFontSegment},
        {trueType + segment("GT", {}), Error::IllegalGlobalTrueTypeSegment},
        {trueType + segment("GC", {}), Error::IllegalGalleyCharacterSegment},
        {trueType + segment("VT", {}), Error::IllegalVerticalTxSegment},
        {trueType + segment("VE", big16({0})), Error::IllegalVerticalExcludeSegment},
        {trueType + segment("VE", big16({2, 5, 9})), Error::IllegalVerticalExcludeSegment},
        {trueType + segment("VE", big16({2, 5, 9, 4, 3})), Error::IllegalVerticalExcludeSegment},
        {trueType + exclude + exclude, Error::IllegalVerticalExcludeSegment},
        // Headers that are cut short.
        {{0, 0, 0}, Error::MissingRequiredSegment},
        {bitmap, Error::MissingRequiredSegment},
        {bitmap + Bytes{0xFF, 0xFF, 0}, Error::MissingRequiredSegment},
        {bitmap + segmentHead("BR", 4) + Bytes{2}, Error::MissingRequiredSegment},
        {trueType + segmentHead("GC", 5000) + nullSegment(), Error::MissingRequiredSegment},
        {trueType + segmentHead("GT", 0xFFFFFFFA) + nullSegment(), Error::MissingRequiredSegment},
    };
    for (const auto& [header, error] : cases) {
        SCOPED_TRACE(testing::PrintToString(header));
        EXPECT_EQ(faultAfter(download("F", header)), inText(error));
        // One byte per operator puts a cut inside each field and segment head, so the reader must
        // carry partial values over and still arrive at the same error.
        EXPECT_EQ(faultAfter(inPieces(header, 1)), inText(error));
    }
}

TEST(FontHeader, GivesTheSameFontInPiecesOfAnySize) {
    const Bytes header = trueTypeHeader(segment("VE", big16({2, 5, 9, 20, 30})) + segment("GT", Bytes(13000, 7)) +
                                        segment("AP", {}) + segment("VT", {1}) + segment("GC", big16({0x1234, 0})));
    // The header is longer than 13000 bytes, so even pieces of 12288 split it at least once, and
    // pieces of 1 cut through its 2-byte values.
    for (const size_t pieceSize : {1, 7, 12288, 60000}) {
        inspectFont(inPieces(header, pieceSize), [](const FontRecord& font) {
            EXPECT_EQ(font.flags, 0x0B);
            EXPECT_EQ(font.symbolSet, kRoman8);
            // The unary plus gives int values, so both pairs have the same type. Two ranges were
            // sent, 5 to 9 and 20 to 30, and these fields hold the first.
            EXPECT_EQ(std::pair(+font.vertExcludeFirst, +font.vertExcludeLast), std::pair(5, 9));
            // The table arrives as big-endian words and is kept in little-endian order: 0x1234 is
            // stored as 0x34, 0x12.
            EXPECT_EQ(Bytes(font.pGalleyTable.begin(), font.pGalleyTable.end()), (Bytes{0x34, 0x12, 0, 0}));
        });
    }
}

TEST(FontHeader, VendorSegmentEndsWithItsPiece) {
    // The head announces 1000 bytes but only 3 follow in this piece. If the segment ran on into
    // the next piece, it would swallow the BR and null segments there and the header would lack
    // its end.
    const Bytes first = descriptor(254) + segmentHead("VI", 1000) + Bytes{1, 2, 3};
    const Bytes second = segment("BR", big16({600, 600})) + nullSegment();
    inspectFont(beginHeader("F") + readHeader(first) + readHeader(second) + bare(Op::EndFontHeader),
                [](const FontRecord& font) { EXPECT_EQ(font.flags, 0x11); });
}

TEST(Character, DamageGivesItsError) {
    // Format 0, class 0, two zero words, then width 9 and height 3. A row of 9 pixels takes 2
    // bytes, so 3 rows need 6: 5 bytes of rows are too few and 7 too many.
    const Bytes sizes = Bytes{0, 0} + big16({0, 0, 9, 3});
    const struct {
        bool trueTypeFont;
        Bytes data;
        Error error;
    } cases[] = {
        {false, sizes + Bytes(5), Error::MissingData},
        {false, sizes + Bytes(7), Error::ExtraData},
        {false, Bytes{0, 0} + big16({0, 0, 65535, 65535}), Error::MissingData},
        {false, {0, 0, 0, 0}, Error::MissingData},
        {false, {0}, Error::MissingData},
        {false, {0, 1}, Error::UnsupportedCharacterClass},
        {false, {1, 0}, Error::FSTMismatch},
        {false, {254, 0}, Error::FSTMismatch},
        {false, {2, 0}, Error::UnsupportedCharacterFormat},
        {false, {}, Error::IllegalAttributeValue},
        {true, block(8, 8).data(), Error::FSTMismatch},
        {true, {2, 0}, Error::UnsupportedCharacterFormat},
        {true, trueTypeChar(3, Bytes(10)), Error::UnsupportedCharacterClass},
        {true, trueTypeChar(0, Bytes(4)) + Bytes(1), Error::ExtraData},
        {true, {1, 0, 0, 9, 0, 0}, Error::MissingData},
        {true, trueTypeChar(2, Bytes(5)), Error::MissingData},  // too short for its metrics
        {true, trueTypeChar(1, Bytes(5)), Error::MissingData},  // and for its glyph id
    };
    for (const auto& [trueTypeFont, data, error] : cases) {
        SCOPED_TRACE(testing::PrintToString(data));
        // The first data byte is the format, 0 for bitmap and 1 for TrueType, and must suit the
        // font: {1, 0} in the bitmap font and a bitmap block in the TrueType font both give
        // FSTMismatch.
        const Bytes header = trueTypeFont ? trueTypeHeader() : bitmapHeader(600);
        EXPECT_EQ(faultAfter(download("F", header, {{65, data}})), inText(error));
    }
}

// The width and height of a character may announce far more rows than follow. Its record takes memory only as its
// rows arrive, so such a character costs no more, and ends no otherwise than, one whose rows would have fitted.
TEST(Character, TakesMemoryAsItsRowsArrive) {
    const auto cutShort = [](int width, int height, int64_t memoryLimit) {
        // 10 bytes of sizes, then whole rows. 128 by 1 gives 10 + 16 = 26 bytes, which the job
        // sends in full; 65535 by 65535 gives 10 + 8192 * 65535, about 512 MiB, of which the same
        // number of bytes arrives.
        const int64_t size = 10 + int64_t((width + 7) / 8) * height;
        Job job = Job::onPage().raw(download("F", bitmapHeader(600)));
        job.op(Op::BeginChar, Id::FontName, text("F"));
        job.op(Op::ReadChar, {{Id::CharCode, uint16(65)}, {Id::CharDataSize, uint32(size)}});
        job.raw(tagged<uint32_t>(0xFA, {size})).raw(Bytes{0, 0} + big16({0, 0, width, height}) + Bytes(16, 0));
        int64_t used = 0;
        const JobResult result = run(job, {.memoryLimit = memoryLimit, .atEndOfInput = [&] { used = memBudget.used; }});
        return std::pair{used, result.fault};
    };
    EXPECT_LT(cutShort(65535, 65535, kMemoryLimit).first - cutShort(128, 1, kMemoryLimit).first, 1 << 20);
    // 256 MiB is about half of what the large character announces, so reserving its rows in
    // advance would run out of memory here and end in another fault than the small one.
    EXPECT_EQ(cutShort(65535, 65535, 256 << 20).second, cutShort(128, 1, 256 << 20).second);
}

// A large character is held once, also while it arrives: it prints under a budget with room for half as much again as
// its data, beside what a small character's job needs.
TEST(Character, NeedsLittleMoreThanItsDataWhileItArrives) {
    const auto withChar = [](int side) {
        return Job::onPage().raw(download("F", bitmapHeader(600), {{65, block(side, side).data()}})).end();
    };
    const auto prints = [](const Job& job, int64_t limit) { return run(job, {.memoryLimit = limit}).fault == Fault{}; };
    int64_t low = 0, high = kMemoryLimit;
    // Keeps the small job's need between low and high and stops once they are at most 4096 bytes
    // apart; high then serves as that need, rounded up.
    while (high - low > 4096) {
        const int64_t middle = (low + high) / 2;
        (prints(withChar(8), middle) ? high : low) = middle;
    }
    constexpr int kSide = 8192;
    constexpr int64_t kData = int64_t(kSide) / 8 * kSide;
    // kData is 1024 bytes by 8192 rows, 8388608 bytes, and the allowance is 13421772. Two full
    // copies would take 16777216, so holding the data twice at any time fails the test.
    EXPECT_TRUE(prints(withChar(kSide), high + kData * 8 / 5));
}

TEST(Download, OperatorsRefuseWhatTheyCannotWorkOn) {
    const Bytes font = download("F", bitmapHeader(600));
    const Bytes character = block(8, 8).data();
    const Bytes beginChar = Job().op(Op::BeginChar, Id::FontName, text("F")).bytes;
    // Ends the session and opens a page in a new one, where a font or character begun in the first
    // must not be continued.
    const Bytes newSession = Job().op(Op::EndSession).raw(Job::onPage().bytes).bytes;
    // Announces 4 header bytes; the cases then send 3, which is too few, or 5, which is too many.
    const Bytes readFour = Job().op(Op::ReadFontHeader, Id::FontHeaderLength, uint16(4)).bytes;
    // Has no subsystem, unlike the faults made by inText. Missing and extra data in a font header
    // are compared the same way.
    const Fault outOfOrder{Error::IllegalOperatorSequence};
    // A download is a sequence of begin, read and end. The outOfOrder cases take a step too early
    // or with nothing open, such as ending a header that got no data, or reading a character after
    // its font was removed.
    const std::pair<Bytes, Fault> cases[] = {
        {font + font, inText(Error::FontNameAlreadyExists)},
        {beginHeader("Courier         "), inText(Error::FontNameAlreadyExists)},
        {Job().op(Op::BeginFontHeader, {{Id::FontName, text("F")}, {Id::FontFormat, ubyte(1)}}).bytes,
         inText(Error::IllegalAttributeValue)},
        {bare(Op::CloseDataSource) + font, inText(Error::DataSourceNotOpened)},
        {font + bare(Op::CloseDataSource) + beginChar, inText(Error::DataSourceNotOpened)},
        {beginHeader("F") + Job().raw(readFour).data({0, 0, 0}).bytes, {Error::MissingData}},
        {beginHeader("F") + Job().raw(readFour).data({0, 0, 0, 0, 0}).bytes, {Error::ExtraData}},
        {beginChar, inText(Error::FontUndefined)},
        {addChars("Courier         ", {}), inText(Error::CannotReplaceCharacter)},
        {download("F", descriptor(254, 0, 0) + nullSegment(), {{65, character}}), inText(Error::InternalError)},
        {beginHeader("F") + bare(Op::EndFontHeader), outOfOrder},
        {font + addChars("F", {}), outOfOrder},
        {font + readHeader(nullSegment()), outOfOrder},
        {font + bare(Op::EndFontHeader), outOfOrder},
        {font + removeFont("F") + readChar(65, character), outOfOrder},
        {font + beginChar + newSession + readChar(65, character), outOfOrder},
        {beginHeader("F") + readHeader({0, 0}) + newSession + readHeader({0, 0}), outOfOrder},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(faultOf(Job::onPage().raw(cases[i].first)), cases[i].second) << "case " << i;
    }
}

TEST(Download, InputMayEndAnywhere) {
    const Bytes operators = download("F", bitmapHeader(600), {{65, block(9, 3).data()}});
    for (size_t size = 0; size < operators.size(); ++size) {
        // size stays below the full length, so the download is cut short each time and
        // &operators[size] names an existing element. What counts is that run returns and that no
        // page comes out, since none was ended.
        const Job job = Job::onPage().raw(Bytes(operators.data(), &operators[size]));
        EXPECT_TRUE(run(job).pages.empty());
    }
}

TEST(Character, TrueTypeIsFoundByCodeByGlyphIdAndThroughTheGalley) {
    // Codes 10 to 19 print as 65, and 20 to 29 as 321, which shares its chain. The default is glyph 0.
    const Bytes galley = segment("GC", big16({0xFFFF, 2, 10, 19, 65, 0, 20, 29, 321, 0}));
    // The glyph id is the last word: it follows no other word in class 0, two in class 1 and three
    // in class 2. The second 65 replaces the first, so its glyph changes from 1 to 2, while the
    // two characters with code 0xFFFF stay side by side. 321 is 65 + 256.
    const Chars chars = {{65, trueTypeChar(0, big16({1}))},
                         {321, trueTypeChar(1, big16({0, 0, 65}))},
                         {0xFFFF, trueTypeChar(0, big16({0}))},
                         {0xFFFF, trueTypeChar(0, big16({129}))},
                         {65, trueTypeChar(2, big16({0, 0, 0, 2}))}};
    inspectFont(download("F", trueTypeHeader(galley), chars), [](const FontRecord& font) {
        // 19 lies in 10 to 19 and so becomes 65, glyph 2. 20 becomes 321, glyph 65. 30 is in no
        // range and has no character of its own, so it falls to the default, glyph 0.
        for (const auto& [code, glyphId] : {std::pair{65, 2}, {321, 65}, {19, 2}, {20, 65}, {30, 0}}) {
            const TrueTypeCharRecord* record = font_FindTrueTypeChar(font, uint16_t(code));
            EXPECT_EQ(record ? record->glyphId : -1, glyphId) << "code " << code;
        }
        EXPECT_NE(font_FindTrueTypeGlyph(font, 129), nullptr);
        EXPECT_NE(font_FindTrueTypeGlyph(font, 65), nullptr);
        EXPECT_EQ(font_FindTrueTypeGlyph(font, 1), nullptr) << "went with the character that was replaced";
    });
}

}  // namespace
}  // namespace vesk::test
