// Quantised blocks into Huffman codes, and those into the bytes of the output.
#include <bit>
#include <cstdlib>
#include <utility>

#include "diag/jpeg/encoder.h"

namespace vesk {
namespace {

struct HuffmanCode {
    uint16_t bits;
    uint8_t length;
};

using CodeTable = std::array<HuffmanCode, 256>;  // by symbol

// Runs at compile time. A symbol that the source lacks keeps length 0, for which jpeg_EmitBits
// would write nothing.
consteval CodeTable deriveCodes(const HuffmanSource& source) {
    CodeTable codes{};
    jpeg_ForEachCode(source.counts, [&](int index, int code, int length) {
        codes[source.symbols[index]] = {uint16_t(code), uint8_t(length)};
    });
    return codes;
}

constexpr CodeTable kDcCodes[] = {deriveCodes(jpeg_StandardDcTable(0)), deriveCodes(jpeg_StandardDcTable(1))};
constexpr CodeTable kAcCodes[] = {deriveCodes(jpeg_StandardAcTable(0)), deriveCodes(jpeg_StandardAcTable(1))};

void emitCode(JpegEncoder& encoder, HuffmanCode code) { jpeg_EmitBits(encoder, code.bits, code.length); }

// The symbol holds the number of zeros in its high four bits and the size of the value in its low
// four, so zerosBefore must be below 16. A negative value is sent as the low bits of value - 1,
// which makes its first bit 0. After two zeros, -3 has size 2, symbol 0x22 and the bits 00, while
// 3 would have the bits 11.
void emitValue(JpegEncoder& encoder, const CodeTable& codes, int zerosBefore, int32_t value) {
    const int size = int(std::bit_width(uint32_t(std::abs(value))));
    emitCode(encoder, codes[zerosBefore << 4 | size]);
    jpeg_EmitBits(encoder, uint32_t(value < 0 ? value - 1 : value), size);
}

void emitBlock(JpegEncoder& encoder, const CodedBlock& block) {
    const JpegComponent& component = encoder.frame.slots[block.component];
    const int32_t dc = block.values[0];
    // DC values are coded as the difference from the component's previous block, so blocks must
    // come in scan order: 50 and then 47 are sent as 50 and -3.
    emitValue(encoder, kDcCodes[component.dcTable], 0, dc - std::exchange(encoder.lastDc[block.component], dc));

    const CodeTable& acCodes = kAcCodes[component.acTable];
    int zeros = 0;
    for (const int32_t value : std::span(block.values).subspan(1)) {
        if (value == 0) {
            ++zeros;
            continue;
        }
        // Long runs are written only once a nonzero value follows: 35 zeros become two codes for
        // sixteen and a run of 3. Zeros at the end of the block need just the end code below.
        for (; zeros >= 16; zeros -= 16) emitCode(encoder, acCodes[kSixteenZeros]);
        emitValue(encoder, acCodes, std::exchange(zeros, 0), value);
    }
    // A block whose last coefficient is not zero gets no end code, as its 63 AC values are already
    // complete.
    if (zeros > 0) emitCode(encoder, acCodes[kEndOfBlock]);
}

// At most 7 bits are pending between calls, so seven ones always complete a byte that has been
// begun. With 3 bits pending, 5 ones fill the byte and the other 2 are dropped; with none pending,
// nothing is written.
void fillLastByte(JpegEncoder& encoder) {
    jpeg_EmitBits(encoder, 0x7F, 7);
    encoder.pendingCount = 0;
}

}  // namespace

void jpeg_EmitByte(JpegEncoder& encoder, int byte) {
    const auto lowest = uint8_t(byte);
    // Tested before the write, because afterwards a full buffer could be one that has just taken
    // this byte.
    if (jpeg_BufRest(*encoder.output).empty()) encoder.cutOff = true;
    jpeg_BufWrite(*encoder.output, &lowest, 1);
}

void jpeg_EmitMarker(JpegEncoder& encoder, JpegMarker marker) {
    jpeg_EmitByte(encoder, kMarkerPrefix);
    jpeg_EmitByte(encoder, int(marker));
}

void jpeg_EmitBits(JpegEncoder& encoder, uint32_t code, int size) {
    // The mask removes the sign bits of negative values. With at most 7 bits left over and 16 new
    // ones, the 23 that count fit in 32 bits; older ones, already written, shift out at the top.
    encoder.pendingBits = encoder.pendingBits << size | (code & ((1u << size) - 1));
    encoder.pendingCount += size;
    while (encoder.pendingCount >= 8) {
        encoder.pendingCount -= 8;
        const auto byte = uint8_t(encoder.pendingBits >> encoder.pendingCount);
        jpeg_EmitByte(encoder, byte);
        // The zero tells a decoder that this 0xFF is data and not the start of a marker. Real
        // markers go through jpeg_EmitMarker and do not get it.
        if (byte == kMarkerPrefix) jpeg_EmitByte(encoder, 0);
    }
}

void jpeg_EmitRestart(JpegEncoder& encoder) {
    fillLastByte(encoder);
    jpeg_EmitMarker(encoder, JpegMarker(int(JpegMarker::rst0) + encoder.restartNumber));
    // DC prediction starts again from 0, so that a decoder can resume here without the blocks
    // before.
    encoder.lastDc = {};
    encoder.restartsToGo = encoder.restartInterval;
    encoder.restartNumber = (encoder.restartNumber + 1) % 8;
}

void jpeg_EmitEndOfImage(JpegEncoder& encoder) {
    fillLastByte(encoder);
    jpeg_EmitMarker(encoder, JpegMarker::eoi);
}

void jpeg_EncodeMcuHuffman(JpegEncoder& encoder, std::span<const CodedBlock> blocks) {
    if (encoder.restartInterval != 0) {
        // The marker is due before an MCU and not after one, so none follows the last MCU: with an
        // interval of 4, eight MCUs get a single marker, before the fifth.
        if (encoder.restartsToGo == 0) jpeg_EmitRestart(encoder);
        --encoder.restartsToGo;
    }
    for (const CodedBlock& block : blocks) emitBlock(encoder, block);
}

}  // namespace vesk
