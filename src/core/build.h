// What the callback build and the spooler build each supply to the code that they share.
#pragma once

#include <cstdint>
#include <span>

namespace vesk {

struct BuildTraits {
    bool chargesFirstArenaBlock;
    bool endsDocAfterCancel;  // EndSession still calls ZEndDoc once the job is cancelled
};

extern const BuildTraits kBuildTraits;

// Stores the next bytes of the job and returns their count; 0 at the end of the data.
size_t job_FetchInput(std::span<uint8_t> buffer);
// False when the block was refused.
bool out_WriteToPrinter(std::span<const uint8_t> block);
// Lets the build give the page that is about to begin a job record of its own.
void job_TakePageJobInfo();

}  // namespace vesk
