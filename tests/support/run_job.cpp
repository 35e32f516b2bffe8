/*
 * Runs a job through whichever postJob is linked in, and gathers what came of it. run puts the
 * options into the global `running`, which the host and the output library read and add to during
 * the call, and then takes the result out again. Because of that shared state, one job must finish
 * before the next begins. print builds on run for jobs that should succeed.
 */
#include "support/run_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>

#include "support/running_job.h"

namespace vesk::test {
namespace {

// scripts/test names a folder, and later runs the jobs that it finds there through the libraries of every platform.
void keepForOtherPlatforms(const Job& job) {
    const char* folder = std::getenv("VESK_KEEP_JOBS");
    if (!folder) return;
    const std::string_view bytes(reinterpret_cast<const char*>(job.bytes.data()), job.bytes.size());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    static const testing::TestInfo* lastTest;
    static int jobsOfTest;
    // The exchange remembers the current test and yields the previous one, so the count restarts
    // at 1 when the test changes. Jobs 1, 2, 4, 8 and so on are kept, which makes 7 out of 100.
    jobsOfTest = std::exchange(lastTest, test) == test ? jobsOfTest + 1 : 1;
    // Of a long table a thinning sample is enough.
    if (!std::has_single_bit(unsigned(jobsOfTest))) return;
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(jobsOfTest);
    // Names of parameterized tests contain slashes, which would be taken for folders.
    std::ranges::replace(name, '/', '.');
    std::ofstream(std::string(folder) + "/" + name + ".pxl", std::ios::binary) << bytes;
}

}  // namespace

int PrintedPage::count(Rgb colour) const {
    int found = 0;
    for (const uint8_t *pixel = rgb.data(), *end = pixel + rgb.size(); pixel != end; pixel += 3) {
        found += loadRgb(pixel) == colour;
    }
    return found;
}

int PrintedPage::paintedCount() const { return int(tags.size() - std::ranges::count(tags, 0)); }

PixelBox PrintedPage::paintedBox() const {
    std::optional<PixelBox> painted;
    const Bytes blank(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &tags[size_t(y) * width];
        // Skipping blank rows also guarantees that the two searches below stop at a tagged pixel.
        if (std::memcmp(row, blank.data(), width) == 0) continue;
        PixelBox span = {0, y, width - 1, y};
        while (row[span.left] == 0) ++span.left;
        while (row[span.right] == 0) --span.right;
        painted = enclosing(painted.value_or(span), span);
    }
    return painted.value_or(PixelBox{0, 0, -1, -1});
}

// A refused block leaves no trace in the printer data, and the caller passes the refusal on to the
// module.
bool takePrinterData(const void* data, size_t length) {
    const std::string_view block(static_cast<const char*>(data), length);
    if (running.options.hostAccepts && !running.options.hostAccepts(block)) return false;
    running.result.printerData += block;
    return true;
}

JobResult run(const Job& job, const RunOptions& options) {
    running = {options};
    // The leak check compares with this level, not with zero, so memory held before the job does
    // not count against it.
    const int64_t usedBefore = memBudget.used;
    memBudget.limit = options.memoryLimit;
    postJob(job);
    // Restored at once, so that a small limit of one test does not reach the next job.
    memBudget.limit = kMemoryLimit;
    EXPECT_EQ(memBudget.used, usedBefore) << "the job kept heap memory";
    EXPECT_EQ(mem_PoolSlotsInUse(), 0) << "the job kept pool slots";
    EXPECT_EQ(running.openHandles, 0) << "the job kept a library or a printer";

    // Emptying `running` also drops the hooks of the options, which may refer to locals of the
    // test.
    JobResult result = std::exchange(running, {}).result;
    result.fault = {errorRecord.code, errorRecord.subsystem};
    result.detail = errorRecord.detail;
    for (size_t i = 0; i < warningList.count; ++i) result.warnings.push_back(warningList.entries[i].code);
    // Jobs that stopped before their first strip are not worth keeping, as they have no pixels to
    // compare.
    if (!result.strips.empty()) keepForOtherPlatforms(job);
    return result;
}

// Works on its own copy, so the caller can go on building the job that it passed.
PrintedPage print(Job job) {
    JobResult result = run(job.end());
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.jobDeletions, 0);
    if (result.pages.empty()) throw std::runtime_error("the job printed no page");
    return std::move(result.pages.back());
}

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << (fault.code == Error::none ? "no error " : error_Name(fault.code)) << "in "
         << error_SubsystemName(fault.subsystem);
}

void PrintTo(const Strip& strip, std::ostream* out) { *out << strip.lineCount << " lines from " << strip.firstLine; }

void PrintTo(const PrintedPage& page, std::ostream* out) {
    *out << page.width << " x " << page.height << " with " << page.paintedCount() << " pixels painted in "
         << testing::PrintToString(page.paintedBox());
}

}  // namespace vesk::test
