/*
 * Sends jobs through the spooler build of the renderer and checks what came out: the printer's
 * bytes, the order of the host calls, the job deletions and the handles left open. Most tests use
 * helpers that return a result, while the one for a missing file calls the entry point itself and
 * reads the shared running state. The pipe test needs neither, as it writes to a stream directly.
 */
#include <csignal>

#include <unistd.h>

#include "core/jobs.h"
#include "core/managers/job_list.h"
#include "platform/posix/stream.h"
#include "support/running_job.h"
#include "vesk/render_spooler.h"

namespace vesk::test {
namespace {

TEST(SpoolerBuild, EachJobReadsItsOwnFileFromTheStart) {
    EXPECT_EQ(run(Job()).calls, Calls{"ZEndJob"});
    EXPECT_EQ(run(inSession().raw({0x09}).raw(blankPages(1).bytes)).jobDeletions, 1);
    // A megabyte of spaces comes before the rectangle, so the pixel is painted only if reading
    // goes on past all of it.
    const PrintedPage page = print(Job::onPage().raw(Bytes(0x100000, ' ')).noPen().rectangle(10, 10, 20, 20));
    EXPECT_EQ(page.at(15, 15), 0u);
}

// A printer that is a pipe: the bytes go through while it is read, and once its reader has gone a write fails without
// the signal that would end the host, and leaves no such signal waiting or held back.
TEST(SpoolerBuild, APrinterWhoseReaderHasGoneRefusesTheWrite) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The stream takes over ends[1], and fclose closes it; only ends[0] is closed by hand.
    std::FILE* printer = fdopen(ends[1], "wb");
    ASSERT_NE(printer, nullptr);
    const Bytes data = {1, 2, 3, 4};
    // The bytes must have left the stream's buffer by the time this returns, or the read below
    // would block.
    EXPECT_TRUE(sys_WriteStream(printer, data));
    Bytes read(4);
    EXPECT_EQ(::read(ends[0], read.data(), read.size()), 4);
    EXPECT_EQ(read, data);
    close(ends[0]);
    EXPECT_FALSE(sys_WriteStream(printer, data));
    sigset_t pending, blocked;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    // With a null set nothing is changed; the call only reads the thread's current mask.
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGPIPE));
    std::fclose(printer);
}

TEST(SpoolerBuild, DeletesTheJobWhenItsFileCannotBeOpened) {
    // Clears the counters of earlier runs, as the entry point is called directly here.
    running = {};
    Torvi_PostToRenderModule(&running, "/no/such/file", &running.options.record, 0);
    EXPECT_EQ(running.result.jobDeletions, 1);
    EXPECT_EQ(running.result.calls, Calls{});
    EXPECT_EQ(running.openHandles, 0);
}

TEST(SpoolerBuild, EachPageTakesTheNextRecordAndMapsOnlyThose) {
    const RunOptions options = {.record = {.PaperSizeID = 9, .pageTypeCode = 15, .dmCopies = 1}};
    EXPECT_EQ(run(blankPages(1), options).pageStarts.at(0), (PageStart{32, 32, 9, 15, 0, 0, 1}));

    // Static because the handle set on the next line still points to the list after the test ends.
    static JobManage list;
    SetJobManageHandle(&list);
    InitJobManage();
    const PrintJobInfo records[] = {{.PaperSizeID = 9, .pageTypeCode = 15, .dmCopies = 2},
                                    {.PaperSizeID = 1, .dmCopies = 3}};
    for (const PrintJobInfo& record : records) EnterAJobInfo(&record);
    // With a list, the codes are mapped: paper 9 becomes 1 and type 15 becomes 12, though the run
    // above passed both on unchanged. The third page has no record of its own and repeats the
    // second.
    const PageStart first = {32, 32, 1, 12, 0, 0, 2}, later = {32, 32, 4, 1, 0, 0, 3};
    EXPECT_EQ(run(blankPages(3), options).pageStarts, (std::vector{first, later, later}));
    job_FreeJobList();
}

TEST(SpoolerBuild, CollatesThroughTheSpooler) {
    // Pages a and b come out as a set twice, then c twice.
    EXPECT_EQ(run(blankPages(3), collated(2, 3, 5)).printerData, "<ababcc>");
}

TEST(SpoolerBuild, SendsNothingAfterARefusedWrite) { expectNothingAfterARefusedWrite(); }

TEST(SpoolerBuild, ACancelledJobEndsWithoutZEndDocCopiesOrTail) {
    RunOptions options = collated(2);
    // The host refuses page b's data, so b is still ended but c never starts.
    options.hostAccepts = allBut("b");
    const JobResult result = run(blankPages(3), options);
    EXPECT_EQ(result.printerData, "<a");
    EXPECT_EQ(result.calls,
              (Calls{"ZStartJob", "ZStartDoc", "ZStartPage", "ZEndPage", "ZStartPage", "ZEndPage", "ZEndJob"}));
    EXPECT_EQ(result.jobDeletions, 0);
}

}  // namespace
}  // namespace vesk::test
