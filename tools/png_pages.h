// Turns the printer data of the stand-in output library into one PNG file for each page.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "stand_in_format.h"

namespace vesk::tools {

class PngPages {
public:
    explicit PngPages(std::string prefix) : prefix_(std::move(prefix)) {}

    // Takes a block as the stand-in sent it; false, after saying why, when a page could not be written.
    bool take(std::span<const uint8_t> block);

    int pagesWritten() const { return pagesWritten_; }
    bool failed() const { return failed_; }

private:
    void writePage();

    std::string prefix_;
    Frame page_{};
    Frame strip_{};
    int stripBlocksDue_ = 0;
    std::vector<uint8_t> rgb_;
    int pagesWritten_ = 0;
    bool failed_ = false;
};

}  // namespace vesk::tools
