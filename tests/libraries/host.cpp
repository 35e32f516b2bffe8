#include "host.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "job_file.h"
#include "vesk/managers.h"

namespace vesk::test {
namespace {

template <class Function>
Function* exported(SystemLibrary* module, const char* name) {
    Function* function = nullptr;
    sys_Bind(function, module, name);
    if (!function) giveUp(name);
    return function;
}

#define EXPORTED(name) exported<decltype(name)>(module, #name)

// The block's file must be gone when the process has ended, which the caller checks.
void useManagers(SystemLibrary* module) {
    static JobManage jobs;
    static QueueManage queue;
    char bytes[] = "block";
    const SpoolData onDisk = {.size = sizeof bytes, .data = bytes};
    // It maps to what the jobs' own record gives, so the page that takes it prints the same.
    const PrintJobInfo record = tools::plainRecord();
    if (!EXPORTED(SetJobManageHandle)(&jobs) || !EXPORTED(InitJobManage)() || !EXPORTED(EnterAJobInfo)(&record) ||
        !EXPORTED(SetQueueManageHandle)(&queue) || !EXPORTED(InitQueueManage)() || !EXPORTED(EnterQueue)(&onDisk)) {
        giveUp("a manager");
    }
}

// Returns the number of writes that the job asked for.
int report(SystemLibrary* module, const std::string& path, int copies, int refusedWrite = 0) {
    std::FILE* job = std::fopen(path.c_str(), "rb");
    if (!job) giveUp(path.c_str());
    tools::skipPreamble(job);
    PrintJobInfo record = tools::plainRecord();
    record.dmCopies = copies;
    record.dmCollate = 1;
    if (copies > 1) std::strcpy(record.statusPrinterName, kPrinterName);
    printerWrites = {.refused = refusedWrite};
    const Digest digest = renderJob(module, job, record);
    std::fclose(job);
    std::printf("%s x%d", path.c_str(), copies);
    if (refusedWrite) std::printf(" refusing write %d,", refusedWrite);
    std::printf(" %d writes: %" PRIu64 " %" PRIx64 " %" PRIx64 "\n", printerWrites.count, digest.length, digest.sum,
                digest.sumOfSums);
    return printerWrites.count;
}

// The printer refuses one write: one of the first four (the header, a page start, and a strip's frame and pixels with
// the stand-in), one half way, or one of the last two, which in collated copies are a re-sent piece and the tail. What
// came before the refusal must be all that the printer gets.
void reportRefusals(SystemLibrary* module, const std::string& path, int copies, int writes) {
    const std::set<int> refused = {1, 2, 3, 4, (writes + 1) / 2, writes - 1, writes};
    for (const int write : refused) {
        if (write >= 1) report(module, path, copies, write);
    }
}

}  // namespace

void giveUp(const char* what) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(EXIT_FAILURE);
}

}  // namespace vesk::test

// Arguments: the library, and a file with the path of a job on each line. The first job is also printed collated,
// and by printers that refuse one write.
int main(int count, char** words) {
    using namespace vesk;
    if (count != 3) test::giveUp("usage: host LIBRARY JOB_LIST");
    FilePath library;
    std::string(words[1]).copy(library.text, sizeof library.text - 1);
    SystemLibrary* module = sys_LoadLibrary(library);
    if (!module) test::giveUp(library.text);
    test::useManagers(module);

    std::ifstream list(words[2]);
    std::vector<std::string> paths;
    for (std::string path; std::getline(list, path);) paths.push_back(path);
    for (const std::string& path : paths) test::report(module, path, 1);
    for (const int copies : {1, 3}) {
        const int writes = test::report(module, paths.at(0), copies);
        test::reportRefusals(module, paths.at(0), copies, writes);
    }
}
