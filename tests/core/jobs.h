// Small jobs and records for the tests of job control.
#pragma once

#include <gtest/gtest.h>

#include "support/run_job.h"

namespace vesk::test {

using Calls = std::vector<std::string>;

inline Job inSession(int errorReport = 0) { return Job().beginSession(errorReport); }

inline Job& addBlankPages(Job& job, int count) {
    for (int i = 0; i < count; ++i) job.beginPage(32, 32).endPage();
    return job;
}

inline Job blankPages(int count) {
    Job job = inSession();
    return addBlankPages(job, count).op(Op::EndSession);
}

inline Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

inline Job& defineStream(Job& job, const Value& name, const Bytes& stored) {
    job.op(Op::BeginStream, Id::StreamName, name);
    return job.op(Op::ReadStream, Id::StreamDataLength, uint32(stored.size())).data(stored).op(Op::EndStream);
}

inline RunOptions collated(int copies, int duplexMode = 0, int pageTotal = 0) {
    RunOptions options;
    options.record.dmCopies = copies;
    options.record.dmCollate = 1;
    options.record.driverData.duplexMode = uint16_t(duplexMode);
    options.record.driverData.pageTotal = uint16_t(pageTotal);
    return options;
}

inline std::function<bool(std::string_view)> allBut(std::string refused) {
    return [refused](std::string_view text) { return text != refused; };
}

struct FaultCase {
    const char* what;
    Job job;
    Fault fault;
    int detail = 0;
};

// Every case must also have deleted the spooler job.
inline void expectFaults(const std::vector<FaultCase>& cases) {
    for (const FaultCase& each : cases) {
        const JobResult result = run(each.job);
        EXPECT_EQ(result.fault, each.fault) << each.what;
        EXPECT_EQ(result.detail, each.detail) << each.what;
        EXPECT_EQ(result.jobDeletions, 1) << each.what;
    }
}

}  // namespace vesk::test
