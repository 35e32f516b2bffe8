/*
 * Packs a bitmap into byte records and unpacks a wanted part of it. ge_PackBitmap turns each row
 * into runs and hands them to RowPacker, which picks a repeat, a delta row or a literal row. The
 * first byte tells them apart: a zero low nibble under a nonzero high one is a repeat, a zero high
 * nibble is a literal row, and two nonzero nibbles begin a delta row. RowReader reverses this,
 * starting from row 0 even for a lower part, because repeats and delta rows build on the row
 * before.
 */
#include "vector/stroke/packed_bitmap.h"

#include "base/bit_rows.h"

namespace vesk {
namespace {

// Moves of -7 to 7 are stored as nibbles 1 to 15, so a delta byte has no zero nibble and can't be
// taken for another record.
constexpr int kMostMove = 7;
constexpr int kNoMove = 8;
constexpr uint8_t kLongRun = 0xFF;
constexpr uint32_t kLongestRepeat = 0xFFFF;

void putByte(RowPacker& packer, size_t byte) {
    if (packer.length < packer.out.size()) packer.out[packer.length] = uint8_t(byte);
    ++packer.length;
}

void putWord(RowPacker& packer, size_t word) {
    putByte(packer, word);
    putByte(packer, word >> 8);
}

// A count that does not fit into its nibble.
void putLongCount(RowPacker& packer, size_t count) {
    // A 0 byte announces a word, low byte first: a count of 300 becomes 00 2C 01.
    putByte(packer, count < 256 ? count : 0);
    if (count >= 256) putWord(packer, count);
}

void putRepeats(RowPacker& packer) {
    const uint32_t count = std::exchange(packer.repeats, 0);
    if (count > 0) putByte(packer, std::min(count, 15u) << 4);
    // A nibble of 15 means that the count follows, so 15 itself has to be written out too, as F0
    // 0F.
    if (count >= 15) putLongCount(packer, count);
}

void putLiteralRow(RowPacker& packer, RowRuns runs) {
    putByte(packer, runs.size() < 16 ? runs.size() : 0);
    if (runs.size() >= 16) putLongCount(packer, runs.size());
    for (const uint16_t run : runs) {
        putByte(packer, std::min<uint16_t>(run, kLongRun));
        // The byte 0xFF is the escape, so a run of exactly 255 also needs its word: FF FF 00.
        if (run >= kLongRun) putWord(packer, run);
    }
}

bool fitsDeltaRow(RowRuns runs, RowRuns previous) {
    if (runs.size() != previous.size()) return false;
    int move = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        // The running sum of the length differences is how far this run's end has moved, and that
        // is what has to fit a nibble.
        move += runs[i] - previous[i];
        if (std::abs(move) > kMostMove) return false;
    }
    return true;
}

// Expects runs that passed fitsDeltaRow. Previous runs 5, 3 end at 5 and 8; new runs 4, 5 end at 4
// and 9, so the moves are -1 and 1 and the byte is 0x79.
void putDeltaRow(RowPacker& packer, RowRuns runs) {
    int endMove = 0;
    for (size_t i = 0; i + 1 < runs.size(); i += 2) {
        const int startMove = endMove + runs[i] - packer.previous[i];
        endMove = startMove + runs[i + 1] - packer.previous[i + 1];
        putByte(packer, size_t((startMove + kNoMove) << 4 | (endMove + kNoMove)));
    }
}

// Reads records and keeps the current row as the positions at which its runs end.
struct RowReader {
    std::span<const uint8_t> data;
    Array<int> ends;
    bool failed = false;

    int byte() {
        // Once data runs out, failed stays set and further reads give 0, so callers have to test
        // it before using a result.
        failed = failed || data.empty();
        return failed ? 0 : std::exchange(data, data.subspan(1))[0];
    }

    int word() {
        const int low = byte();
        return low | byte() << 8;
    }

    int longCount() {
        const int count = byte();
        return count != 0 ? count : word();
    }

    void readLiteralRow(int count) {
        ends.truncate(0);
        for (int position = 0; count > 0 && !failed; --count) {
            const int run = byte();
            // The cap keeps the sum within int however many runs the data claims.
            position = std::min(position + (run == kLongRun ? word() : run), 0x20000);
            failed = failed || !ends.push(position);
        }
    }

    void readDeltaRow(int moves) {
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            // The first byte of a delta row doubles as its record byte, which next() has already
            // read.
            if (i > 0) moves = byte();
            ends[i] += (moves >> 4) - kNoMove;
            ends[i + 1] += (moves & 15) - kNoMove;
        }
    }

