// Every way in which the world can fail a job, at every point of the job.
#include <filesystem>
#include <random>

#include "core/jobs.h"
#include "faults/failing_memory.h"
#include "faults/mixed_jobs.h"
#include "support/temp_folder.h"

// Provided by the sanitizer runtime, so these tests link only in a sanitizer build.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace vesk::test {
namespace {

using Pages = std::vector<PrintedPage>;

const Job& mixedJob(std::string_view name) { return std::ranges::find(mixedJobs(), name, &MixedJob::name)->job; }

// The sizes come first, since equal() would otherwise read past the end of the shorter list. No
// pages at all count as a beginning.
bool beginsWith(const Pages& whole, const Pages& part) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

constexpr int kLetterLines = 6600;

bool isBlank(const PrintedPage& page) { return page.rgb.empty(); }

// Memory that runs out before the first session prints the error page, on Letter, which is blank for want of glyphs.
// Any other blank page would be one that lost its content.
JobResult runRefusing(int allocation, const Job& job, RunOptions options = {}) {
    options.keepsPixels = false;
    // The assignment also restarts the count of allocations and puts the dirt back to its default.
    failingMemory = {allocation};
    JobResult result = run(job, options);
    // Only the refusal is lifted; asked keeps its count for the caller to read.
    failingMemory.refused = 0;
    if (!result.pages.empty() && isBlank(result.pages[0]) && result.pages[0].height == kLetterLines) {
        result.pages.erase(result.pages.begin());
    }
    return result;
}

class EachMixedJob : public testing::TestWithParam<size_t> {
protected:
    const Job& job = mixedJobs()[GetParam()].job;
};

// The job names become parts of test names, so they have to be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, EachMixedJob, testing::Range<size_t>(0, mixedJobs().size()),
                         [](const auto& each) { return mixedJobs()[each.param].name; });

// A first run with nothing refused counts the allocations; after that, round n refuses allocation
// n. A refusal that the module gets over must change neither pages nor fault; one that it reports
// may cost pages at the end, but not alter those before.
TEST_P(EachMixedJob, PrintsWholePagesOrRunsOutWhicheverAllocationFails) {
    const JobResult whole = runRefusing(0, job);
    const int allocations = failingMemory.asked;
    ASSERT_EQ(whole.jobDeletions, 0);
    ASSERT_FALSE(whole.pages.empty());
    ASSERT_TRUE(std::ranges::none_of(whole.pages, isBlank));

    int ranOut = 0;
    for (int n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(n);
        const JobResult result = runRefusing(n, job);
        if (result.fault.code == Error::InsufficientMemory) {
            ++ranOut;
            ASSERT_TRUE(beginsWith(whole.pages, result.pages));
        } else {
            ASSERT_EQ(result.fault, whole.fault);
            ASSERT_EQ(result.pages, whole.pages);
        }
        ASSERT_EQ(run(job).pages, whole.pages) << "the next job";
    }
    // Guards the loop itself: if the refusals no longer reached the module, the comparisons above
    // would pass without testing anything.
    EXPECT_GT(ranOut, allocations / 2);
}

TEST_P(EachMixedJob, PrintsNothingOfWhatItsMemoryHeldBefore) {
    // A page that depends on a byte nobody set comes out differently on zeros and on ones.
    failingMemory = {.dirt = 0x00};
    const Pages onZeros = run(job).pages;
    failingMemory = {.dirt = 0xFF};
    EXPECT_EQ(run(job).pages, onZeros);
}

