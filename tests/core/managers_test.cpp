/*
 * Checks the job list and the spool queue, two first-in, first-out stores that work on a structure
 * supplied by the caller. Each needs its handle set and then its init call before it takes
 * entries, and each test frees what is left at its end. The queue tests also look into a temporary
 * folder, because blocks kept on disk appear there as files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "core/managers/job_list.h"
#include "core/managers/spool_queue.h"
#include "support/temp_folder.h"

namespace vesk::test {
namespace {

// The module keeps pointers to these.
JobManage jobs;
QueueManage queue;

TEST(JobList, TakesRecordsOnlyOnceItIsInitialised) {
    const PrintJobInfo record{};
    PrintJobInfo taken{};
    ASSERT_EQ(SetJobManageHandle(&jobs), 1);
    // A null handle is refused and the earlier one stays in force, as InitJobManage below still
    // fills `jobs`.
    EXPECT_EQ(SetJobManageHandle(nullptr), 0);
    EXPECT_EQ(EnterAJobInfo(&record), 0);
    EXPECT_TRUE(job_ListEmpty());
    EXPECT_EQ(job_TakeJobInfo(taken), -1);
    const void* sentinel = InitJobManage();
    // The head is a sentinel without a record; the first record hangs on its pNext.
    EXPECT_EQ(sentinel, jobs.head);
    EXPECT_EQ(EnterAJobInfo(&record), 1);
    job_FreeJobList();
}

TEST(JobList, HandsRecordsBackInOrderWithMappedMargins) {
    SetJobManageHandle(&jobs);
    InitJobManage();
    struct {
        // Extra bytes count from offset 60 of the record, so 2188 - 60 + 1 = 2129 of them reach
        // one byte past its 2188. Index 2128 therefore holds the 42 of `beyond`.
        PrintJobInfo record = {.extraLength = 2188 - 60 + 1, .pageMargins = {100, 94, 100, 94}, .JobId = 1};
        uint8_t beyond = 42;
    } first;
    const PrintJobInfo second = {.JobId = 2};
    ASSERT_TRUE(EnterAJobInfo(&first.record) && EnterAJobInfo(&second));
    EXPECT_EQ(jobs.head->pNext->extraBytes[2188 - 60], 42);
    EXPECT_EQ(jobs.head->pNext->pNext->extraBytes, nullptr) << "no extra length, no extra bytes";

    // The page total already in the caller's record must survive the take.
    PrintJobInfo taken = {.driverData = {.pageTotal = 7}};
    EXPECT_EQ(job_TakeJobInfo(taken), 0);
    EXPECT_TRUE(taken.JobId == 1 && taken.driverData.pageTotal == 7 && jobs.count == 1);
    EXPECT_TRUE(taken.pageMargins.left == 5 && taken.pageMargins.top == 0 && taken.pageMargins.right == 100);
    job_TakeJobInfo(taken);
    EXPECT_TRUE(taken.JobId == 2 && job_ListEmpty());
    // Entering again after the last record has left checks that the list still links new nodes
    // where a reader finds them.
    EXPECT_TRUE(EnterAJobInfo(&second) && !job_ListEmpty());
    job_FreeJobList();
}

TEST(JobList, Holds5000RecordsFromAnyThreads) {
    SetJobManageHandle(&jobs);
    InitJobManage();
    std::atomic<int> accepted = 0;
    const auto enter = [&] {
        const PrintJobInfo record{};
        // Two threads make 6000 attempts, so 1000 must be refused. The sum is atomic because both
        // add to it.
        for (int i = 0; i < 3000; ++i) accepted += EnterAJobInfo(&record);
    };
    std::thread other(enter);
    enter();
    other.join();
    int linked = 0;
    for (const JobInfoNode* node = jobs.head->pNext; node; node = node->pNext) ++linked;
    EXPECT_EQ(accepted, 5000);
    EXPECT_EQ(linked, 5000);
    job_FreeJobList();
}

TEST(SpoolQueue, KeepsBlocksOnDiskOrInMemory) {
    TempFolder folder;
    folder.receiveTempFiles();
    SetQueueManageHandle(&queue);
    InitQueueManage();
    Bytes first(1000, 1), second = {2, 3, 4}, taken(1000);
    const SpoolData onDisk = {.size = 1000, .data = first.data()};
    // For a styled block the 3 bytes of styledSize are stored and handed back, not the 1000 of
    // size.
    const SpoolData inMemory = {.storage = 1, .data_Style = 1, .size = 1000, .styledSize = 3, .data = second.data()};
    ASSERT_TRUE(EnterQueue(&onDisk) && EnterQueue(&inMemory));
    ASSERT_EQ(folder.names().size(), 1u);
    EXPECT_TRUE(folder.names()[0].starts_with("MURLRIP"));
    EXPECT_EQ(folder.read(folder.names()[0]), first);

    EXPECT_EQ(QuitQueue({.data = taken.data()}), 1000);
    EXPECT_EQ(taken, first);
    taken.resize(3);
    EXPECT_EQ(QuitQueue({.data = taken.data()}), 3);
    EXPECT_EQ(taken, second);
    EXPECT_EQ(QuitQueue({}), 0);

    EXPECT_EQ(EnterQueue(&onDisk), 1);
    queue_FreeAll();
    // Both files must be gone: that of the block taken and that of the block still queued.
    EXPECT_TRUE(folder.names().empty());
}

TEST(SpoolQueue, QueuesNothingWhenItsFileCannotBeWritten) {
    TempFolder folder;
    folder.receiveTempFiles();
    SetQueueManageHandle(&queue);
    InitQueueManage();
    Bytes bytes(1000);
    const SpoolData block = {.size = 1000, .data = bytes.data()};

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit tight = {500, limit.rlim_max};
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default; ignored, it
    // lets the write fail with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit drops to 500, below the block's 1000 bytes, so it can be raised again.
    // That happens before the checks, whose own output might go to a file.
    setrlimit(RLIMIT_FSIZE, &tight);
    const int entered = EnterQueue(&block);
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(entered, 0);
    EXPECT_TRUE(folder.names().empty());

    setenv("TMPDIR", folder.path("missing").c_str(), 1);
    EXPECT_EQ(EnterQueue(&block), 0);
    EXPECT_EQ(queue.count, 0);
    queue_FreeAll();
}

}  // namespace
}  // namespace vesk::test
