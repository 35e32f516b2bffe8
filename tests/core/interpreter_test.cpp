/*
 * Runs small hand-built jobs through the interpreter and checks faults, operator counts, pages and
 * entry calls. The helpers at the top build a job with a stored stream, one that executes it, and
 * a BeginPage with a chosen number of attributes; tests append raw bytes to reach single tags.
 * Fault tests are tables handed to expectFaults, while drawing tests mostly compare the printed
 * page with that of a plain job. Operator counts come from the global errorRecord, which is read
 * after a run and describes the latest one.
 */
#include "base/input.h"
#include "core/jobs.h"

namespace vesk::test {
namespace {

const Bytes kHeader = bytesOf(") HP-PCL XL;2;1;a comment\r\n");
const Bytes kRectangle = Job().noPen().rectangle(10, 10, 30, 20).bytes;

// defineStream returns a reference to the local job; returning by value copies it before the local
// goes away.
Job withStream(const Bytes& stored) {
    Job job = Job::onPage();
    return defineStream(job, text("s"), stored);
}

// Whatever a test appends to this job is read once the stream has run out.
Job executing(const Bytes& stored) { return withStream(stored).op(Op::ExecStream, Id::StreamName, text("s")); }

// Two attributes are added to the values given: 32 values make the 34 that are refused, and the 31
// of the test after it make 33, which still pass. The media size comes last, so a correct page
// height shows that the values before it were read at their right lengths.
Job withMediaTypes(const std::vector<Value>& values) {
    Attrs attributes;
    for (const Value& value : values) attributes.push_back({Id::MediaType, value});
    attributes.push_back({Id::Orientation, ubyte(0)});
    attributes.push_back({Id::MediaSize, text("Envelope Monarch")});
    return inSession().op(Op::BeginPage, attributes);
}

TEST(TokenLoop, FaultsStopTheJob) {
    using enum Error;
    // A row with an empty fault is a job whose data ends inside a value: it stops without an
    // error, yet its spooler job must still be deleted. The last number of a row is the expected
    // detail, 0 where none is given.
    expectFaults({
        {"a tab", inSession().raw({0x09}), {IllegalTag}},
        {"a gap among the operators", Job::onPage().raw({0x7E}), {IllegalTag}},
        {"a gap among the types", inSession().raw({0xC6}), {IllegalTag}},
        {"a 16-bit id", inSession().raw(ubyte(0)).raw({0xF9, 0, 0}), {IllegalTag}},
        {"stray embedded data", inSession().data({1}), {IllegalTag}},
        {"a page operator between pages", inSession().raw({0xAA}), {IllegalOperatorSequence}},
        {"a session operator before the session", Job().op(Op::CloseDataSource), {IllegalOperatorSequence}},
        {"34 attributes", withMediaTypes(std::vector(32, ubyte(0))), {InternalError}, 0xFF},
        {"a 32-bit array length", inSession().raw({0xC8}).raw(uint32(1)), {InternalError}, 0x88},
        {"an id without a value", Job::onPage().raw({0xF8, 0x31, 0x44}), {IllegalAttributeDataType}},
        {"a value without an id", Job::onPage().raw(uint16(1)).endPage(), {IllegalAttribute}},
        {"a value cut off", inSession().raw({0xD1, 1, 2, 3}), {}},
        {"an array cut off", inSession().raw({0xC8, 0xC1, 0xFF, 0xFF, 1}), {}},
        {"an array cut off before its length", inSession().raw({0xC8}), {}},
    });
}

TEST(TokenLoop, ReadsValuesOfEveryTypeAndLength) {
    // The filler is an illegal tag, so that a value read too short stops the job; one read too long loses its id.
    const size_t elementSizes[] = {1, 2, 4, 2, 4, 4};
    std::vector<Value> values;
    for (uint8_t type = 0; type < 6; ++type) {
        // The tag's low three bits choose the element type and the rest the shape: one element
        // from 0xC0, two from 0xD0, four from 0xE0, and from 0xC8 an array whose length follows as
        // a value of its own. Type 2 thus takes 4, 8, 16 and 124 * 4 = 496 bytes.
        const size_t size = elementSizes[type];
        values.push_back(Bytes{uint8_t(0xC0 + type)} + Bytes(size, 9));
        values.push_back(Bytes{uint8_t(0xD0 + type)} + Bytes(2 * size, 9));
        values.push_back(Bytes{uint8_t(0xE0 + type)} + Bytes(4 * size, 9));
        values.push_back(Bytes{uint8_t(0xC8 + type)} + ubyte(124) + Bytes(124 * size, 9));
    }
    // 65535 is the most a 16-bit length can state; a 32-bit one is refused, as the table above
    // shows.
    for (const int length : {0, 1, 480, 496, 497, 5000, 65535}) values.push_back(ubyteArray(Bytes(length, 9)));

    // Zero, line feed, carriage return and space may stand between operators, unlike the tab that
    // faults above. The final 0xAA is accepted here because a page is open.
    const JobResult result = run(withMediaTypes(values).raw({0x00, 0x0A, 0x0D, 0x20, 0xAA}));
    EXPECT_EQ(result.fault, Fault{});
    EXPECT_EQ(result.pageStarts.at(0).height, 4500);
}

TEST(TokenLoop, EndsAtEscapeAndAtEndSession) {
    for (const uint8_t last : {0x1B, 0x42}) {
        // The 0x09 would be an illegal tag, so an empty fault proves that nothing after the ending
        // byte is read.
        const JobResult result = run(inSession().raw({last, 0x09}));
        EXPECT_EQ(result.fault, Fault{});
        EXPECT_EQ(result.calls, (Calls{"ZStartJob", "ZStartDoc", "ZEndDoc", "ZEndJob"}));
    }
}

TEST(TokenLoop, CountsARefusedOperatorOnlyInASession) {
    run(inSession().op(Op::NewPath));
    // Opening the session takes two operators and the refused NewPath is the third. Before a
    // session it leaves the count at 0, which also shows that a new run does not keep the 3 of the
    // last one.
    EXPECT_EQ(errorRecord.opCount, 3u);
    run(Job().op(Op::NewPath));
    EXPECT_EQ(errorRecord.opCount, 0u);
}

TEST(JobInput, AnyCutOfTheDataGivesTheSamePage) {
    // Longer than the input buffer, with values lying across its end.
    Job job = Job::onPage();
    // Comments draw nothing, so 1,200,000 bytes of them must leave the page as it is without them.
    for (int i = 0; i < 20; ++i) job.op(Op::Comment, Id::CommentData, ubyteArray(Bytes(60000, 9)));
    job.raw(kRectangle).end();
    const PrintedPage expected = print(Job::onPage().raw(kRectangle));
    // Two blank pages would be equal too, so the rectangle must have left a mark.
    ASSERT_GT(expected.paintedCount(), 0);

    EXPECT_EQ(run(job).pages, std::vector{expected});
    // One byte at a time puts a cut inside each value longer than a byte; the runs below take an
    // uneven split and the whole job at once.
    EXPECT_EQ(run(job, {.chunkSize = 1}).pages, std::vector{expected});
    EXPECT_EQ(run(job, {.chunkSize = 7, .firstChunkSize = 1000}).pages, std::vector{expected});
    EXPECT_EQ(run(job, {.firstChunkSize = SIZE_MAX}).pages, std::vector{expected});
}

TEST(JobInput, PeeksAndSkipsReachFromAStreamIntoTheJobAndPastItsEnd) {
    const auto next = [](auto hook, size_t count) {
        std::string text(count, '\0');
        hook(reinterpret_cast<uint8_t*>(text.data()), count);
        return text;
    };
    RunOptions options = {.chunkSize = 2};
    // This runs while the stream's EndPage is carried out, with "abc" left in the stream and
    // "defghijk" in the job. Peeking moves nothing, so 'a' is still next; skipping 4 leaves
    // "efghijk" and reading 5 leaves "jk". Past the end the input supplies 'B', which is 0x42, the
    // EndSession tag. The end is not yet flagged before those bytes are asked for.
    options.atEndPage = [&] {
        EXPECT_EQ(next(input.hooks.peekBytes, 8), "abcdefgh");
        EXPECT_EQ(input.hooks.peekByte(), 'a');
        input.hooks.skipBytes(4);
        EXPECT_EQ(next(input.hooks.readBytes, 5), "efghi");
        EXPECT_FALSE(input.endOfData);
        EXPECT_EQ(next(input.hooks.peekBytes, 4), "jkBB");
        EXPECT_EQ(next(input.hooks.readBytes, 4), "jkBB");
        EXPECT_TRUE(input.endOfData);
    };
    EXPECT_EQ(
        run(executing(kHeader + Job().endPage().bytes + bytesOf("abc")).raw(bytesOf("defghijk")), options).pages.size(),
        1u);
}

TEST(UserStream, RunsAcrossChunksAndHandsBackInTheMiddleOfAValue) {
    const PrintedPage expected = print(Job::onPage().raw(kRectangle));
    for (const size_t storedBytes : {1023, 1024, 1025, 2048}) {
        // Stored in two pieces, of which the first may fill a chunk exactly.
        const Bytes all = kHeader + Bytes(storedBytes - kHeader.size(), ' ') + kRectangle;
        const Bytes first(all.begin(), all.begin() + storedBytes), second(all.begin() + storedBytes, all.end() - 6);
        Job job = Job::onPage().op(Op::BeginStream, Id::StreamName, text("s"));
        for (const Bytes& piece : {first, second})
            job.op(Op::ReadStream, Id::StreamDataLength, uint32(piece.size())).data(piece);
        // The last six bytes of the rectangle were kept out of the stream. They follow ExecStream
        // in the job, so the interpreter must finish from the job what it began in the stream.
        job.op(Op::EndStream).op(Op::ExecStream, Id::StreamName, text("s")).raw({all.end() - 6, all.end()});
        EXPECT_EQ(print(job), expected) << storedBytes;
    }
}

TEST(UserStream, ANewDefinitionHidesTheOldOneUntilItIsRemoved) {
    Job job = withStream(kHeader + Job().rectangle(0, 0, 10, 10).bytes).noPen();
    defineStream(job, text("s"), kHeader + Job().rectangle(20, 0, 30, 10).bytes);
    // The newest definition runs first, in red, and removing the name takes away just that one.
    // The next execution therefore draws the old rectangle, in green. Pixels hold red in the
    // lowest byte, so red reads 0x0000FF.
    job.brush(255, 0, 0).op(Op::ExecStream, Id::StreamName, text("s")).op(Op::RemoveStream, Id::StreamName, text("s"));
    const PrintedPage page = print(job.brush(0, 255, 0).op(Op::ExecStream, Id::StreamName, text("s")));
    EXPECT_EQ(page.at(25, 5), 0x0000FFu);
    EXPECT_EQ(page.at(5, 5), 0x00FF00u);
}

TEST(UserStream, CountsItsOperatorsApart) {
    run(executing(kHeader + Job().op(Op::NewPath).op(Op::NewPath).bytes).raw({0x09}));
    // Three operators open the page, three define the stream and ExecStream is the seventh. The
    // two NewPath inside the stream must not show once the job goes on, and the saved count is
    // back at 0.
    EXPECT_EQ(errorRecord.opCount, 7u);
    EXPECT_EQ(errorRecord.savedOpCount, 0u);
    // A fault inside the stream is named by the stream's count, beside that of the job's ExecStream.
    const Bytes failing = Job().op(Op::NewPath).op(Op::CloseDataSource, Id::StreamName, text("x")).bytes;
    EXPECT_EQ(run(executing(kHeader + failing).raw(kRectangle)).fault, Fault{Error::IllegalAttribute});
    // NewPath is the stream's first operator and the refused CloseDataSource its second, while the
    // job stands at its seventh.
    EXPECT_EQ(errorRecord.opCount, 2u);
    EXPECT_EQ(errorRecord.savedOpCount, 7u);
}

TEST(UserStream, Faults) {
    using enum Error;
    constexpr Subsystem stream = Subsystem::userStream;
    const Job defining = Job::onPage().op(Op::BeginStream, Id::StreamName, text("s"));
    const auto reading = [&](int length) {
        // op changes the job it is called on, so each row starts from a copy of the shared
        // beginning.
        return Job(defining).op(Op::ReadStream, Id::StreamDataLength, uint32(length));
    };
    // Gives just the operator's bytes, to be put inside a stream or appended to a job.
    const auto naming = [](Op opcode, const Value& name) { return Job().op(opcode, Id::StreamName, name).bytes; };
    Job pairName = Job::onPage();
    // In little-endian order 0x6261 is stored as 0x61, 0x62, the bytes of "ab". The lookup must
    // still miss, because the element type is part of the name.
    defineStream(pairName, text("ab"), kHeader).raw(naming(Op::ExecStream, uint16Array({0x6261})));
    // Of the header rows, protocol 1.0 is refused as unsupported, while 1.1 with a stray space
    // gets as far as the line end. A header or data block that simply runs out ends the job
    // without a fault.
    expectFaults({
        {"no name", inSession().op(Op::BeginStream), {MissingAttribute}},
        {"an empty name", inSession().raw(naming(Op::BeginStream, text(""))), {IllegalArraySize}},
        {"no data", Job(defining).op(Op::EndStream), {IllegalOperatorSequence}},
        {"drawing meanwhile", reading(1).data({0}).op(Op::NewPath), {IllegalOperatorSequence}},
        {"no definition", inSession().op(Op::ReadStream), {IllegalOperatorSequence}},
        {"length 0", reading(0), {IllegalAttributeValue, stream}},
        {"no data tag", reading(1).raw({0xC0}), {MissingData, stream}},
        {"too little", reading(10).data(Bytes(8)), {MissingData, stream}},
        {"too much", reading(10).data(Bytes(12)), {ExtraData, stream}},
        {"cut off", reading(INT32_MAX).raw(tagged<uint32_t>(0xFA, {INT32_MAX})).raw(Bytes(5000)), {}},
        {"a closed source",
         defineStream(inSession().op(Op::CloseDataSource), text("s"), {0}),
         {DataSourceNotOpened, stream}},
        {"the same bytes in another type", pairName, {StreamUndefined, stream}},
        {"removing an unknown one",
         Job::onPage().raw(naming(Op::RemoveStream, text("s"))),
         {InternalError, stream},
         0xFD},
        {"nesting", executing(kHeader + naming(Op::ExecStream, text("s"))), {IllegalOperatorSequence}},
        {"removing itself", executing(kHeader + naming(Op::RemoveStream, text("s"))), {IllegalOperatorSequence}},
        {"the other byte order", executing(bytesOf("( HP-PCL XL;2;0\n")), {UnsupportedBinding}},
        {"another class", executing(bytesOf(") HP-PCL XM;2;0\n")), {UnsupportedClassName}},
        {"protocol 3", executing(bytesOf(") HP-PCL XL;3;0\n")), {UnsupportedProtocol}},
        {"protocol 1.0", executing(bytesOf(") HP-PCL XL;1;0\n")), {UnsupportedProtocol}},
        {"a bad line end", executing(bytesOf(") HP-PCL XL;1;1 \n")), {IllegalStreamHeader}},
        {"an endless comment", executing(bytesOf(") HP-PCL XL;2;0;...")), {}},
    });
}

TEST(OperatorLock, APageOrSessionMayEndInsideAnyGroup) {
    const Attrs raster = {{Id::ColorMapping, ubyte(0)},
                          {Id::ColorDepth, ubyte(2)},
                          {Id::SourceWidth, uint16(4)},
                          {Id::SourceHeight, uint16(2)},
                          {Id::DestinationSize, uint16Xy(8, 8)}};
    Attrs pattern = raster;
    pattern.insert(pattern.end(), {{Id::PatternDefineID, sint16(1)}, {Id::PatternPersistence, ubyte(1)}});
    const Attrs row = {{Id::StartLine, uint16(0)}, {Id::BlockHeight, uint16(1)}, {Id::CompressMode, ubyte(0)}};
    // Each pair splits a group in two: the first half opens it, the second holds the data and the
    // closing operator.
    const std::pair<Job, Job> groups[] = {
        {Job().op(Op::BeginImage, raster), Job().op(Op::ReadImage, row).data(Bytes(12)).op(Op::EndImage)},
        {Job().op(Op::BeginRastPattern, pattern),
         Job().op(Op::ReadRastPattern, row).data(Bytes(12)).op(Op::EndRastPattern)},
        {Job().op(Op::BeginScan), Job().op(Op::EndScan)},
        {Job().op(Op::BeginFontHeader, {{Id::FontName, text("f")}, {Id::FontFormat, ubyte(0)}}),
         Job().op(Op::ReadFontHeader, Id::FontHeaderLength, uint16(2)).data({0, 0}).op(Op::EndFontHeader)},
        {Job().op(Op::BeginStream, Id::StreamName, text("s")),
         Job().op(Op::ReadStream, Id::StreamDataLength, uint32(1)).data({0}).op(Op::EndStream)},
    };
    for (const auto& [opening, rest] : groups) {
        // The group is never closed, yet EndPage and EndSession must be accepted and the page
        // printed.
        const JobResult ended = run(Job::onPage().raw(opening.bytes).endPage().op(Op::EndSession));
        EXPECT_EQ(ended.fault, Fault{});
        EXPECT_EQ(ended.pages.size(), 1u);
        // Whether or not the group can go on, the sanitizers and the leak check must stay silent.
        EXPECT_GE(run(Job::onPage().raw(opening.bytes).endPage().beginPage(64, 300).raw(rest.bytes).end()).pages.size(),
                  1u);
    }
}

}  // namespace
}  // namespace vesk::test
