// The translation of a job record from the host's values to the driver's own.
#pragma once

#include <array>
#include <cstring>

#include "base/job_record.h"

namespace vesk {

// Takes the unprintable border off the left and the top margin.
void job_MapMargins(PrintJobInfo& record);
// PaperSizeID and pageTypeCode.
void job_MapCodes(PrintJobInfo& record);

// A name field of the record, which need not end in a zero byte, as a text that does.
template <size_t kSize>
std::array<char, kSize + 1> job_NameIn(const char (&field)[kSize]) {
    std::array<char, kSize + 1> name{};
    std::memcpy(name.data(), field, kSize);
    return name;
}

}  // namespace vesk
