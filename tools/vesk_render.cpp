// A command-line host of the callback build, which renders a job file to PNG files.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/error.h"
#include "core/job.h"
#include "core/output/output_library.h"
#include "job_file.h"
#include "png_pages.h"
#include "vesk/render_callback.h"

namespace vesk::tools {
namespace {

constexpr int kUsageError = 2;
constexpr char kUsage[] =
    "Usage: vesk-render JOB -o PREFIX\n"
    "\n"
    "Renders the PCL XL job in the file JOB at 600 dpi and writes its pages to PREFIX-1.png, PREFIX-2.png, ...\n"
    "Leading PJL and the stream header are skipped. When the job is faulty, the pages before the fault are kept.\n"
    "\n"
    "Exit status: 0 when the whole job was rendered, 1 when it was not, 2 for wrong arguments.\n";

struct Arguments {
    const char* jobPath = nullptr;
    const char* prefix = nullptr;
    bool help = false;
};

std::FILE* jobFile;
std::optional<PngPages> pages;

std::optional<Arguments> parse(std::span<char*> words) {
    Arguments arguments;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "--help" || word == "-h") return Arguments{.help = true};
        if (word == "-o" && i + 1 < words.size()) {
            arguments.prefix = words[++i];
        } else if (!word.starts_with('-') && !arguments.jobPath) {
            arguments.jobPath = words[i];
        } else {
            return {};
        }
    }
    return arguments.jobPath && arguments.prefix ? std::optional(arguments) : std::nullopt;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "vesk-render: %s\n", message.c_str());
    return EXIT_FAILURE;
}

int fetch(void* buffer, uint32_t capacity, uint32_t* count) {
    *count = uint32_t(std::fread(buffer, 1, capacity, jobFile));
    return 1;
}

int write(const void* data, uint32_t length, uint32_t* written) {
    *written = length;
    return pages->take({static_cast<const uint8_t*>(data), length});
}

// The stand-in is built below this program's folder.
bool loadStandIn() {
    std::error_code ignored;
    setenv("VESK_SYSTEM_DIR", std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path().c_str(), 1);
    return out_LoadOutputDll();
}

std::string describeError() {
    const std::string_view name = error_Name(errorRecord.code);
    std::string text = std::string(name.substr(0, name.find(' '))) + " in subsystem " +
                       std::string(error_SubsystemName(errorRecord.subsystem)) + " at operator " +
                       std::to_string(errorRecord.opCount);
    if (errorRecord.savedOpCount == 0) return text;
    return text + " of the user stream that operator " + std::to_string(errorRecord.savedOpCount) + " executes";
}

int render(const std::string& jobPath, const char* prefix) {
    jobFile = std::fopen(jobPath.c_str(), "rb");
    if (jobFile) skipPreamble(jobFile);
    if (!jobFile || std::ferror(jobFile)) return fail("cannot read " + jobPath + ": " + std::strerror(errno));
    if (!loadStandIn()) return fail("cannot load spool/drivers/x64/3/qwtn3cfm.so from this program's folder");

    pages.emplace(prefix);
    const PrintJobInfo record = plainRecord();
    Torvi_PostToRenderModule(fetch, write, reinterpret_cast<const uint8_t*>(&record) + VESK_STREAM_RECORD_OFFSET,
                             sizeof record - VESK_STREAM_RECORD_OFFSET);

    if (pages->failed()) return EXIT_FAILURE;
    // The record may also hold an error that the job went on from.
    const bool stoppedByError = job_LastOutcome() == JobOutcome::fault && errorRecord.code != Error::none;
    if (stoppedByError || errorRecord.code == Error::InsufficientMemory) return fail(jobPath + ": " + describeError());
    if (job_LastOutcome() != JobOutcome::complete) {
        return fail(jobPath + ": the job breaks off after operator " + std::to_string(errorRecord.opCount));
    }
    return pages->pagesWritten() > 0 ? EXIT_SUCCESS : fail(jobPath + ": the job has no page");
}

}  // namespace
}  // namespace vesk::tools

int main(int count, char** words) {
    using namespace vesk::tools;
    const std::optional<Arguments> arguments = parse({words, size_t(count)});
    if (arguments && !arguments->help) return render(arguments->jobPath, arguments->prefix);
    std::fputs(kUsage, arguments ? stdout : stderr);
    return arguments ? EXIT_SUCCESS : kUsageError;
}
