#include "diag/lzrw1.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/bytes.h"

namespace vesk {
namespace {

enum class Form : uint32_t { compressed, stored };  // as a word: the three reserved bytes are 0

constexpr size_t kHeaderBytes = sizeof(Form);
constexpr size_t kControlBytes = 2;
constexpr size_t kGroupItems = 16;
constexpr size_t kShortestCopy = 3;
constexpr size_t kLongestCopy = 16;
constexpr size_t kFarthestCopy = 4095;
constexpr size_t kHashes = 4096;

struct Compressor {
    std::span<const uint8_t> source;
    uint8_t* block;
    size_t read = 0;
    size_t written = kHeaderBytes + kControlBytes;
    size_t controlAt = kHeaderBytes;
    size_t groupItems = 0;
    uint16_t control = 0;
    std::array<const uint8_t*, kHashes> lastSeen{};

    size_t left() const { return source.size() - read; }
};

struct Copy {
    size_t offset = 0;
    size_t length = 0;
};

size_t hashOf(const uint8_t* bytes) { return (40543u * (bytes[0] << 8 ^ bytes[1] << 4 ^ bytes[2]) >> 4) % kHashes; }

Copy findCopy(Compressor& compressor) {
    if (compressor.left() < kLongestCopy) return {};
    const uint8_t* here = &compressor.source[compressor.read];
    const uint8_t* candidate = std::exchange(compressor.lastSeen[hashOf(here)], here);
    if (!candidate || size_t(here - candidate) > kFarthestCopy) return {};
    return {size_t(here - candidate), size_t(std::mismatch(here, here + kLongestCopy, candidate).first - here)};
}

void closeGroup(Compressor& compressor) {
    storeLittle(compressor.block + compressor.controlAt, std::exchange(compressor.control, uint16_t{0}));
    compressor.groupItems = 0;
    compressor.controlAt = compressor.written;
    compressor.written += kControlBytes;
}

void writeItem(Compressor& compressor) {
    if (const Copy copy = findCopy(compressor); copy.length >= kShortestCopy) {
        compressor.block[compressor.written++] = uint8_t((copy.offset >> 4 & 0xF0) | (copy.length - 1));
        compressor.block[compressor.written++] = uint8_t(copy.offset);
        compressor.control |= uint16_t(1u << compressor.groupItems);
        compressor.read += copy.length;
    } else {
        compressor.block[compressor.written++] = compressor.source[compressor.read++];
    }
    if (++compressor.groupItems == kGroupItems) closeGroup(compressor);
}

// Returns the length of the block; nothing as soon as it has outgrown the source.
std::optional<size_t> writeGroups(Compressor& compressor) {
    while (compressor.written <= compressor.source.size()) {
        if (compressor.left() == 0) {
            if (compressor.groupItems > 0) closeGroup(compressor);
            return compressor.controlAt;
        }
        const size_t items = compressor.left() >= kGroupItems * kLongestCopy ? kGroupItems : 1;
        for (size_t item = 0; item < items; ++item) writeItem(compressor);
    }
    return std::nullopt;
}

struct Expander {
    std::span<const uint8_t> input;
    std::span<uint8_t> output;
    size_t produced = 0;
};

bool expandLiteral(Expander& expander) {
    if (expander.produced == expander.output.size()) return false;
    expander.output[expander.produced++] = expander.input[0];
    expander.input = expander.input.subspan(1);
    return true;
}

bool expandCopy(Expander& expander) {
    auto& [input, output, produced] = expander;
    if (input.size() < 2) return false;
    const Copy copy = {size_t((input[0] & 0xF0) << 4 | input[1]), (input[0] & 0x0Fu) + 1};
    if (copy.offset == 0 || copy.offset > produced || copy.length > output.size() - produced) return false;
    // Byte by byte, so that a copy which overlaps itself repeats a pattern.
    for (const size_t end = produced + copy.length; produced < end; ++produced) {
        output[produced] = output[produced - copy.offset];
    }
    input = input.subspan(2);
    return true;
}

bool expandGroup(Expander& expander) {
    if (expander.input.size() < kControlBytes) return false;
    const auto control = loadLittle<uint16_t>(expander.input.data());
    expander.input = expander.input.subspan(kControlBytes);
    for (size_t item = 0; item < kGroupItems && !expander.input.empty(); ++item) {
        if (!(control >> item & 1 ? expandCopy(expander) : expandLiteral(expander))) return false;
    }
    return true;
}

}  // namespace

std::optional<size_t> lzrw1_Compress(std::span<const uint8_t> source, std::span<uint8_t> destination) {
    if (destination.size() < source.size() + kLzrw1Slack) return std::nullopt;
    Compressor compressor = {source, destination.data()};
    const std::optional<size_t> length = writeGroups(compressor);
    storeLittle(destination.data(), length ? Form::compressed : Form::stored);
    if (length) return length;
    std::ranges::copy(source, &destination[kHeaderBytes]);
    return kHeaderBytes + source.size();
}

std::optional<size_t> lzrw1_Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) {
    if (block.size() < kHeaderBytes) return std::nullopt;
    const std::span<const uint8_t> body = block.subspan(kHeaderBytes);
    if (Form(block[0]) == Form::stored) {
        if (body.size() > destination.size()) return std::nullopt;
        std::ranges::copy(body, destination.begin());
        return body.size();
    }
    Expander expander = {body, destination};
    while (!expander.input.empty()) {
        if (!expandGroup(expander)) return std::nullopt;
    }
    return expander.produced;
}

}  // namespace vesk
