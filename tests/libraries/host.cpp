#include "host.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

void report(SystemLibrary* module, const std::string& path, int copies) {
    std::FILE* job = std::fopen(path.c_str(), "rb");
    if (!job) giveUp(path.c_str());
    tools::skipPreamble(job);
    PrintJobInfo record = tools::plainRecord();
    record.dmCopies = copies;
    record.dmCollate = 1;
    if (copies > 1) std::strcpy(record.statusPrinterName, kPrinterName);
    const Digest digest = renderJob(module, job, record);
    std::fclose(job);
    std::printf("%s x%d %" PRIu64 " %" PRIx64 " %" PRIx64 "\n", path.c_str(), copies, digest.length, digest.sum,
                digest.sumOfSums);
}

}  // namespace

void giveUp(const char* what) {
    std::fprintf(stderr, "failed: %s\n", what);
    std::exit(EXIT_FAILURE);
}

}  // namespace vesk::test

// Arguments: the library, and a file with the path of a job on each line. The first job is also printed collated.
int main(int count, char** words) {
    using namespace vesk;
    if (count != 3) test::giveUp("usage: host LIBRARY JOB_LIST");
    Path library;
    std::string(words[1]).copy(library.text, sizeof library.text - 1);
    SystemLibrary* module = sys_LoadLibrary(library);
    if (!module) test::giveUp(library.text);
    test::useManagers(module);

    std::ifstream list(words[2]);
    std::vector<std::string> paths;
    for (std::string path; std::getline(list, path);) paths.push_back(path);
    for (const std::string& path : paths) test::report(module, path, 1);
    test::report(module, paths.at(0), 3);
}