    // Returns the number of rows that the next record stands for.
    int next() {
        const int first = byte();
        const int high = first >> 4;
        const int low = first & 15;
        if (high != 0 && low == 0) return high < 15 ? high : longCount();
        if (high == 0) {
            readLiteralRow(low != 0 ? low : longCount());
        } else {
            readDeltaRow(first);
        }
        return 1;
    }

    // Sets the bits of columns from..to, with bit 0 of `row` for column `from`.
    void expand(uint32_t* row, int from, int to) const {
        for (size_t i = 0; i + 1 < ends.size(); i += 2) {
            const int first = std::max(ends[i], from);
            const int last = std::min(ends[i + 1] - 1, to);
            if (first <= last) setBitRun(row, first - from, last - from);
        }
    }
};

}  // namespace

void RowPacker::addRow(RowRuns runs) {
    // RowReader starts without ends, which draws nothing, so a blank first row can count as a
    // repeat.
    const bool isRepeat = previous.empty() ? runs.size() == 1 : std::ranges::equal(runs, previous);
    // Pending repeats must be written before a different row, and before the count outgrows its
    // word.
    if (!isRepeat || repeats == kLongestRepeat) putRepeats(*this);
    if (isRepeat) {
        ++repeats;
    } else if (fitsDeltaRow(runs, previous)) {
        putDeltaRow(*this, runs);
    } else {
        putLiteralRow(*this, runs);
    }
    previous = runs;
}

size_t RowPacker::finish() {
    putRepeats(*this);
    return length;
}

size_t ge_RowRuns(std::span<const uint32_t> row, std::span<uint16_t> runs) {
    const int bits = int(row.size()) * 32;
    size_t count = 0;
    int position = 0;
    const auto add = [&](int end) {
        if (count < runs.size()) runs[count] = uint16_t(std::min(end - position, 0xFFFF));
        // Counting goes on past the room in `runs`, so that the final check can notice the
        // overflow.
        ++count;
        position = end;
    };
    forEachBitRun(row.data(), 0, bits - 1, [&](int first, int last) {
        add(first);
        add(last + 1);
    });
    if (count == 0) add(bits);
    return count <= runs.size() ? count : 0;
}

size_t ge_PackBitmap(int width, int height, const uint32_t* rows, std::span<uint8_t> out) {
    const auto words = size_t(wordsForBits(width));
    const size_t mostRuns = words * 32 + 1;
    const Block<uint16_t> twoRows = Block<uint16_t>::allocate(2 * mostRuns);
    if (!twoRows || words == 0) return 0;
    RowPacker packer{out};
    for (int y = 0; y < height; ++y) {
        // Rows take turns in the two halves, because the packer still compares against the runs of
        // the row before.
        const std::span<uint16_t> runs = twoRows.span().subspan(y % 2 * mostRuns, mostRuns);
        packer.addRow(runs.first(ge_RowRuns({rows + y * words, words}, runs)));
    }
    return packer.finish();
}

PixelBox ge_UnpackedWords(int width, const PixelBox& part) {
    // For a width of 100, columns 40 to 70 widen to 32 to 95, while columns 40 to 98 end at 99
    // rather than 127.
    return {part.left / 32 * 32, part.top, std::min(part.right / 32 * 32 + 31, width - 1), part.bottom};
}

bool ge_UnpackBitmapRows(int width, std::span<const uint8_t> packed, std::span<uint32_t> out, const PixelBox& part) {
    const PixelBox words = ge_UnpackedWords(width, part);
    const auto wordsPerRow = size_t(wordsForBits(words.right - words.left + 1));
    if (out.size() < wordsPerRow * size_t(part.bottom - part.top + 1)) return false;
    RowReader reader{packed};
    for (int row = 0; row <= part.bottom;) {
        const int end = row + reader.next();
        if (reader.failed) return false;
        // One record may span many rows, of which only those within `part` are drawn.
        for (int y = std::max(row, part.top); y < std::min(end, part.bottom + 1); ++y)
            reader.expand(&out[(y - part.top) * wordsPerRow], words.left, words.right);
        row = end;
    }
    return true;
}

Block<uint32_t> ge_UnpackBitmap(const PenStamp& stamp, const PixelBox& part) {
    const PixelBox words = ge_UnpackedWords(stamp.width, part);
    // The words must start as 0, since expand only writes the runs of 1 bits.
    auto rows =
        Block<uint32_t>::zeroed(mem_Product(wordsForBits(words.right - words.left + 1), part.bottom - part.top + 1));
    if (!rows || !ge_UnpackBitmapRows(stamp.width, stamp.packed.span(), rows.span(), part)) return {};
    return rows;
}

}  // namespace vesk
