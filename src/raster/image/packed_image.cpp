#include "raster/image/packed_image.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/bytes.h"

namespace vesk {
namespace {

using Bytes = std::span<const uint8_t>;

constexpr size_t kBlockBytes = 252;
constexpr size_t kLongestUnpacked = 14;
constexpr size_t kCountMask = 0x3F;
constexpr int kDeltaBias = 8;
// No command takes more than twice the bytes that it stands for.
constexpr size_t kMostBlockCommands = 2 * kBlockBytes;

enum RunKind : uint8_t { kLiteral = 0x00, kDelta = 0x40, kRepeat = 0x80 };

// Counts every byte, and stores those that fit.
struct Output {
    std::span<uint8_t> room;
    size_t length = 0;

    void put(size_t byte) {
        if (length < room.size()) room[length] = uint8_t(byte);
        ++length;
    }
};

constexpr bool hasPlanes(int bytesPerPixel) { return bytesPerPixel == 3 || bytesPerPixel == 4; }

// The step from byte k to the next one, as a nibble holds it.
size_t delta(Bytes block, size_t k) { return uint8_t(block[k + 1] - block[k] + kDeltaBias); }

bool hasSmallSteps(Bytes block, size_t from, size_t steps) {
    if (from + steps >= block.size()) return false;
    for (size_t k = from; k < from + steps; ++k) {
        if (delta(block, k) > 0xF) return false;
    }
    return true;
}

bool startsRepeat(Bytes block, size_t i) {
    return i + 2 < block.size() && block[i] == block[i + 1] && block[i] == block[i + 2];
}

bool startsDelta(Bytes block, size_t i) { return hasSmallSteps(block, i, 4); }

// Each of the three packs one run from `start` and returns the index behind it.

size_t packRepeat(Output& out, Bytes block, size_t start) {
    size_t end = start;
    while (end < block.size() && end - start < kCountMask && block[end] == block[start]) ++end;
    out.put(kRepeat | (end - start));
    out.put(block[start]);
    return end;
}

size_t packDeltas(Output& out, Bytes block, size_t start) {
    size_t end = start + 5;
    const auto count = [&] { return 1 + (end - start) / 2; };
    while (count() < kCountMask && hasSmallSteps(block, end - 1, 2) && !startsRepeat(block, end)) end += 2;
    out.put(kDelta | count());
    out.put(block[start]);
    for (size_t k = start; k + 1 < end; k += 2) out.put(delta(block, k) << 4 | delta(block, k + 1));
    return end;
}

size_t packLiteral(Output& out, Bytes block, size_t start) {
    size_t end = start + 1;
    while (end < block.size() && end - start < kCountMask && !startsRepeat(block, end) && !startsDelta(block, end)) {
        ++end;
    }
    out.put(kLiteral | (end - start));
    for (size_t k = start; k < end; ++k) out.put(block[k]);
    return end;
}

void packBlock(Output& out, Bytes block) {
    for (size_t i = 0; i < block.size();) {
        const auto pack = startsRepeat(block, i) ? packRepeat : startsDelta(block, i) ? packDeltas : packLiteral;
        i = pack(out, block, i);
    }
}

// Packs the blocks of `in` one after another. Each block is read whole before its commands are put out; then
// afterBlock(bytes of `in` read so far) is called.
template <class AfterBlock>
void packBlocks(Output& out, Bytes in, int bytesPerPixel, AfterBlock&& afterBlock) {
    std::array<uint8_t, kBlockBytes> planes;
    for (size_t at = 0; at < in.size(); at += kBlockBytes) {
        const Bytes block = in.subspan(at, std::min(kBlockBytes, in.size() - at));
        img_Planarise(planes.data(), block, hasPlanes(bytesPerPixel) ? bytesPerPixel : 1);
        packBlock(out, {planes.data(), block.size()});
        afterBlock(at + block.size());
    }
}

void storeHeader(std::span<uint8_t> out, size_t length, size_t rawLength, int bytesPerPixel) {
    storeLittle(out.data(), PackedImageData{int32_t(length), int32_t(rawLength), uint8_t(bytesPerPixel), {}});
}

// Puts packed bytes over the data that they were packed from. A byte whose place still holds data to be read waits in
// the staging ring, first in, first out, so the ring never holds more than the measure's lead.
class OverWriter {
public:
    OverWriter(std::span<uint8_t> data, size_t start, std::span<uint8_t> staging)
        : data_(data), staging_(staging), written_(start) {}

    // The data before readEnd has been read.
    void append(Bytes bytes, size_t readEnd) {
        drain(readEnd);
        for (const uint8_t byte : bytes) {
            if (waiting_ == 0 && written_ < readEnd) {
                data_[written_++] = byte;
            } else {
                staging_[(first_ + waiting_++) % staging_.size()] = byte;
            }
        }
    }

    void drain(size_t readEnd) {
        for (; waiting_ > 0 && written_ < readEnd; --waiting_) {
            data_[written_++] = staging_[first_];
            first_ = (first_ + 1) % staging_.size();
        }
    }

