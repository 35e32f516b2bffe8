// A row is a count of words and then that many words of commands:
//
//   repeat    00 offset:6 count-1:8                       [offset] value
//   pattern   01 shifted:1 offset:6 copies-2:3 count-2:4  [offset] [copies] literals
//   literal   1 offset:6 count-1:9                        [offset] literals
//
// A field of all ones puts the offset or the number of copied words into a word of its own.
#include "raster/seed_rows.h"

#include <algorithm>
#include <utility>

#include "base/bytes.h"

namespace vesk {
namespace {

constexpr size_t kWordBytes = 2;
constexpr size_t kLiteralBit = 0x8000;
constexpr size_t kPatternBit = 0x4000;
constexpr size_t kShiftedBit = 0x2000;
constexpr size_t kLongOffset = 63;
constexpr size_t kLongCopy = 7;
constexpr size_t kLongestRepeat = 256;
constexpr size_t kLongestLiteral = 512;
constexpr size_t kShortestPattern = 2;
constexpr size_t kLongestPattern = 17;
constexpr size_t kShortestCopy = 2;
constexpr size_t kWorthACommand = 3;  // words repeated or copied

// Every command skips `offset` words, writes its literals and goes on with `copies` words of what it has just written.
// A repeat is thus one literal with copies.
struct Command {
    size_t offset = 0;
    size_t literals = 0;
    size_t copies = 0;
    bool shifted = false;  // the copy starts at the second byte of the literals

    size_t words() const { return literals + copies; }
    size_t period() const { return literals * kWordBytes - shifted; }  // in bytes
};

// Past its end it yields nothing, or zeros, and remembers the failure.
struct WordReader {
    std::span<const uint8_t> rest;
    bool failed = false;

    std::span<const uint8_t> take(size_t words) {
        failed |= words > rest.size() / kWordBytes;
        const std::span<const uint8_t> taken = rest.first(failed ? 0 : words * kWordBytes);
        rest = rest.subspan(taken.size());
        return taken;
    }
    size_t word() {
        const std::span<const uint8_t> bytes = take(1);
        return failed ? 0 : loadLittle<uint16_t>(bytes.data());
    }
};

Command readCommand(WordReader& reader) {
    const size_t word = reader.word();
    const auto offsetAt = [&](int shift) {
        const size_t field = word >> shift & kLongOffset;
        return field == kLongOffset ? reader.word() : field;
    };
    if (word & kLiteralBit) return {offsetAt(9), word % kLongestLiteral + 1};
    if (!(word & kPatternBit)) return {offsetAt(8), 1, word % kLongestRepeat};

    const size_t offset = offsetAt(7);
    const size_t field = word >> 4 & kLongCopy;
    const size_t copies = field == kLongCopy ? reader.word() : field + kShortestCopy;
    return {offset, (word & 15) + kShortestPattern, copies, (word & kShiftedBit) != 0};
}

bool decodeRow(WordReader& data, std::span<uint8_t> row) {
    WordReader reader = {data.take(data.word())};
    while (!reader.rest.empty()) {
        const Command command = readCommand(reader);
        const std::span<const uint8_t> literals = reader.take(command.literals);
        if (reader.failed || command.offset + command.words() > row.size() / kWordBytes) return false;

        row = row.subspan(command.offset * kWordBytes);
        std::ranges::copy(literals, row.begin());
        const size_t end = command.words() * kWordBytes;
        for (size_t at = literals.size(); at < end; ++at) row[at] = row[at - command.period()];
        row = row.subspan(end);
    }
    return !data.failed;
}

// Zeros follow its bytes: they complete an odd last word, and they are the row before the first.
struct SourceRow {
    std::span<const uint8_t> bytes;

    uint16_t wordAtByte(size_t at) const { return uint16_t(byte(at) | byte(at + 1) << 8); }
    uint16_t word(size_t index) const { return wordAtByte(index * kWordBytes); }
    uint8_t byte(size_t at) const { return at < bytes.size() ? bytes[at] : 0; }
};

// Goes on counting past the end of its output.
struct WordWriter {
    std::span<uint8_t> out;
    size_t length = 0;

