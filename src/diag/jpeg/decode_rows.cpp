// A JPEG scan into rows of pixels, one tile of a few MCUs at a time, so that the work stays in the cache.
#include <algorithm>
#include <cstring>

#include "base/bytes.h"
#include "diag/jpeg/dct.h"
#include "diag/jpeg/decoder.h"

namespace vesk {
namespace {

constexpr int kTileWidth = 96;  // a multiple of every MCU width
constexpr int kLongestValue = 15;

using TileRow = std::array<uint8_t, kTileWidth>;
using TilePlane = std::array<uint8_t, kTileWidth * kLargestFactor * kDctSide>;
using PixelRow = std::array<uint8_t, 3 * kTileWidth + 1>;  // the last pixel is stored as a word too

struct ComponentScan {
    const HuffmanDecodeTable* dcTable;
    const HuffmanDecodeTable* acTable;
    const QuantTable* quantTable;
    int across, down;              // blocks in an MCU
    int repeatAcross, repeatDown;  // pixels that a sample covers
    uint32_t lastDc;               // wraps in a hostile stream
    TilePlane samples;
};

struct Scan {
    ScanBits bits;
    McuGeometry mcu;
    int restartInterval;
    int restartsToGo;
    int componentCount;
    std::array<ComponentScan, kJpegComponents> slots;
    SparseBlock block;

