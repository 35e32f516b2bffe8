/*
 * Builds jobs as operator streams, runs them whole and checks what the run reports: the output
 * library's calls, the fault, the printer data, and the printers and libraries opened. RunOptions
 * carries the job record and the surroundings of a run, such as the port monitor. Some results are
 * not returned but left in the globals printJobInfo and colorState, so they are read right after
 * run() or from its atEndPage hook.
 */
#include <tuple>

#include "base/job_record.h"
#include "core/jobs.h"
#include "raster/color/color_state.h"

namespace vesk::test {
namespace {

// The units come as a Value, not as two numbers, so that the fault table can also pass a wrong
// data type. The session is left open for the caller to go on with.
Job sessionWith(int measure, const Value& units, int errorReport = 0) {
    return Job().op(
        Op::BeginSession,
        {{Id::Measure, ubyte(measure)}, {Id::UnitsPerMeasure, units}, {Id::ErrorReport, ubyte(errorReport)}});
}

// Returns bare bytes so that several operators can be joined with + and placed anywhere in a job
// by raw().
Bytes vendor(int64_t extension, int argument) {
    return Job().op(Op::VendorUnique, {{Id::VUExtension, uint32(extension)}, {Id::VUArgument, ubyte(argument)}}).bytes;
}

TEST(Job, CallsTheOutputLibraryInOrder) {
    const Calls onePage = {"ZStartJob", "ZStartDoc", "ZStartPage", "ZEndPage", "ZEndDoc", "ZEndJob"};
    const Calls discarded = {"ZStartJob", "ZStartDoc", "ZStartPage", "ZEndDoc", "ZEndJob"};
    // The page is left open on purpose. Cut off here, the job still gets ZEndDoc and ZEndJob, but
    // no ZEndPage.
    const Job drawn = Job::onPage().rectangle(0, 0, 9, 9);
    EXPECT_EQ(run(Job()).calls, Calls{"ZEndJob"});
    EXPECT_EQ(run(blankPages(1)).calls, onePage);
    EXPECT_EQ(run(drawn).calls, discarded);
    // Although end() follows, the byte 0x09 keeps the page from being ended, so the calls are
    // those of the job that was cut off.
    EXPECT_EQ(run(Job(drawn).raw({0x09}).end()).calls, discarded);
    // Zero copies count as a discarded page too, even though EndPage itself is there.
    EXPECT_EQ(run(Job(drawn).op(Op::EndPage, Id::PageCopies, uint16(0))).calls, discarded);
    // The second BeginSession is a fault, yet the library sees ZStartJob and ZStartDoc twice
    // before the one ZEndDoc and ZEndJob.
    EXPECT_EQ(run(inSession().beginSession()).calls,
              (Calls{"ZStartJob", "ZStartDoc", "ZStartJob", "ZStartDoc", "ZEndDoc", "ZEndJob"}));
    EXPECT_TRUE(run(blankPages(1)).loadedLibraries.at(0).ends_with("/spool/drivers/x64/3/qwtn3cfm.so"));
}

TEST(Job, RunsWithoutAnOutputLibrary) {
    // A missing library is no error: the job runs through without a fault or a deletion and simply
    // yields no data.
    const JobResult result = run(Job::onPage().rectangle(0, 0, 9, 9).end(), {.hasOutputLibrary = false});
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.jobDeletions, 0);
    EXPECT_EQ(result.printerData, "");
}

TEST(JobRecord, ReachesTheOutputLibraryMapped) {
    RunOptions options = {.record = {.PaperSizeID = 9,
                                     .pageTypeCode = 4,
                                     .jobOptionByte = 20,
                                     .pageOptionByte = 21,
                                     .dmCopies = 3,
                                     .pageOptions = {0x10032, 0x20036},
                                     .pageJobBlock = {99}}};
    const JobResult result = run(blankPages(1), options);
    // The upper half of each page option is dropped: 0x10032 arrives as 0x32 and 0x20036 as 0x36.
    // The page type is translated, 4 becoming 6.
    EXPECT_EQ(result.pageStarts.at(0), (PageStart{32, 32, 1, 6, 20, 21, 3, {0x32, 0x36}}));
    EXPECT_EQ(result.driverData.pageJobByte, 99);
    EXPECT_EQ(result.driverData.pageOption, 21);

    // The same options go on being used, so dmCopies is still 3, but the start now reports 1 copy.
    options.record.dmCollate = 1;
    options.record.PaperSizeID = 256;
    // These codes must all give 12 where page type 4 gave 6. INT32_MIN and -1 check that a
    // negative code is not used to look anything up.
    for (const int pageType : {-1, 12, INT32_MIN}) {
        options.record.pageTypeCode = pageType;
        EXPECT_EQ(run(blankPages(1), options).pageStarts.at(0), (PageStart{32, 32, 0, 12, 20, 21, 1, {0x32, 0x36}}));
    }
}

// From 94 on, 95 is taken off and the result stops at 0: 94 would give -1 and gives 0, and 96
// gives 1. Smaller values, negative ones included, stay as they are. All four margins get the same
// value, so a difference between them can only come from their place.
TEST(JobRecord, OnlyTheFirstTwoMarginsLoseTheBorder) {
    for (const auto& [given, mapped] : {std::pair<int16_t, int>{93, 93}, {94, 0}, {95, 0}, {96, 1}, {-5, -5}}) {
        run(Job(), {.record = {.pageMargins = {given, given, given, given}}});
        const PageMargins margins = printJobInfo.pageMargins;
        EXPECT_EQ((PixelBox{margins.left, margins.top, margins.right, margins.bottom}),
                  (PixelBox{mapped, mapped, given, given}));
    }
}

TEST(JobRecord, NamesAreReadWithinTheirFields) {
    RunOptions options;
    // Both fields are filled to the last byte, with no terminating null. The lengths expected
    // below, 264 and 256, are therefore the limits of the fields themselves.
    std::memset(options.record.deviceName, 'd', sizeof options.record.deviceName);
    std::memset(options.record.statusPrinterName, 's', sizeof options.record.statusPrinterName);
    options.portMonitor = "Dynamic Print Monitor";
    EXPECT_EQ(run(inSession().raw({0x09}), options).openedPrinters,
              (Calls{std::string(264, 's'), std::string(256, 'd')}));
}

TEST(Session, Faults) {
    using enum Error;
    const Fault badValue = {IllegalAttributeValue, Subsystem::state};
    const auto source = [](int type, int order) {
        // Measure 0 with one unit on each axis is accepted, so a fault in these rows comes from
        // the data source.
        return sessionWith(0, uint16Xy(1, 1))
            .op(Op::OpenDataSource, {{Id::SourceType, ubyte(type)}, {Id::DataOrg, ubyte(order)}});
    };
    // Each row spoils one thing in a job. Where only the error is given, the subsystem is expected
    // at its default. The two rows that are too fine lie just past 65535 units an inch: 2581 a
    // millimetre make 65557, while 2580 make 65532, and 259 in a tenth of a millimetre make 65786.
    expectFaults({
        {"no units", Job().op(Op::BeginSession, Id::Measure, ubyte(0)), {MissingAttribute}},
        {"signed units", sessionWith(0, xy(600, 600)), {IllegalAttributeDataType}},
        {"measure 3", sessionWith(3, uint16Xy(1, 1)), badValue},
        {"no units on one axis", sessionWith(0, real32Xy(600, 0)), badValue},
        {"units that are no number", sessionWith(0, real32Xy(NAN, 600)), badValue},
        {"too fine in millimetres", sessionWith(1, uint16Xy(2580, 2581)), badValue},
        {"too fine in tenths", sessionWith(2, uint16Xy(259, 1)), badValue},
        {"report mode 7", sessionWith(0, uint16Xy(1, 1), 7), badValue},
        {"a session in a session", inSession().beginSession(), {IllegalOperatorSequence}},
        {"an end without a session", Job().op(Op::EndSession), {IllegalOperatorSequence}},
        {"an end inside a page", Job::onPage().op(Op::EndSession), {IllegalOperatorSequence}},
        {"an end with an attribute", inSession().op(Op::EndSession, Id::Measure, ubyte(0)), {IllegalAttribute}},
        {"source type 1", source(1, 0), badValue},
        {"byte order 2", source(0, 2), badValue},
        {"a second source",
         source(0, 0).op(Op::OpenDataSource, {{Id::SourceType, ubyte(0)}, {Id::DataOrg, ubyte(0)}}),
         {DataSourceNotClosed, Subsystem::state}},
        {"an unknown extension", inSession().raw(vendor(0x68701003, 0)), badValue},
        {"no tag to pass through", Job::onPage().op(Op::PassThrough).endPage(), {MissingData}},
    });
}

TEST(Session, VendorOperatorSetsTheHalftoneOptions) {
    const auto optionsAfter = [](const Bytes& operators) {
        std::tuple<int, int, bool> seen;
        // The options are read while the page ends, before the run can clear them away. If the
        // hook never ran, seen would stay at 0, 0 and false, which neither expectation below
        // accepts.
        run(Job::onPage().raw(operators).end(), {.atEndPage = [&] {
                seen = {colorState.htOptionA, colorState.htOptionB, colorState.htOptionFlag};
            }});
        return seen;
    };
    // The arguments are not stored as they come: 0 becomes 1, 1 becomes 2 and 2 becomes 1. The
    // third extension sets the flag with argument 0.
    EXPECT_EQ(optionsAfter(vendor(0x68701001, 1) + vendor(0x68701002, 2)), std::tuple(2, 1, false));
    EXPECT_EQ(optionsAfter(vendor(0x68701001, 0) + vendor(0x68701002, 1) + vendor(0x68702002, 0)),
              std::tuple(1, 2, true));
}

// An empty block is passed through as well: it has nothing to hold, and takes no memory.
TEST(Session, PassThroughSwallowsItsDataAndGoesOnWithoutItsFont) {
    for (const size_t size : {1000, 0}) {
        const JobResult result = run(Job::onPage().op(Op::PassThrough).data(Bytes(size, 0x09)).end());
        EXPECT_EQ(result.fault, (Fault{Error::FontUndefinedNoSubstituteFound, Subsystem::text})) << size;
        // The fault is reported, but it does not cost the job its output: data reaches the printer
        // and nothing is deleted.
        EXPECT_EQ(result.printerData, "<a>") << size;
        EXPECT_EQ(result.jobDeletions, 0) << size;
    }
}

TEST(PortStatus, ComesFromTheLibraryOfThePortsMonitor) {
    using Words = std::array<int, 3>;
    // The words start as 7, 8 and 9 so that words left alone can be told from words that were
    // cleared.
    RunOptions options = {.record = {.driverData = {.portStatus = {7, 8, 9}}}};
    JobResult result;
    // Each call keeps its whole result in the variable outside, so the checks that follow a call
    // look at the latest run.
    const auto wordsFor = [&](const char* monitor) {
        options.portMonitor = monitor;
        result = run(inSession(), options);
        return Words{result.driverData.portStatus[0], result.driverData.portStatus[1], result.driverData.portStatus[2]};
    };
    // The record names no status printer yet, so the library is not asked and the words stay as
    // they were.
    EXPECT_EQ(wordsFor("TCPMON.DLL"), (Words{7, 8, 9}));

    std::strcpy(options.record.statusPrinterName, "Laser");
    // This monitor is recognised with more text after its name, while the other one further down
    // must match exactly and gives zeros with a 2 added.
    EXPECT_EQ(wordsFor("TCPMON.DLL 2"), (Words{'N', '1', '0'}));
    EXPECT_EQ(result.openedPrinters, (Calls{"Laser", ",XcvPort PORT1"}));
    EXPECT_TRUE(result.loadedLibraries.back().ends_with("/qwtn3cnet.so"));
    EXPECT_EQ(wordsFor("Dynamic Print Monitor"), (Words{'U', 'L', 'e'}));
    EXPECT_TRUE(result.loadedLibraries.back().ends_with("/qwtn3cusb.so"));
    EXPECT_EQ(wordsFor("Dynamic Print Monitor 2"), Words{});
    // Without an answer the words become zero; the old 7, 8 and 9 must not pass for a status.
    options.statusAnswers = false;
    EXPECT_EQ(wordsFor("TCPMON.DLL"), Words{});
}

}  // namespace
}  // namespace vesk::test
