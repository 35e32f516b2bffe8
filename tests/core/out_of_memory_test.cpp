/*
 * Runs jobs against a memory budget too small for them and checks the host calls, faults and pages
 * that follow, then checks the wording of the error and warning pages. Report text is captured by
 * link-time wrappers around two operators, which append to a vector reached through one global
 * pointer. That pointer is set just for the length of a run in reportLinesOf. Failures come either
 * from an operator that asks for the whole budget or from an allocation made inside a host entry.
 */
#include "base/attributes.h"
#include "core/error_page.h"
#include "core/jobs.h"

namespace vesk::test {

// What the error and warning pages print, line by line. Their font has no glyphs, so the test watches the cursor and
// text operators that the pages run.
struct ReportLine {
    int x, y;
    std::string text;
    bool operator==(const ReportLine&) const = default;
};
using ReportLines = std::vector<ReportLine>;

// Null except while reportLinesOf runs a job, so for other tests both wrappers pass straight
// through to the real operators.
ReportLines* watchedLines = nullptr;

// These labels follow the linker's --wrap convention: calls to the mangled symbol land in __wrap_
// plus its name, and __real_ plus its name reaches the original. Renaming either operator or
// changing its parameters changes the mangled name, which must then be changed here too.
int realSetCursor() asm("__real__ZN4vesk9SetCursorEv");
int realText() asm("__real__ZN4vesk4TextEv");
int watchSetCursor() asm("__wrap__ZN4vesk9SetCursorEv");
int watchText() asm("__wrap__ZN4vesk4TextEv");

int watchSetCursor() {
    if (watchedLines) {
        const PixelPoint point = kernel_IntegerXy(AttributeId::Point);
        watchedLines->push_back({point.x, point.y, ""});
    }
    return realSetCursor();
}

int watchText() {
    // Text joins the line opened by the latest cursor move, so several text operators may build
    // one line. Text before the first cursor move has no line to join and is not recorded.
    if (watchedLines && !watchedLines->empty()) {
        const std::span<const uint8_t> text = kernel_Find(AttributeId::TextData)->bytes();
        const std::span<const uint8_t> spacing = kernel_Find(AttributeId::XSpacingData)->bytes();
        EXPECT_EQ(spacing.size(), text.size());
        EXPECT_TRUE(std::ranges::all_of(spacing, [](uint8_t advance) { return advance == 36; }));
        watchedLines->back().text.append(text.begin(), text.end());
    }
    return realText();
}

namespace {

// The lines of the pages that a job prints, each page headed by its first line.
ReportLines reportLinesOf(const Job& job, RunOptions options = {}) {
    ReportLines lines;
    // Points at a local, so it must be cleared again before this function returns.
    watchedLines = &lines;
    options.keepsPixels = false;
    run(job, options);
    watchedLines = nullptr;
    return lines;
}

// Runs `print` at the end of a job without pages, where the report mode asks for the error page.
ReportLines reportLinesAtJobEnd(std::function<void()> print) {
    RunOptions options;
    options.entrySucceeds = [&](std::string_view entry) {
        // The exchange empties `print` before the call, so a second ZEndJob would throw
        // std::bad_function_call instead of printing twice.
        if (entry == "ZEndJob") std::exchange(print, nullptr)();
        return true;
    };
    return reportLinesOf(Job(), options);
}

ErrorText textOf(std::string_view text) { return ErrorText::copyOf(text); }

const ReportLine kHeading = {235, 600, "PCL XL error"};

// Labels stand at x 600 and their values at x 980; each line is 152 units below the last, as in
// 600, 752, 904.
ReportLines errorLines(std::string subsystem, std::string error) {
    return {kHeading, {600, 752, "Subsystem:"}, {980, 752, subsystem}, {600, 904, "Error:"}, {980, 904, error}};
}

constexpr int64_t kTightLimit = 20'000'000;
const Bytes kUel = bytesOf("\x1B%-12345X");
// Announces as many bytes of embedded data as the whole tight budget holds and supplies none of
// them, so the request cannot fit beside what the job already uses.
const Bytes kGreedyOperator = Job().op(Op::PassThrough).raw(tagged<uint32_t>(0xFA, {kTightLimit})).bytes;

Job runningOut(int errorReport) {
    return inSession(errorReport).beginPage().rectangle(0, 0, 9, 9).raw(kGreedyOperator);
}

TEST(OutOfMemory, DiscardsThePageAndPrintsTheErrorPageWhenAsked) {
    const Calls aborted = {"ZStartJob", "ZStartDoc", "ZStartPage", "ZEndDoc", "ZEndJob"};
    // The error page gets a start of job and a document of its own, yet ZEndJob comes once. The
    // spoilt page has no ZEndPage in either list.
    const Calls reported = {"ZStartJob", "ZStartDoc",  "ZStartPage", "ZEndDoc", "ZStartJob",
                            "ZStartDoc", "ZStartPage", "ZEndPage",   "ZEndDoc", "ZEndJob"};
    for (int mode = 0; mode <= 6; ++mode) {
        const JobResult result = run(runningOut(mode).end(), {.memoryLimit = kTightLimit, .keepsPixels = false});
        const bool asked = mode == 2 || mode == 3 || mode >= 5;
        EXPECT_EQ(result.calls, asked ? reported : aborted) << mode;
        // The last page started is the letter-sized error page, 11 x 600 = 6600 lines, or else the
        // job's own page of 800.
        EXPECT_EQ(result.pageStarts.back().height, asked ? 6600 : 800);
        EXPECT_EQ(result.fault, Fault{Error::InsufficientMemory});
        EXPECT_EQ(result.jobDeletions, 0);
    }
}

TEST(OutOfMemory, GoesOnAfterTheNextUelEvenFromInsideAStream) {
    const Job second = Job::onPage().rectangle(20, 20, 40, 40);
    // The false start breaks off after "1234" with an escape, and the real UEL then brings
    // another. The search must begin afresh at each escape or it misses the UEL.
    const Bytes skipped = Job().endPage().bytes + bytesOf("\x1B%-1234\x1B");
    Job inStream = Job::onPage().op(Op::PushGS);
    defineStream(inStream, text("s"), bytesOf(") HP-PCL XL;2;0\n") + kGreedyOperator + kUel + Bytes(2000, 0x09));
    inStream.op(Op::ExecStream, Id::StreamName, text("s"));
    for (Job job : {runningOut(0).raw(skipped + kUel), inStream}) {
        // Chunks of 3 bytes spread the 9-byte UEL over at least three of them, so a partial match
        // has to survive from chunk to chunk.
        const JobResult result = run(job.raw(second.bytes).end(), {.chunkSize = 3, .memoryLimit = kTightLimit});
        EXPECT_EQ(result.pages, std::vector{print(second)});
        EXPECT_EQ(result.jobDeletions, 0);
    }
}

TEST(OutOfMemory, APageIsWholeOrNotEndedWhateverTheBudget) {
    // Enough commands to outgrow the pools, so that the budget runs out at job start, in drawing and at EndPage.
    Job job = inSession(2).beginPage(128, 30000).noPen();
    // Gives all 600 bars different brushes: bar 255 has the colour (255, 0, 0) and bar 256 has (0,
    // 1, 0).
    for (int i = 0; i < 600; ++i) job.brush(uint8_t(i), uint8_t(i >> 8), 0).rectangle(i % 30, 0, i % 30 + 1, 29000);
    job.end().raw(kUel).beginSession(2).beginPage(64, 200).rectangle(0, 0, 5, 5).end();
    RunOptions options = {.keepsPixels = false};
    int64_t peak = 0;
    options.atEndPage = [&] { peak = memBudget.used; };
    const JobResult whole = run(job, options);

    std::vector<int64_t> limits = {0, 5000, 1'000'000, 7'000'000};
    // The shortfalls 1, 3, 9 and so on up to 531,441 add 13 limits, packed most densely just below
    // the measured use.
    for (int64_t lack = 1; lack < 1'500'000; lack *= 3) limits.push_back(peak - lack);
    for (const int64_t limit : limits) {
        const JobResult result = run(job, {.memoryLimit = limit, .keepsPixels = false});
        const bool printedWhole = !result.pages.empty() && result.pages[0] == whole.pages[0];
        EXPECT_TRUE(printedWhole || result.fault == Fault{Error::InsufficientMemory}) << limit;
        // Height tells the pages apart: 30000 is the big page, which may appear only if it equals
        // the unlimited run's. The error page and the 200-line page may come without it.
        for (const PrintedPage& page : result.pages) EXPECT_TRUE(page.height != 30000 || printedWhole) << limit;
    }
}

TEST(ErrorPage, NamesTheSubsystemAndTheErrorWithItsTextsAndDetail) {
    const auto linesFor = [](Error code, Subsystem subsystem, uint8_t detail, const char* prefix, const char* suffix) {
        return reportLinesAtJobEnd([=] {
            error_SetDetailed(code, subsystem, detail, textOf(prefix), textOf(suffix));
            error_PrintErrorPage();
        });
    };
    EXPECT_EQ(linesFor(Error::InternalError, Subsystem::kernel, 0xFF, "", ""),
              errorLines("KERNEL", "InternalError 0xFF"));
    // The detail is printed in hexadecimal without a leading zero, and just for InternalError:
    // FontUndefined below gets the same 0x05 and does not show it.
    EXPECT_EQ(linesFor(Error::InternalError, Subsystem::userStream, 0x05, "", ""),
              errorLines("USERSTREAM", "InternalError 0x5"));
    EXPECT_EQ(linesFor(Error::FontUndefined, Subsystem::text, 0x05, "Arial", "Bold"),
              errorLines("TEXT", "Arial FontUndefined - Bold"));
    EXPECT_EQ(linesFor(Error::IllegalTag, Subsystem::jpeg, 0, "", "!"), errorLines("JPEG", "IllegalTag !"));
}

TEST(ErrorPage, TellsOfTheMemoryThatRanOut) {
    const RunOptions options = {.memoryLimit = kTightLimit};
    // The space after the error's name stays even when no text follows it.
    EXPECT_EQ(reportLinesOf(runningOut(5).end(), options), errorLines("KERNEL", "InsufficientMemory "));
    EXPECT_EQ(reportLinesOf(runningOut(4).end(), options), ReportLines{});
}

TEST(OutOfMemory, InABandLeavesThePageUnended) {
    RunOptions options;
    // The failed allocation yields null, so the entry still reports success and the fault can come
    // from the memory alone. The 600-line rectangle reaches past the first band of 256 lines, but
    // no second strip is sent.
    options.entrySucceeds = [](std::string_view entry) { return entry != "ZOutputStrip" || !mem_Alloc(kMemoryLimit); };
    const JobResult result = run(Job::onPage().rectangle(0, 0, 9, 600).end(), options);
    EXPECT_EQ(result.calls, (Calls{"ZStartJob", "ZStartDoc", "ZStartPage", "ZOutputStrip", "ZEndDoc", "ZEndJob"}));
    EXPECT_EQ(result.fault, Fault{Error::InsufficientMemory});
}

TEST(OutOfMemory, InsideTheErrorPageDropsThatToo) {
    RunOptions options = {.memoryLimit = kTightLimit};
    int pagesStarted = 0;
    options.entrySucceeds = [&](std::string_view entry) {
        // The count goes up at ZStartPage alone, and its second call belongs to the error page.
        return entry != "ZStartPage" || ++pagesStarted != 2 || !mem_Alloc(kTightLimit);
    };
    const JobResult result = run(runningOut(2).raw(kUel).raw(blankPages(1).bytes), options);
    // Three documents: the failed job, its dropped error page, and the job after the UEL, the one
    // that delivers a page.
    EXPECT_EQ(result.printerData, "<><><a>");
    EXPECT_EQ(result.pages.at(0).height, 32);
}

TEST(Warnings, KeepOneEntryForACodeExceptSubstitutionsAndAtMostTwelve) {
    const auto warn = [] {
        for (int i = 0; i < 2; ++i) error_AddWarning(Error::UndefinedFontNotRemoved, ErrorText::zeroed(600));
        for (int i = 0; i < 12; ++i) error_AddWarning(Error::SubstitutedFor, {}, ErrorText::zeroed(5));
    };
    // The repeated font warning takes one entry, which leaves room for 11 of the 12 substitutions.
    std::vector expected(12, Error::SubstitutedFor);
    expected[0] = Error::UndefinedFontNotRemoved;
    EXPECT_EQ(run(blankPages(1), {.atEndPage = warn}).warnings, expected);
}

TEST(Warnings, PrintALineEachUnderTheHeading) {
    const ReportLines lines = reportLinesAtJobEnd([] {
        error_AddWarning(Error::InternalFontNotRemoved);
        error_AddWarning(Error::SubstitutedFor, textOf("Courier"), textOf("Foo"));
        error_PrintWarningPage();
    });
    EXPECT_EQ(lines, (ReportLines{kHeading,
                                  {600, 752, "warning:"},
                                  {980, 752, "InternalFontNotRemoved - "},
                                  {600, 904, "warning:"},
                                  {980, 904, "Courier substituted for Foo"}}));
}

TEST(Warnings, PrintOnAPageOfTheirOwn) {
    RunOptions options = {.keepsPixels = false};
    options.entrySucceeds = [](std::string_view entry) {
        if (entry != "ZEndJob") return true;
        error_AddWarning(Error::SubstitutedFor, ErrorText::zeroed(4), ErrorText::zeroed(600));
        error_PrintWarningPage();
        return true;
    };
    const JobResult result = run(Job(), options);
    EXPECT_EQ(result.printerData, "<a>");
    EXPECT_EQ(result.fault, Fault{});
    // Printing the warnings also empties their list.
    EXPECT_EQ(result.warnings, std::vector<Error>{});
}

}  // namespace
}  // namespace vesk::test
