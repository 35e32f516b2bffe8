// Writes the fuzzers' first inputs into the folder named, one sub-folder for each fuzzer.
#include <filesystem>
#include <fstream>

#include "diag/lzrw1.h"
#include "faults/mixed_jobs.h"
#include "job_input.h"
#include "raster/image/packed_image.h"
#include "raster/seed_rows.h"

namespace vesk::test {
namespace {

namespace fs = std::filesystem;

// Creates the sub-folder on the way, so callers can put it in the path.
void write(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Of `record` just the part that recordHead covers is kept; the duplex fields and the filler have
// to come in through `settings`.
Bytes bytesOf(JobSettings settings, const PrintJobInfo& record) {
    std::memcpy(settings.recordHead, reinterpret_cast<const uint8_t*>(&record) + VESK_STREAM_RECORD_OFFSET,
                sizeof settings.recordHead);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&settings);
    return {bytes, bytes + sizeof settings};
}

void writeJobs(const fs::path& folder) {
    const Bytes plain = bytesOf({}, {.PaperSizeID = 1, .dmCopies = 1});
    // 24 steps of 4 KB leave each page 96 KB beyond what is in use when it starts.
    const Bytes tight = bytesOf({.spareMemory = 24}, {.PaperSizeID = 1, .dmCopies = 1});
    // Chunks of 7 bytes split values between fetches, a duplexMode above 2 selects manual duplex,
    // and two collated copies make the module record the job and send it again.
    const Bytes busy = bytesOf({.chunkSize = 7, .turnedFeed = 1, .duplexMode = 4, .pageTotal = 2, .filler = 'x'},
                               {.widenPrintable = 1, .dmCopies = 2, .dmCollate = 1, .pageMargins = {99, 99, 99, 99}});
    for (const auto& [name, job] : mixedJobs()) {
        write(folder / name, plain + job.bytes);
        write(folder / (name + "-busy"), busy + job.bytes);
        write(folder / (name + "-tight"), tight + job.bytes);
    }
}

void writeCodecSeeds(const fs::path& folder) {
    Bytes raw(96);
    // A ramp repeated every 16 bytes, then 30 equal bytes, then squares modulo 256, so one input
    // has repeats, a run and irregular data.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = uint8_t(i < 40 ? i % 16 : i < 70 ? 7 : i * i);
    const auto coded = [](auto&& encode) {
        Bytes block(1000);
        // The encoder returns the length it used, to which the block is cut.
        block.resize(encode(block));
        return block;
    };
    write(folder / "lzrw1/mixed", coded([&](Bytes& out) { return lzrw1_Compress(raw, out).value(); }));
    // The prefix is the row length as the fuzzer reads it: 1 + 15 + 0 * 256 = 16, which makes six
    // rows of the 96 bytes.
    write(folder / "seed_rows/mixed",
          Bytes{15, 0} + coded([&](Bytes& out) { return band_EncodeSeedRows(raw, 16, out); }));
    // The fuzzer takes 1 + 2 % 4 = 3 bytes per pixel from the prefix, matching the 3 used to pack.
    write(folder / "packed_image/mixed", Bytes{2} + coded([&](Bytes& out) { return img_PackDelta(out, raw, 3); }));
    write(folder / "jpeg/grey", tinyJpeg(1));
    write(folder / "jpeg/colour", tinyJpeg(3));
}

}  // namespace
}  // namespace vesk::test

int main(int count, char** arguments) {
    if (count != 2) return 2;
    vesk::test::writeJobs(std::filesystem::path(arguments[1]) / "job");
    vesk::test::writeCodecSeeds(arguments[1]);
}
