// Small jobs and records for the tests of job control.
#pragma once

#include <gtest/gtest.h>

#include "core/output/printer_data.h"
#include "support/run_job.h"
#include "vesk/output_library.h"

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

// Runs two pages through a library that sends a block of its own, ".", at the end of each of its entries, and has the
// printer refuse its n-th write, or every write from the n-th on, for each n. Whatever came before the refusal must
// reach the printer, and nothing after it; the user is asked once, and the job deleted once.
inline void expectNothingAfterARefusedWrite() {
    const auto sendsADot = [](std::string_view) { return out_WritePrinterData(".", 1, VESK_DATA), true; };
    const std::vector<std::string> plainWrites = {".", "<", ".", ".", "a", ".", ".", "b", ".", ">", ".", "."};
    // The tail is held back, the recording re-sent in one piece, and the library's block in ZEndJob comes last.
    const std::vector<std::string> collatedWrites = {".", "<", ".", ".",        "a", ".", ".",
                                                     "b", ".", ".", "..a..b..", ">", "."};
    for (const int copies : {1, 2}) {
        const std::vector<std::string>& writes = copies == 1 ? plainWrites : collatedWrites;
        for (size_t refused = 1; refused <= writes.size() + 1; ++refused) {
            for (const bool onlyThatOne : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << copies << " copies, write " << refused << (onlyThatOne ? "" : " on"));
                RunOptions options = collated(copies);
                options.entrySucceeds = sendsADot;
                options.hostAccepts = [=, count = size_t(0)](std::string_view) mutable {
                    return onlyThatOne ? ++count != refused : ++count < refused;
                };
                options.freeDiskBytes = 0;
                const JobResult result = run(blankPages(2), options);
                std::string before;
                for (size_t i = 0; i + 1 < refused && i < writes.size(); ++i) before += writes[i];
                EXPECT_EQ(result.printerData, before);
                const int asked = refused <= writes.size();
                EXPECT_EQ(result.warningBoxes, asked);
                EXPECT_EQ(result.jobDeletions, asked);
            }
        }
    }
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