    std::span<ComponentScan> components() { return std::span(slots).first(componentCount); }
};

void startScan(Scan& scan, const JpegDecoder& decoder) {
    scan.bits = {decoder.input.data(), decoder.input.data() + decoder.input.size()};
    scan.mcu = jpeg_McuGeometry(decoder.frame);
    scan.restartInterval = scan.restartsToGo = decoder.restartInterval;
    for (const JpegComponent& component : decoder.frame.components()) {
        scan.slots[scan.componentCount++] = {.dcTable = &decoder.dcTables[component.dcTable],
                                             .acTable = &decoder.acTables[component.acTable],
                                             .quantTable = &*decoder.quantTables[component.quantTable],
                                             .across = component.across,
                                             .down = component.down,
                                             .repeatAcross = scan.mcu.across / component.across,
                                             .repeatDown = scan.mcu.down / component.down};
    }
}

// Reads and dequantises the coefficients of one block into a block of zeros.
bool decodeBlock(ScanBits& scanBits, ComponentScan& component, SparseBlock& block) {
    ScanBits bits = scanBits;  // a copy that can live in registers
    const QuantTable& quant = *component.quantTable;
    const HuffmanDecodeTable& acTable = *component.acTable;

    const int category = jpeg_HuffDecode(bits, *component.dcTable);
    if (category == kNoSymbol || category > kLongestValue) return false;
    component.lastDc += uint32_t(jpeg_ReadValue(bits, category));
    block.coefficients[0] = int32_t(component.lastDc * quant[0]);

    uint64_t acPlaces = 0;
    for (int k = 1; k < kDctSize; ++k) {
        const int symbol = jpeg_HuffDecode(bits, acTable);
        if (symbol == kNoSymbol) return false;
        const int size = symbol & 15;
        k += symbol >> 4;
        if (size == 0) {
            if (symbol == kSixteenZeros) continue;
            break;
        }
        if (k >= kDctSize) return false;
        const int place = kZigzag[k];
        block.coefficients[place] = jpeg_ReadValue(bits, size) * quant[k];  // 15 bits by 16
        acPlaces |= uint64_t{1} << place;
    }
    block.acPlaces = acPlaces;
    scanBits = bits;
    return !bits.overrun();
}

bool restartIfDue(Scan& scan) {
    if (scan.restartInterval == 0 || scan.restartsToGo-- > 0) return true;
    scan.restartsToGo = scan.restartInterval - 1;
    for (ComponentScan& component : scan.components()) component.lastDc = 0;
    return jpeg_SkipToRestart(scan.bits);
}

// Decodes the next MCU into the samples of the tile's MCU number `index`.
bool jpeg_DecodeMcu(Scan& scan, int index) {
    if (!restartIfDue(scan)) return false;
    for (ComponentScan& component : scan.components()) {
        for (int y = 0; y < component.down; ++y) {
            uint8_t* samples = &component.samples[(y * kTileWidth + index * component.across) * kDctSide];
            for (int x = 0; x < component.across; ++x) {
                if (!decodeBlock(scan.bits, component, scan.block)) return false;
                jpeg_InverseDct(scan.block, samples + x * kDctSide, kTileWidth);
            }
        }
    }
    return true;
}

template <int kTimes>
TileRow repeatSamples(const uint8_t* __restrict samples) {
    TileRow row;
    for (int x = 0; x < kTileWidth / kTimes; ++x) {
        for (int copy = 0; copy < kTimes; ++copy) row[x * kTimes + copy] = samples[x];
    }
    return row;
}

// The component's sample for each pixel in row y of the tile.
TileRow jpeg_Upsample(const ComponentScan& component, int y) {
    const uint8_t* samples = &component.samples[y / component.repeatDown * kTileWidth];
    switch (component.repeatAcross) {
        case 1: return repeatSamples<1>(samples);
        case 2: return repeatSamples<2>(samples);
        case 3: return repeatSamples<3>(samples);
        default: return repeatSamples<4>(samples);
    }
}

uint32_t toByte(int level) { return uint8_t(std::clamp<int16_t>(int16_t(level), 0, UINT8_MAX)); }

// Every term fits 16 bits, which doubles what the vector unit does at once. That is why green's 183 / 256 of Cr is
// written as 1 - 73 / 256.
PixelRow toRgb(const TileRow& luma, const TileRow& blueChroma, const TileRow& redChroma) {
    std::array<uint32_t, kTileWidth> colours;
    for (int x = 0; x < kTileWidth; ++x) {
        const auto cb = int16_t(blueChroma[x] - kSampleCentre);
        const auto cr = int16_t(redChroma[x] - kSampleCentre);
        const uint32_t red = toByte(luma[x] + (int16_t(cr * 179) >> 7));
        const uint32_t green = toByte(luma[x] - cr - (int16_t(cb * 88 - cr * 73) >> 8));
        const uint32_t blue = toByte(luma[x] + (int16_t(cb * 227) >> 7));
        colours[x] = red | green << 8 | blue << 16;
    }
    PixelRow pixels;
#pragma GCC unroll 8
    for (int x = 0; x < kTileWidth; ++x) storeLittle(&pixels[3 * x], colours[x]);
    return pixels;
}

// Fills `out` from the start of the tile's row y.
void writeTileRow(const Scan& scan, int y, std::span<uint8_t> out) {
    const auto row = [&](int component) { return jpeg_Upsample(scan.slots[component], y); };
    if (scan.componentCount == 1) {
        std::memcpy(out.data(), &scan.slots[0].samples[y * kTileWidth], out.size());
    } else {
        std::memcpy(out.data(), toRgb(row(0), row(1), row(2)).data(), out.size());
    }
}

// The tile's place in the image, and as much of its size as lies inside.
struct TileArea {
    int left, top, width, height;
};

bool decodeTile(Scan& scan, const TileArea& tile) {
    for (int index = 0; index * scan.mcu.width() < tile.width; ++index) {
        if (!jpeg_DecodeMcu(scan, index)) return false;
    }
    return true;
}

void writeTile(const Scan& scan, const TileArea& tile, std::span<uint8_t> rows, size_t stride) {
    const size_t rowBytes = size_t(tile.width) * scan.componentCount;
    size_t offset = tile.top * stride + size_t(tile.left) * scan.componentCount;
    for (int y = 0; y < tile.height && offset < rows.size(); ++y, offset += stride) {
        writeTileRow(scan, y, rows.subspan(offset, std::min(rowBytes, rows.size() - offset)));
    }
}

}  // namespace

JpegResult jpeg_DecodeRows(JpegDecoder& decoder, std::span<uint8_t> rows, size_t stride) {
    const JpegFrame& frame = decoder.frame;
    Scan scan{};
    startScan(scan, decoder);
    for (int top = 0; top < frame.height; top += scan.mcu.height()) {
        const int height = std::min(scan.mcu.height(), frame.height - top);
        for (int left = 0; left < frame.width; left += kTileWidth) {
            const TileArea tile = {left, top, std::min(kTileWidth, frame.width - left), height};
            if (!decodeTile(scan, tile)) return JpegResult::corrupt;
            writeTile(scan, tile, rows, stride);
        }
    }
    if (!jpeg_AtEndOfImage(scan.bits)) return JpegResult::corrupt;
    decoder.input = {scan.bits.next + 2, scan.bits.end};
    return JpegResult::ok;
}

}  // namespace vesk
