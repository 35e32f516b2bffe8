// The segments that the encoder puts in front of its scan.
#include <algorithm>
#include <initializer_list>

#include "diag/jpeg/encoder.h"

namespace vesk {
namespace {

template <class Bytes = std::initializer_list<int>>
void writeBytes(JpegEncoder& encoder, const Bytes& bytes) {
    for (const int byte : bytes) jpeg_EmitByte(encoder, byte);
}

void writeWord(JpegEncoder& encoder, int word) { writeBytes(encoder, {word >> 8, word}); }

void beginSegment(JpegEncoder& encoder, JpegMarker marker, size_t contentBytes) {
    jpeg_EmitMarker(encoder, marker);
    writeWord(encoder, int(contentBytes) + 2);
}

void writeApp0(JpegEncoder& encoder) {
    beginSegment(encoder, JpegMarker::app0, 14);
    writeBytes(encoder, kJfifName);
    writeBytes(encoder, {1, 1});           // version 1.01
    writeBytes(encoder, {0, 0, 1, 0, 1});  // square pixels without a unit
    writeBytes(encoder, {0, 0});           // no thumbnail
}

int precisionOf(const QuantTable& table) { return std::ranges::max(table) > UINT8_MAX ? 1 : 0; }

void writeDqt(JpegEncoder& encoder) {
    const auto tables = std::span(encoder.quantTables).first(encoder.tablesUsed);
    size_t size = 0;
    for (const QuantTable& table : tables) size += 1 + kDctSize * (1 + precisionOf(table));
    beginSegment(encoder, JpegMarker::dqt, size);

    int number = 0;
    for (const QuantTable& table : tables) {
        const int precision = precisionOf(table);
        jpeg_EmitByte(encoder, precision << 4 | number++);
        for (const uint16_t entry : table) (precision ? writeWord : jpeg_EmitByte)(encoder, entry);
    }
}

void writeDri(JpegEncoder& encoder) {
    beginSegment(encoder, JpegMarker::dri, 2);
    writeWord(encoder, encoder.restartInterval);
}

void writeSof(JpegEncoder& encoder) {
    const JpegFrame& frame = encoder.frame;
    beginSegment(encoder, JpegMarker::sof0, 6 + 3 * frame.componentCount);
    jpeg_EmitByte(encoder, kJpegSampleBits);
    writeWord(encoder, frame.height);
    writeWord(encoder, frame.width);
    jpeg_EmitByte(encoder, frame.componentCount);
    for (const JpegComponent& component : frame.components()) {
        writeBytes(encoder, {component.id, component.across << 4 | component.down, component.quantTable});
    }
}

void writeHuffmanTable(JpegEncoder& encoder, int classAndNumber, const HuffmanSource& table) {
    jpeg_EmitByte(encoder, classAndNumber);
    writeBytes(encoder, table.counts);
    writeBytes(encoder, table.symbols);
}

void writeDht(JpegEncoder& encoder) {
    constexpr size_t pairBytes = 2 * (1 + kLongestCode) + sizeof kDcSymbols + sizeof(AcSymbols);
    beginSegment(encoder, JpegMarker::dht, encoder.tablesUsed * pairBytes);
    for (int number = 0; number < encoder.tablesUsed; ++number) {
        writeHuffmanTable(encoder, number, jpeg_StandardDcTable(number));
        writeHuffmanTable(encoder, 1 << 4 | number, jpeg_StandardAcTable(number));
    }
}

void writeSos(JpegEncoder& encoder) {
    beginSegment(encoder, JpegMarker::sos, 4 + 2 * encoder.frame.componentCount);
    jpeg_EmitByte(encoder, encoder.frame.componentCount);
    for (const JpegComponent& component : encoder.frame.components()) {
        writeBytes(encoder, {component.id, component.dcTable << 4 | component.acTable});
    }
    writeBytes(encoder, {0, kDctSize - 1, 0});  // all coefficients, with all their bits
}

}  // namespace

void jpeg_WriteHeaders(JpegEncoder& encoder) {
    jpeg_EmitMarker(encoder, JpegMarker::soi);
    writeApp0(encoder);
    writeDqt(encoder);
    if (encoder.restartInterval != 0) writeDri(encoder);
    writeSof(encoder);
    writeDht(encoder);
    writeSos(encoder);
}

}  // namespace vesk
