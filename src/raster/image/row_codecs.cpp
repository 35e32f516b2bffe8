#include "raster/image/row_codecs.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/bytes.h"

namespace vesk {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr size_t kPackBitsSkip = 128;
constexpr size_t kExtendedOffset = 31;

// Calls visit(bytes, length, repeats) for each run; a run that repeats has one byte.
template <class Visit>
void forEachPackBitsRun(Bytes in, Visit&& visit) {
    for (size_t at = 0; at + 1 < in.size();) {
        const size_t count = in[at++];
        if (count < kPackBitsSkip) {
            const size_t length = std::min(count + 1, in.size() - at);
            visit(&in[at], length, false);
            at += length;
        } else if (count > kPackBitsSkip) {
            visit(&in[at++], 257 - count, true);
        }
    }
}

// Takes one row's commands, with their byte count, off the front of the data.
std::optional<Bytes> takeDeltaCommands(Bytes& in) {
    if (in.size() < sizeof(uint16_t)) return {};
    const size_t count = loadLittle<uint16_t>(in.data());
    if (count > in.size() - sizeof(uint16_t)) return {};
    const Bytes commands = in.subspan(sizeof(uint16_t), count);
    in = in.subspan(sizeof(uint16_t) + count);
    return commands;
}

bool applyDeltaCommands(Bytes commands, std::span<uint8_t> row) {
    size_t position = 0;
    for (size_t at = 0; at < commands.size();) {
        const size_t count = size_t(commands[at] >> 5) + 1;
        const size_t offset = commands[at++] & kExtendedOffset;
        position += offset;
        for (bool more = offset == kExtendedOffset; more && at < commands.size(); more = commands[at++] == 255) {
            position += commands[at];
        }
        if (count > commands.size() - at) return false;
        for (size_t i = 0; i < count && position + i < row.size(); ++i) row[position + i] = commands[at + i];
        position += count;
        at += count;
    }
    return true;
}

}  // namespace

size_t img_PackBitsLength(Bytes in) {
    size_t total = 0;
    forEachPackBitsRun(in, [&](const uint8_t*, size_t length, bool) { total += length; });
    return total;
}

size_t img_DecodePackBits(Bytes in, size_t first, std::span<uint8_t> out) {
    size_t written = 0;
    forEachPackBitsRun(in, [&](const uint8_t* bytes, size_t length, bool repeats) {
        const size_t skipped = std::min(first, length);
        const size_t count = std::min(length - skipped, out.size() - written);
        first -= skipped;
        if (count == 0) return;
        if (repeats) {
            std::memset(&out[written], *bytes, count);
        } else {
            std::memcpy(&out[written], bytes + skipped, count);
        }
        written += count;
    });
    return written;
}

bool img_HoldsDeltaRows(Bytes in, int rows) {
    while (rows > 0 && takeDeltaCommands(in)) --rows;
    return rows == 0;
}

bool img_DecodeDeltaRow(Bytes in, int rows, std::span<uint8_t> seedRow, uint8_t* out) {
    for (int row = 0; row < rows; ++row) {
        const std::optional<Bytes> commands = takeDeltaCommands(in);
        if (!commands || !applyDeltaCommands(*commands, seedRow)) return false;
        out = std::copy(seedRow.begin(), seedRow.end(), out);
    }
    return true;
}

size_t img_ExpandRunPairs(Bytes in, std::span<uint8_t> out) {
    size_t written = 0;
    for (size_t at = 0; at + 1 < in.size() && written < out.size(); at += 2) {
        const size_t count = std::min(size_t(in[at]) + 1, out.size() - written);
        std::memset(&out[written], in[at + 1], count);
        written += count;
    }
    return written;
}

}  // namespace vesk