    void putAt(size_t at, size_t word) const {
        if (at + kWordBytes <= out.size()) storeLittle(&out[at], uint16_t(word));
    }
    void put(size_t word) { putAt(std::exchange(length, length + kWordBytes), word); }
};

size_t commandWord(const Command& command) {
    const size_t offset = std::min(command.offset, kLongOffset);
    if (command.copies == 0) return kLiteralBit | offset << 9 | (command.literals - 1);
    if (command.literals == 1) return offset << 8 | command.copies;
    const size_t copies = std::min(command.copies - kShortestCopy, kLongCopy);
    return kPatternBit | (command.shifted ? kShiftedBit : 0) | offset << 7 | copies << 4 |
           (command.literals - kShortestPattern);
}

void writeCommand(WordWriter& writer, const Command& command, const SourceRow& row, size_t first) {
    writer.put(commandWord(command));
    if (command.offset >= kLongOffset) writer.put(command.offset);
    if (command.literals > 1 && command.copies >= kShortestCopy + kLongCopy) writer.put(command.copies);
    for (size_t index = 0; index < command.literals; ++index) writer.put(row.word(first + index));
}

// Gives the command as many copies as match the row's words up to `end`.
Command withCopies(Command command, const SourceRow& row, size_t first, size_t end) {
    for (size_t at = first + command.literals; at < end; ++at, ++command.copies) {
        if (row.word(at) != row.wordAtByte(at * kWordBytes - command.period())) break;
    }
    return command;
}

// The repeat, or else the longest pattern, that starts at `first`; a command of no words when neither is worth it.
Command findRepetition(const SourceRow& row, size_t first, size_t end) {
    const Command repeat = withCopies({.literals = 1}, row, first, std::min(end, first + kLongestRepeat));
    if (repeat.words() >= kWorthACommand) return repeat;
    Command best;
    for (size_t literals = kShortestPattern; literals <= kLongestPattern; ++literals) {
        for (const bool shifted : {false, true}) {
            const Command pattern = withCopies({.literals = literals, .shifted = shifted}, row, first, end);
            if (pattern.copies >= kWorthACommand && pattern.copies > best.copies) best = pattern;
        }
    }
    return best;
}

Command chooseCommand(const SourceRow& row, size_t first, size_t end) {
    if (const Command repetition = findRepetition(row, first, end); repetition.words() > 0) return repetition;
    size_t next = first + 1;
    while (next < std::min(end, first + kLongestLiteral) && findRepetition(row, next, end).words() == 0) ++next;
    return {.literals = next - first};
}

void encodeRow(WordWriter& writer, const SourceRow& row, const SourceRow& previous) {
    const size_t words = (row.bytes.size() + 1) / kWordBytes;
    size_t cursor = 0;
    for (size_t first = 0; first < words; ++first) {
        size_t end = first;
        while (end < words && row.word(end) != previous.word(end)) ++end;
        for (; first < end; first = cursor) {
            Command command = chooseCommand(row, first, end);
            command.offset = first - cursor;
            writeCommand(writer, command, row, first);
            cursor = first + command.words();
        }
    }
}

}  // namespace

size_t band_DecodeSeedRows(std::span<const uint8_t> data, std::span<uint32_t> out, size_t rowBytes, size_t rows,
                           std::span<uint32_t> seed, size_t outStride) {
    seed = seed.first(std::min(seed.size(), (rowBytes + 3) / 4));
    std::ranges::fill(seed, 0);
    const std::span seedBytes(reinterpret_cast<uint8_t*>(seed.data()), seed.size_bytes());
    WordReader reader = {data};
    for (size_t row = 0; row < rows; ++row) {
        if (out.size() < seed.size() || !decodeRow(reader, seedBytes)) return row;
        std::ranges::copy(seed, out.begin());
        out = out.subspan(std::min(outStride, out.size()));
    }
    return rows;
}

size_t band_EncodeSeedRows(std::span<const uint8_t> rows, size_t rowBytes, std::span<uint8_t> out,
                           std::span<size_t> rowLengths) {
    if (rowBytes == 0 || rowBytes > UINT16_MAX * kWordBytes) return 0;
    WordWriter writer = {out};
    SourceRow previous;
    for (size_t index = 0; index < rows.size() / rowBytes; ++index) {
        const SourceRow row = {rows.subspan(index * rowBytes, rowBytes)};
        const size_t start = writer.length;
        writer.put(0);
        encodeRow(writer, row, std::exchange(previous, row));

        const size_t commandWords = (writer.length - start) / kWordBytes - 1;
        if (writer.length > out.size() || commandWords > UINT16_MAX) return 0;
        writer.putAt(start, commandWords);
        if (index < rowLengths.size()) rowLengths[index] = writer.length - start;
    }
    return writer.length;
}

}  // namespace vesk
