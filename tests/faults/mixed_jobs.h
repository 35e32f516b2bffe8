// Small valid jobs that between them use every operator. They are also the seeds of the job fuzzer.
#pragma once

#include <string>
#include <vector>

#include "support/job_builder.h"

namespace vesk::test {

struct MixedJob {
    std::string name;
    Job job;
};

const std::vector<MixedJob>& mixedJobs();

// 8 x 8 pixels.
Bytes tinyJpeg(uint8_t components);

}  // namespace vesk::test
