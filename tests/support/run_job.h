// Runs a job through the render entry of the build under test, with a recording output library in place of the real
// one.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/geometry.h"
#include "base/memory.h"
#include "base/rgb.h"
#include "support/job_builder.h"
#include "vesk/job_info.h"

namespace vesk::test {

// What the strips of one page add up to; lines that were not sent are white and untagged.
struct PrintedPage {
    int width = 0, height = 0;
    Bytes rgb, tags;

    Rgb at(int x, int y) const { return loadRgb(&rgb.at(3 * size_t(y * width + x))); }
    int tagAt(int x, int y) const { return tags.at(size_t(y * width + x)); }
    int count(Rgb colour) const;
    int paintedCount() const;     // pixels with a tag
    PixelBox paintedBox() const;  // inclusive; {0, 0, -1, -1} when there are none
    bool operator==(const PrintedPage&) const = default;
};

struct Fault {
    Error code = Error::none;
    Subsystem subsystem = Subsystem::kernel;
    bool operator==(const Fault&) const = default;
};

// The arguments of ZStartPage.
struct PageStart {
    int width, height, paperSizeId, pageTypeCode, jobOptionByte, pageOptionByte, copies;
    std::array<int, 2> pageOptions;
    bool operator==(const PageStart&) const = default;
};

struct Strip {
    int firstLine, lineCount;
    bool operator==(const Strip&) const = default;
};

struct JobResult {
    std::vector<PrintedPage> pages;  // those that reached ZEndPage
    Fault fault;
    int detail = 0;
    std::vector<Error> warnings;
    std::vector<std::string> calls;  // the names of the output library's entries, as called
    std::vector<PageStart> pageStarts;
    std::vector<Strip> strips;
    DriverData driverData{};  // as ZStartDoc found it
    // What the host took. The library sends "<" as its header, a letter for each page, from "a" on, and ">" as its
    // tail.
    std::string printerData;
    int refusedBlocks = 0;  // for which the module returned 0 to the library
    int jobDeletions = 0;
    int warningBoxes = 0;
    std::vector<std::string> openedPrinters;
    std::vector<std::string> loadedLibraries;
};

inline PrintJobInfo testRecord() {
    return {.PaperSizeID = 1, .dmCopies = 1, .JobId = 77, .deviceName = "Test printer"};
}

struct RunOptions {
    PrintJobInfo record = testRecord();
    size_t chunkSize = SIZE_MAX;  // of the host's fetches
    int64_t memoryLimit = kMemoryLimit;
    // Runs inside ZEndPage, while the page's display lists and resources still exist.
    std::function<void()> atEndPage;
    // Runs when the callback build asks for more than the job has; a page that the job has not ended is still open.
    std::function<void()> atEndOfInput;

    // The world around the module.
    size_t firstChunkSize = 0;
    bool hasOutputLibrary = true;
    std::function<bool(std::string_view entry)> entrySucceeds;  // runs inside every entry of the library
    std::function<bool(std::string_view block)> hostAccepts;
    size_t hostTakesAtMost = SIZE_MAX;  // bytes of a block at one write, in the callback build
    size_t bytesPerPage = 1;            // of printer data
    bool overwritesStrips = false;      // with black pixels and a tag of 0xAA, once they have been noted
    bool keepsPixels = true;            // false spares the raster of a large page that nothing is drawn on
    std::optional<uint64_t> freeDiskBytes;
    bool userAnswersOk = true;
    std::string portMonitor;  // of the one port, "PORT1"; its address is "10.0.0.7"
    bool statusAnswers = true;
};

// Also fails the test when the job leaves memory, a pool slot or a loaded library behind.
JobResult run(const Job& job, const RunOptions& options = {});
// Ends the job's open page and session, runs it, expects no fault and returns its last page.
PrintedPage print(Job job);
// The fault at which the job stops, if any.
inline Fault faultOf(const Job& job) { return run(job).fault; }

// Lets the keep-alive thread see the time go by, which it otherwise never does; for use inside a running job.
void passSeconds(int seconds);

// The share of inked pixels, in either raster, that have no like pixel within two pixels in the other, between
// Ghostscript's own raster of a PostScript program and ours of the job that it makes of it; the worst page counts.
double unlikenessToGhostscript(const std::string& postScript, const std::string& producerOptions = "");

void PrintTo(const Fault& fault, std::ostream* out);
void PrintTo(const Strip& strip, std::ostream* out);
void PrintTo(const PrintedPage& page, std::ostream* out);

}  // namespace vesk::test

namespace vesk {
inline void PrintTo(const PixelBox& box, std::ostream* out) {
    *out << "(" << box.left << ", " << box.top << ")..(" << box.right << ", " << box.bottom << ")";
}
}  // namespace vesk
