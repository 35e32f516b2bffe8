// What the JPEG encoder and decoder share: markers, the zigzag order and the geometry of a frame (ITU-T T.81).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace vesk {

enum class JpegMarker : uint8_t {
    sof0 = 0xC0,
    sof1 = 0xC1,
    dht = 0xC4,
    rst0 = 0xD0,
    rst7 = 0xD7,
    soi = 0xD8,
    eoi = 0xD9,
    sos = 0xDA,
    dqt = 0xDB,
    dri = 0xDD,
    app0 = 0xE0,
};

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr std::array<uint8_t, 5> kJfifName = {'J', 'F', 'I', 'F', 0};
constexpr uint8_t kJpegSampleBits = 8;
constexpr int kSampleCentre = 128;
constexpr int kDctSide = 8;
constexpr int kDctSize = kDctSide * kDctSide;
constexpr int kJpegComponents = 3;
constexpr int kJpegTables = 4;  // of each kind
constexpr int kLargestFactor = 4;
constexpr int kLongestCode = 16;
constexpr uint8_t kEndOfBlock = 0x00;
constexpr uint8_t kSixteenZeros = 0xF0;

// A prefix before 0 is a byte of data, and one before another prefix is a fill byte.
constexpr bool jpeg_IsMarker(uint8_t first, uint8_t second) {
    return first == kMarkerPrefix && second != 0 && second != kMarkerPrefix;
}

constexpr bool jpeg_StartsWith(std::span<const uint8_t> bytes, JpegMarker marker) {
    return bytes.size() >= 2 && bytes[0] == kMarkerPrefix && JpegMarker(bytes[1]) == marker;
}

// The place in a block, row by row, of each zigzag position.
inline constexpr auto kZigzag = [] {
    std::array<uint8_t, kDctSize> places{};
    size_t next = 0;
    for (int diagonal = 0; diagonal < 2 * kDctSide - 1; ++diagonal) {
        for (int step = 0; step <= diagonal; ++step) {
            const int y = diagonal % 2 ? step : diagonal - step;
            const int x = diagonal - y;
            if (x < kDctSide && y < kDctSide) places[next++] = uint8_t(y * kDctSide + x);
        }
    }
    return places;
}();

using QuantTable = std::array<uint16_t, kDctSize>;  // in zigzag order

// A Huffman table as a DHT segment holds it.
struct HuffmanSource {
    std::span<const uint8_t> counts;  // of the codes of 1 to 16 bits
    std::span<const uint8_t> symbols;
};

// Calls visit(index of the symbol, code, length) for the canonical codes in rising order. Stops with false when the
// counts ask for more codes than exist.
template <class Visit>
constexpr bool jpeg_ForEachCode(std::span<const uint8_t> counts, Visit&& visit) {
    int index = 0;
    int code = 0;
    for (int length = 1; length <= kLongestCode; ++length, code *= 2) {
        const int end = code + counts[length - 1];
        if (end > 1 << length) return false;
        while (code < end) visit(index++, code++, length);
    }
    return true;
}

struct JpegComponent {
    uint8_t id = 0;
    int across = 1;  // the sampling factors: the component's blocks in an MCU
    int down = 1;
    int quantTable = 0;
    int dcTable = 0;
    int acTable = 0;
};

struct JpegFrame {
    int width = 0;
    int height = 0;
    int componentCount = 0;  // 1 grey, 3 YCbCr
    std::array<JpegComponent, kJpegComponents> slots;

    std::span<JpegComponent> components() { return std::span(slots).first(componentCount); }
    std::span<const JpegComponent> components() const { return std::span(slots).first(componentCount); }
};

struct McuGeometry {
    int across = 1;  // the largest sampling factors
    int down = 1;
    int blocks = 0;
    int mcusPerRow = 0;
    int mcuRows = 0;

    int width() const { return across * kDctSide; }
    int height() const { return down * kDctSide; }
};

inline McuGeometry jpeg_McuGeometry(const JpegFrame& frame) {
    McuGeometry mcu;
    for (const JpegComponent& component : frame.components()) {
        mcu.across = std::max(mcu.across, component.across);
        mcu.down = std::max(mcu.down, component.down);
        mcu.blocks += component.across * component.down;
    }
    mcu.mcusPerRow = (frame.width + mcu.width() - 1) / mcu.width();
    mcu.mcuRows = (frame.height + mcu.height() - 1) / mcu.height();
    return mcu;
}

}  // namespace vesk