TEST_P(EachMixedJob, CutAtAnyByteSendsWholePagesOnlyAndEndsItsDocument) {
    TempFolder folder;
    folder.receiveTempFiles();
    const Pages whole = run(job).pages;
    for (auto cut = job.bytes.begin(); cut != job.bytes.end(); ++cut) {
        SCOPED_TRACE(cut - job.bytes.begin());
        const JobResult result = run({{job.bytes.begin(), cut}}, collated(2));
        ASSERT_TRUE(beginsWith(whole, result.pages));
        ASSERT_EQ(result.calls.back(), "ZEndJob");
        // One letter stands for a page, so two pages in two copies give <abab>. The literal limits
        // these jobs to three pages.
        const std::string copy = std::string("abc", result.pages.size());
        ASSERT_EQ(result.printerData, result.calls.size() > 1 ? "<" + copy + copy + ">" : "");
        ASSERT_EQ(folder.names(), Calls{});
    }
}

TEST(Faults, AnyFailedCallLeavesNoFileAndNoHoleInThePrinterData) {
    TempFolder folder;
    folder.receiveTempFiles();
    const Job& job = mixedJob("patterns");
    for (RunOptions options : {collated(1), collated(3), collated(2, 3, 3)}) {
        int calls = 0, failing = 0;
        std::string failed;
        // Both hooks share one counter, so calls of either kind are numbered in the order in which
        // they come.
        options.entrySucceeds = options.hostAccepts = [&](std::string_view call) {
            if (++calls == failing) failed = call;
            return calls != failing;
        };
        const JobResult whole = run(job, options);
        // In the run above failing was 0, which no count matches, so calls now holds the total.
        // exchange() hands it over and clears the counter; with nine calls the ninth fails first,
        // then the eighth, down to the first.
        for (failing = std::exchange(calls, 0); failing > 0; --failing, calls = 0) {
            const JobResult result = run(job, options);
            SCOPED_TRACE(failed);
            const bool harmless = failed == "ZStartJob" || failed == "ZEndJob";
            // Tested both ways: the data must be complete after a harmless failure and must lack
            // something after any other.
            EXPECT_EQ(result.printerData == whole.printerData,
                      harmless || (failed == "ZEndDoc" && options.record.dmCopies == 1));
            EXPECT_TRUE(whole.printerData.starts_with(result.printerData)) << result.printerData;
            EXPECT_EQ(result.calls.back(), "ZEndJob");
            EXPECT_EQ(folder.names(), Calls{});
        }
    }
}

TEST(Faults, AThousandGoodAndBadJobsLeaveNothingToEachOther) {
    const auto openFiles = [] { return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}); };
    // The blocks that the wrapped allocator keeps for reuse are still allocated in the sanitizer's
    // eyes and would look like a leak.
    const auto heapBytes = [] { return __sanitizer_get_current_allocated_bytes() - keptBytes(); };
    std::vector<Pages> alone;
    for (const MixedJob& each : mixedJobs()) alone.push_back(run(each.job).pages);

    std::mt19937 random(1);
    const auto runBadThenGood = [&] {
        Job bad = mixedJobs()[random() % alone.size()].job;
        // Beyond the size of the first page, which has to stay small.
        const size_t place = 60 + random() % (bad.bytes.size() - 60);
        const auto harm = random() % 3;
        if (harm == 0) bad.bytes.resize(place);
        if (harm == 1) bad.bytes[place] = uint8_t(random());
        runRefusing(harm == 2 ? int(random() % 60) : 0, bad, collated(2));
        const size_t good = random() % alone.size();
        ASSERT_EQ(run(mixedJobs()[good].job).pages, alone[good]) << mixedJobs()[good].name;
    };
    // One pair runs before the measurement, so that what is set up once and kept does not count as
    // a leak.
    runBadThenGood();
    const auto files = openFiles();
    const size_t bytes = heapBytes();
    // An ASSERT inside the lambda leaves only the lambda; the macro makes it end the test.
    for (int pair = 1; pair < 500; ++pair) ASSERT_NO_FATAL_FAILURE(runBadThenGood());
    // The harness keeps a few texts of the last job; the smallest leak in each job would come to more than this.
    EXPECT_LT(heapBytes(), bytes + 500);
    EXPECT_EQ(openFiles(), files);
}

}  // namespace
}  // namespace vesk::test