    size_t written() const { return written_; }

private:
    std::span<uint8_t> data_;
    std::span<uint8_t> staging_;
    size_t written_;
    size_t first_ = 0;
    size_t waiting_ = 0;
};

void unpackDeltas(Output& out, Bytes operands) {
    size_t value = operands[0];
    out.put(value);
    for (const uint8_t pair : operands.subspan(1)) {
        out.put(value += (pair >> 4) - kDeltaBias);
        out.put(value += (pair & 0xF) - kDeltaBias);
    }
}

// Carries out the first command and returns the rest.
Bytes unpackCommand(Output& out, Bytes commands) {
    const size_t count = commands[0] & kCountMask;
    const size_t kind = commands[0] & ~kCountMask;
    const Bytes rest = commands.subspan(1);
    if (rest.empty()) return rest;
    size_t operands = 0;
    if (kind == kLiteral) {
        operands = std::min(count, rest.size());
        for (const uint8_t byte : rest.first(operands)) out.put(byte);
    } else if (kind == kDelta) {
        operands = std::clamp<size_t>(count, 1, rest.size());
        unpackDeltas(out, rest.first(operands));
    } else if (kind == kRepeat) {
        operands = 1;
        for (size_t i = 0; i < count; ++i) out.put(rest[0]);
    }
    return rest.subspan(operands);
}

void interleaveBlocks(std::span<uint8_t> data, int bytesPerPixel) {
    std::array<uint8_t, kBlockBytes> planes;
    for (size_t at = 0; at < data.size(); at += kBlockBytes) {
        const size_t length = std::min(kBlockBytes, data.size() - at);
        std::memcpy(planes.data(), &data[at], length);
        img_Interleave(&data[at], {planes.data(), length}, bytesPerPixel);
    }
}

// Calls move(index among the pixels, index among the planes) for every byte.
template <class Move>
void forEachPlaneByte(size_t length, size_t planes, Move&& move) {
    const size_t pixels = length / planes;
    for (size_t plane = 0; plane < planes; ++plane) {
        for (size_t i = 0; i < pixels; ++i) move(i * planes + plane, plane * pixels + i);
    }
    for (size_t i = pixels * planes; i < length; ++i) move(i, i);
}

}  // namespace

size_t img_PackDelta(std::span<uint8_t> out, Bytes in, int bytesPerPixel) {
    if (in.size() <= kLongestUnpacked) return in.size();
    Output output{out, sizeof(PackedImageData)};
    packBlocks(output, in, bytesPerPixel, [](size_t) {});
    if (out.size() >= sizeof(PackedImageData)) storeHeader(out, output.length, in.size(), bytesPerPixel);
    return output.length;
}

PackedSize img_MeasurePacked(Bytes in, int bytesPerPixel) {
    if (in.size() <= kLongestUnpacked) return {in.size(), 0};
    Output output{{}, sizeof(PackedImageData)};
    size_t lead = 0;
    packBlocks(output, in, bytesPerPixel,
               [&](size_t readEnd) { lead = std::max(lead, output.length - std::min(output.length, readEnd)); });
    return {output.length, lead};
}

void img_PackInPlace(std::span<uint8_t> data, int bytesPerPixel, std::span<uint8_t> staging) {
    std::array<uint8_t, kMostBlockCommands> commands;
    Output blockOutput{commands};
    OverWriter writer(data, sizeof(PackedImageData), staging);
    packBlocks(blockOutput, data, bytesPerPixel, [&](size_t readEnd) {
        writer.append({commands.data(), blockOutput.length}, readEnd);
        blockOutput.length = 0;
    });
    writer.drain(data.size());
    storeHeader(data, writer.written(), data.size(), bytesPerPixel);
}

size_t img_UnpackDelta(std::span<uint8_t> out, Bytes packed) {
    if (packed.size() < sizeof(PackedImageData)) return 0;
    const auto header = loadLittle<PackedImageData>(packed.data());
    if (header.totalLength < int32_t(sizeof header) || header.rawLength < 0) return 0;
    Bytes commands = packed.first(std::min(packed.size(), size_t(header.totalLength))).subspan(sizeof header);
    Output output{out.first(std::min(out.size(), size_t(header.rawLength)))};
    while (!commands.empty()) commands = unpackCommand(output, commands);
    const size_t written = std::min(output.length, output.room.size());
    if (hasPlanes(header.bytesPerPixel)) interleaveBlocks(out.first(written), header.bytesPerPixel);
    return written;
}

void img_Planarise(uint8_t* out, Bytes in, int bytesPerPixel) {
    forEachPlaneByte(in.size(), size_t(bytesPerPixel), [&](size_t pixel, size_t plane) { out[plane] = in[pixel]; });
}

void img_Interleave(uint8_t* out, Bytes in, int bytesPerPixel) {
    forEachPlaneByte(in.size(), size_t(bytesPerPixel), [&](size_t pixel, size_t plane) { out[pixel] = in[plane]; });
}

}  // namespace vesk
