#include <unistd.h>

#include <filesystem>

#include "core/job.h"
#include "core/jobs.h"
#include "core/output/printer_data.h"
#include "support/temp_folder.h"
#include "vesk/output_library.h"

namespace vesk::test {
namespace {

constexpr uint64_t kFourMegabytes = 0x400000;
const std::string kKeepAlive(
    "\x1B"
    "DM\x04\0\0\0\0",
    8);

Job pagesAndThen(int count, const Bytes& rest) {
    Job job = inSession();
    return addBlankPages(job, count).raw(rest);
}

// The recording of the pages has no name in the temporary folder even while it is written, so that nothing of what
// was printed is left there when the host dies in the middle of the job.
TEST(Collate, SendsHeaderAndTailOnceAndThePagesForEachCopy) {
    TempFolder folder;
    folder.receiveTempFiles();
    RunOptions options = collated(3);
    options.bytesPerPage = 5000;
    options.atEndPage = [&] {
        EXPECT_EQ(folder.names(), Calls{});
        EXPECT_EQ(folder.unnamedFiles().size(), 1u);
    };
    const std::string copy = std::string(5000, 'a') + std::string(5000, 'b');
    EXPECT_EQ(run(blankPages(2), options).printerData, "<" + copy + copy + copy + ">");
    EXPECT_EQ(folder.names(), Calls{});

    options = collated(3);
    options.record.dmCollate = 0;
    EXPECT_EQ(run(blankPages(2), options).printerData, "<ab>");
}

TEST(Collate, ManualDuplexGoesOutInTwoHalves) {
    const Bytes fault = {0x09};
    const Bytes morePages = Job().beginPage().endPage().beginPage().endPage().bytes;
    // With 2 copies and a total of 5 pages, the checkpoint is the end of the second page.
    const std::pair<Job, std::string> cases[] = {
        {blankPages(4), "<ababcdcd>"},
        {blankPages(1), "<aa>"},
        {blankPages(2), "<abab>"},
        {pagesAndThen(2, {}), "<abab>"},
        {pagesAndThen(2, fault + morePages), "<abab>"},
        {pagesAndThen(3, fault + morePages), "<ababcc>"},
        {pagesAndThen(1, Job().beginPage().op(Op::EndPage, Id::PageCopies, ubyte(1)).bytes + morePages), "<aa>"},
    };
    for (const auto& [job, expected] : cases) EXPECT_EQ(run(job, collated(2, 3, 5)).printerData, expected);
    EXPECT_EQ(run(blankPages(3), collated(2, 2, 5)).printerData, "<abcabc>");
    // The test holds from the start here, but no EndPage reaches it.
    EXPECT_EQ(run(pagesAndThen(0, fault + morePages), collated(2, 3, 1)).printerData, "<>");
}

TEST(Collate, ACheckpointWithNothingToSendAgainKeepsTheRestOfTheJob) {
    RunOptions options = collated(2, 3, 5);
    options.record.dmCollate = 2;
    EXPECT_EQ(run(blankPages(4), options).printerData, "<abcd>");
}

TEST(Collate, ACancelledJobIsStillReadPastTheCheckpoint) {
    // With 2 copies and a total of 5 pages, the checkpoint is the end of the second page.
    RunOptions options = collated(2, 3, 5);
    options.entrySucceeds = allBut("ZEndPage");
    const JobResult result = run(pagesAndThen(2, {0x09}), options);
    EXPECT_EQ(result.printerData, "<a");
    EXPECT_EQ(result.fault, Fault{Error::IllegalTag});
    EXPECT_EQ(result.jobDeletions, 1);
}

TEST(Collate, CancelsWhenItCannotRecord) {
    TempFolder folder;
    folder.receiveTempFiles();
    setenv("TMPDIR", folder.path("missing").c_str(), 1);
    const JobResult result = run(blankPages(2), collated(2));
    EXPECT_EQ(result.printerData, "<");
    EXPECT_EQ(result.calls, (Calls{"ZStartJob", "ZStartDoc", "ZEndDoc", "ZEndJob"}));
}

TEST(Collate, SendsATailThatComesOnlyAtTheEndOfTheJob) {
    RunOptions options = collated(2);
    options.entrySucceeds = [](std::string_view entry) {
        return entry != "ZEndJob" || out_WritePrinterData("!", 1, VESK_TAIL);
    };
    EXPECT_EQ(run(blankPages(1), options).printerData, "<aa>!");
}

TEST(Collate, ACopyWhoseRecordingCannotBeReadEndsThereAndTheRestOfTheJobFollows) {
    // Pages of 3000 bytes are re-sent in pieces of 4096. As soon as the first piece is out, the recording is cut to
    // that piece, so the next read of each copy delivers nothing.
    const std::string a(3000, 'a'), b(3000, 'b'), c(3000, 'c'), d(3000, 'd');
    const std::string firstPiece = (a + b).substr(0, 4096);
    const struct {
        RunOptions options;
        int pages;
        std::string received;
    } cases[] = {
        {collated(3), 2, "<" + a + b + firstPiece + firstPiece + ">"},
        // The second half of a manual-duplex job is recorded after the first, however much of that was read back.
        {collated(2, 3, 5), 4, "<" + a + b + firstPiece + c + d + c + d + ">"},
    };
    for (auto [options, pages, received] : cases) {
        TempFolder folder;
        folder.receiveTempFiles();
        options.bytesPerPage = 3000;
        options.hostAccepts = [&, cut = false](std::string_view block) mutable {
            if (block.size() == 4096 && !std::exchange(cut, true)) {
                const std::vector<int> recording = folder.unnamedFiles();
                EXPECT_TRUE(recording.size() == 1 && ftruncate(recording[0], 4096) == 0);
            }
            return true;
        };
        const JobResult result = run(blankPages(pages), options);
        EXPECT_EQ(result.printerData, received);
        EXPECT_EQ(result.jobDeletions + result.warningBoxes, 0);
    }
}

TEST(RefusedWrite, LeavesNoHoleInThePrinterData) {
    const struct {
        int copies;
        const char *refused, *received;
        int refusedBlocks;
    } cases[] = {{1, "<", "", 2}, {1, "b", "<a", 2}, {2, "<", "", 2}, {2, "b", "<a", 2}, {3, "abc", "<abc", 0}};
    for (const auto& each : cases) {
        RunOptions options = collated(each.copies);
        options.hostAccepts = allBut(each.refused);
        const JobResult result = run(blankPages(3), options);
        EXPECT_EQ(result.printerData, each.received);
        EXPECT_EQ(result.refusedBlocks, each.refusedBlocks);
        EXPECT_EQ(result.jobDeletions + result.warningBoxes, 0);
        EXPECT_EQ(errorRecord.opCount, 9u) << "the stream is read to its end";
    }
    EXPECT_EQ(run(blankPages(1)).printerData, "<a>") << "the next job starts afresh";
}

// The host's write may take less than a block and say so in its count; the rest is offered again until all is taken.
TEST(ShortWrite, HostIsOfferedWhatItLeftOfEachBlock) {
    const std::string pages = std::string(5000, 'a') + std::string(5000, 'b');
    for (const size_t taken : {1, 7, 4999}) {
        RunOptions options = collated(2);
        options.bytesPerPage = 5000;
        options.hostTakesAtMost = taken;
        EXPECT_EQ(run(blankPages(2), options).printerData, "<" + pages + pages + ">") << taken;
        EXPECT_EQ(run(blankPages(2), {.hostTakesAtMost = taken, .bytesPerPage = 5000}).printerData, "<" + pages + ">");
    }
}

TEST(RefusedWrite, EndsWhatThePrinterGetsWhereverItComes) { expectNothingAfterARefusedWrite(); }

TEST(RefusedWrite, OnAFullDriveAsksWhetherToDeleteTheJob) {
    const struct {
        uint64_t freeBytes;
        bool ok;
        int boxes, deletions;
    } cases[] = {
        {kFourMegabytes, true, 0, 0}, {kFourMegabytes - 1, true, 1, 1}, {0, false, 1, 0}, {1ull << 32, true, 0, 0}};
    for (const auto& each : cases) {
        const JobResult result =
            run(blankPages(2), {.hostAccepts = allBut("a"), .freeDiskBytes = each.freeBytes, .userAnswersOk = each.ok});
        EXPECT_EQ(result.printerData, "<");
        EXPECT_EQ(result.warningBoxes, each.boxes);
        EXPECT_EQ(result.jobDeletions, each.deletions);
    }
}

TEST(OutputLibrary, EachFailedEntryHasItsOwnConsequence) {
    const Job job = Job::onPage().rectangle(0, 0, 9, 300).endPage().beginPage().end();
    const struct {
        const char* failing;
        bool driveFull;
        size_t calls;  // of 10
        const char* received;
        int deletions;
    } cases[] = {
        {"ZStartJob", false, 10, "<ab>", 1}, {"ZStartJob", true, 2, "", 2},      {"ZStartDoc", false, 3, "<", 1},
        {"ZStartPage", false, 5, "<", 1},    {"ZOutputStrip", false, 6, "<", 0}, {"ZOutputStrip", true, 6, "<", 1},
        {"ZEndPage", false, 8, "<a", 0},     {"ZEndDoc", false, 10, "<ab>", 1},  {"ZEndJob", true, 10, "<ab>", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.failing);
        const JobResult result =
            run(job, {.entrySucceeds = allBut(each.failing), .freeDiskBytes = each.driveFull ? 0 : kFourMegabytes});
        EXPECT_EQ(result.calls.size(), each.calls);
        EXPECT_EQ(result.printerData, each.received);
        EXPECT_EQ(result.jobDeletions, each.deletions);
    }
}

TEST(CancelledJob, EndsQuietlyThoughZEndDocFails) {
    const struct {
        const char* what;
        const char* refused;
        bool ok;
        int deletions;
    } cases[] = {
        {"cancelled by a page", "a", true, 1},
        {"the user wants to go on", "a", false, 0},
        {"cancelled inside ZEndDoc", ">", true, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const JobResult result = run(blankPages(2), {.entrySucceeds = allBut("ZEndDoc"),
                                                     .hostAccepts = allBut(each.refused),
                                                     .freeDiskBytes = 0,
                                                     .userAnswersOk = each.ok});
        EXPECT_EQ(result.warningBoxes, 1);
        EXPECT_EQ(result.jobDeletions, each.deletions);
        EXPECT_EQ(job_LastOutcome(), JobOutcome::complete);
    }
}

// Each of the entries takes so many seconds.
RunOptions slowIn(const std::vector<std::pair<std::string, int>>& slowEntries, RunOptions options = {}) {
    options.entrySucceeds = [=](std::string_view entry) {
        for (const auto& [slowEntry, seconds] : slowEntries) {
            if (entry == slowEntry) passSeconds(seconds);
        }
        return true;
    };
    return options;
}

RunOptions slowIn(const std::string& slowEntry, int seconds, RunOptions options = {}) {
    return slowIn({{slowEntry, seconds}}, std::move(options));
}

TEST(KeepAlive, GoesOutEveryTwentySecondsWhileNoPageIsEnding) {
    EXPECT_EQ(run(blankPages(1), slowIn("ZStartPage", 19)).printerData, "<a>");
    EXPECT_EQ(run(blankPages(2), slowIn("ZStartPage", 20)).printerData, "<" + kKeepAlive + "a" + kKeepAlive + "b>");
    EXPECT_EQ(run(blankPages(1), slowIn("ZStartDoc", 50)).printerData, "<a>");
    // A slow start of the document leaves the first 20 seconds of the session quiet all the same.
    EXPECT_EQ(run(blankPages(1), slowIn({{"ZStartDoc", 25}, {"ZStartPage", 1}})).printerData, "<a>");
    EXPECT_EQ(run(blankPages(1), slowIn("ZEndPage", 50)).printerData, "<a>");
    EXPECT_EQ(run(blankPages(1), slowIn("ZStartPage", 39, collated(2))).printerData,
              "<" + kKeepAlive + "a" + kKeepAlive + "a>");
}

// The command tail ends the printer's job, so the command never follows it, however long the job takes to end after it
// and however many seconds were counted before.
TEST(KeepAlive, NeverFollowsTheTail) {
    EXPECT_EQ(run(blankPages(1), slowIn("ZEndJob", 25)).printerData, "<a>");
    EXPECT_EQ(run(blankPages(1), slowIn("ZEndJob", 25, collated(2))).printerData, "<aa>");
    EXPECT_EQ(run(blankPages(1), slowIn({{"ZStartPage", 19}, {"ZEndJob", 2}})).printerData, "<a>");
}

TEST(KeepAlive, MayBeRefused) {
    EXPECT_EQ(run(blankPages(2), slowIn("ZStartPage", 20, {.hostAccepts = allBut(kKeepAlive)})).printerData, "<ab>");
}

}  // namespace
}  // namespace vesk::test
