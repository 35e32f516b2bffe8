// Mutates a job by its statements and values. The first fault ends a job, so blind changes seldom get far.
#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <span>

#include "base/bytes.h"
#include "faults/mixed_jobs.h"
#include "job_input.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t room);

namespace vesk::test {
namespace {

// Indexed by the low three bits of a tag. The last two codes have no element type; their size of 0
// makes takeToken list no numbers for them.
constexpr size_t kElementSizes[] = {1, 2, 4, 2, 4, 4, 0, 0};
constexpr int kReal32 = 5;

struct Number {
    // Counted from the start of the statement, not of the token, so it still holds when the
    // statement is copied elsewhere.
    size_t at;
    int type;  // the low bits of its tag
};

// Attributes, their operator and its data.
struct Statement {
    Bytes bytes;
    std::vector<Number> numbers;
};

using Statements = std::vector<Statement>;

// Both entry points seed it anew, so the choices made here follow from the seed they are given.
std::minstd_rand generator;

// `limit` must not be 0, so a list that may be empty has to be tested first.
size_t below(size_t limit) { return generator() % limit; }

template <class Range>
auto& anyOf(Range& range) {
    return range[below(std::size(range))];
}

// Moves one token from the front of `rest` into the statement, and returns its first byte.
uint8_t takeToken(std::span<const uint8_t>& rest, Statement& statement) {
    // The zeros behind a token that the input cuts short let it be decoded without reading past
    // the end.
    uint8_t head[5] = {};
    std::copy_n(rest.begin(), std::min(rest.size(), sizeof head), head);
    const uint8_t tag = head[0];
    size_t first = 1, count = 0;
    int type = tag & 7;
    if (tag == 0xF8) {
        first = 2;
    } else if (tag == 0xFA || tag == 0xFB) {
        first = tag == 0xFA ? 5 : 2;
        count = tag == 0xFA ? loadLittle<uint32_t>(head + 1) : head[1];
        type = 0;
    } else if ((tag & 0xF8) == 0xC8) {
        // An array's count is a number with its own tag, one byte after 0xC0 and otherwise two:
        // the elements of C8 C0 05 start at offset 3, those of C8 C1 05 00 at offset 4.
        first = head[1] == 0xC0 ? 3 : 4;
        count = head[1] == 0xC0 ? head[2] : loadLittle<uint16_t>(head + 2);
    } else if (tag >= 0xC0 && tag < 0xE8) {
        // Bits 4 and 5 give 1, 2 or 4 elements. For 0xD3 they hold 1, so two 16-bit values follow
        // and the token takes 5 bytes.
        count = 1 << (tag >> 4 & 3);
    }
    const size_t size = kElementSizes[type];
    // At least 1 while `rest` has bytes, so split advances even when a count runs past the end.
    const size_t length = std::min(first + count * size, rest.size());
    // Numbers beyond a token's first 24 bytes are left out, or a long data block would crowd out
    // the attributes when changeNumber picks one.
    for (size_t at = first; size > 0 && at + size <= std::min<size_t>(length, 24); at += size) {
        // Has to come before the insertion below, while bytes.size() is still the offset at which
        // this token will start.
        statement.numbers.push_back({statement.bytes.size() + at, type});
    }
    statement.bytes.insert(statement.bytes.end(), rest.begin(), rest.begin() + length);
    rest = rest.subspan(length);
    return tag;
}

// A tag below 0xC0 is an operator and ends the statement, but data right behind it stays with it.
// Joined in order, the statements give back the input.
Statements split(std::span<const uint8_t> rest) {
    Statements statements;
    while (!rest.empty()) {
        Statement& statement = statements.emplace_back();
        while (!rest.empty() && takeToken(rest, statement) >= 0xC0) continue;
        if (!rest.empty() && (rest[0] == 0xFA || rest[0] == 0xFB)) takeToken(rest, statement);
    }
    return statements;
}

int32_t wildInteger(int32_t old) {
    static constexpr int32_t edges[] = {0, 1, 2, 3, -1, 90, 180, 270, 255, 256, 257, 16383, 32767, 32768, -32767};
    switch (below(4)) {
        case 0: return anyOf(edges);
        // Moves the value by at most 8 either way, unsigned so that it wraps instead of
        // overflowing.
        case 1: return int32_t(uint32_t(old) + uint32_t(below(17)) - 8);
        case 2: return int32_t(below(400)) - 40;
        // The shift by 0 to 30 bits varies the magnitude, so small values turn up as well as huge
        // ones.
        default: return int32_t(generator() >> below(31));
    }
}

float wildReal(float old) {
    static constexpr float edges[] = {0, 1, -1, 0.5f, 1e-40f, 1e-5f, 32767, 65535, -3e38f, INFINITY, -INFINITY, NAN};
    // Two times in three, the old value or one from 0 to 1.96, scaled by a power of two from 2^-10
    // to 2^10.
    return below(3) == 0 ? anyOf(edges) : std::ldexp(below(2) ? old : float(below(99)) / 50, int(below(21)) - 10);
}

void changeNumber(Statement& statement) {
    if (statement.numbers.empty()) return;
    const auto [at, type] = anyOf(statement.numbers);
    // Short elements fill just the low bytes. A sint16 of -1 is read as 65535; one more makes
    // 65536, whose low two bytes are the right 0.
    int32_t value = 0;
    std::memcpy(&value, &statement.bytes[at], kElementSizes[type]);
    value = type == kReal32 ? std::bit_cast<int32_t>(wildReal(std::bit_cast<float>(value))) : wildInteger(value);
    std::memcpy(&statement.bytes[at], &value, kElementSizes[type]);
}

void insertSome(Statements& into, const Statements& from) {
    if (from.empty()) return;
    const size_t first = below(from.size());
    const size_t count = 1 + below(std::min<size_t>(from.size() - first, below(2) ? 1 : 12));
    // A copy, because `from` and `into` may be the same list, and inserting would invalidate
    // iterators into it.
    Statements some(from.begin() + first, from.begin() + first + count);
    if (below(2)) changeNumber(anyOf(some));
    into.insert(into.begin() + below(into.size() + 1), some.begin(), some.end());
}

void mutate(Statements& statements) {
    // An empty job can only be added to. Otherwise three choices in ten insert from the mixed
    // jobs, one repeats statements of its own, four change a number and two remove statements.
    const size_t choice = statements.empty() ? 0 : below(10);
    if (choice < 3) return insertSome(statements, split(anyOf(mixedJobs()).job.bytes));
    if (choice < 4) return insertSome(statements, statements);
    if (choice < 8) return changeNumber(anyOf(statements));
    const auto first = statements.begin() + below(statements.size());
    statements.erase(first, first + 1 + below(std::min<size_t>(statements.end() - first, below(2) ? 1 : 12)));
}

// An input shorter than the settings, as the second one of a crossover may be, gives an empty
// list.
Statements statementsOf(const uint8_t* input, size_t size) {
    return split(std::span(input, size).subspan(std::min(size, sizeof(JobSettings))));
}

// Leaves the settings alone. The first statement that does not fit ends the job, so none is cut to
// fit `room`.
size_t store(const Statements& statements, uint8_t* input, size_t room) {
    size_t size = sizeof(JobSettings);
    for (const Statement& statement : statements) {
        if (size + statement.bytes.size() > room) break;
        size = size_t(std::ranges::copy(statement.bytes, input + size).out - input);
    }
    return size;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* input, size_t size, size_t room, unsigned seed) {
    generator.seed(seed);
    if (size < sizeof(JobSettings) || below(8) == 0) return LLVMFuzzerMutate(input, size, room);
    if (below(16) == 0) {
        // The settings have no room to grow, and the length returned is ignored, because the
        // statements behind them must keep their place.
        LLVMFuzzerMutate(input, sizeof(JobSettings), sizeof(JobSettings));
        if (below(2)) storeLittle(input + offsetof(JobSettings, failingAllocation), uint16_t(below(2) * below(200)));
        return size;
    }
    Statements statements = statementsOf(input, size);
    mutate(statements);
    return store(statements, input, room);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* first, size_t firstSize, const uint8_t* second,
                                            size_t secondSize, uint8_t* out, size_t room, unsigned seed) {
    generator.seed(seed);
    if (std::min(firstSize, room) < sizeof(JobSettings)) return 0;
    Statements statements = statementsOf(first, firstSize);
    insertSome(statements, statementsOf(second, secondSize));
    std::copy_n(first, sizeof(JobSettings), out);
    return store(statements, out, room);
}

}  // namespace vesk::test
