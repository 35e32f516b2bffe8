// Writes the download of a font into a job, and text in it:
//
//     Job job = Job::onPage().raw(download("F", bitmapHeader(600), {{'A', block(8, 8).data()}}));
//     job.raw(setFont("F")).moveTo(50, 50).raw(show("AA", {10, 10}));
#pragma once

#include <string>
#include <utility>

#include "support/job_builder.h"

namespace vesk::test {

constexpr int kRoman8 = 277;  // the symbol set of every font written here

// High byte first: 600 becomes 02 58. Negative values come out in two's complement, so -1 is FF
// FF.
inline Bytes big16(const std::vector<int>& values) {
    Bytes bytes;
    for (const int value : values) bytes = std::move(bytes) + Bytes{uint8_t(value >> 8), uint8_t(value)};
    return bytes;
}

// The size is 32 bits, written as two halves: 70000 becomes 1 and 4464. As it is passed
// separately, a head can announce a size other than that of the data after it.
inline Bytes segmentHead(std::string_view id, uint32_t size) {
    return Bytes(id.begin(), id.end()) + big16({int(size >> 16), int(size & 0xFFFF)});
}

// The size counts the data alone, not the six bytes of the head.
inline Bytes segment(std::string_view id, const Bytes& data) { return segmentHead(id, uint32_t(data.size())) + data; }
inline Bytes nullSegment() { return segment("\xFF\xFF", {}); }

// Eight bytes in all; the segments follow directly.
inline Bytes descriptor(uint8_t scaling, uint8_t orientation = 0, int charCount = 1) {
    return Bytes{0, orientation} + big16({kRoman8}) + Bytes{scaling, 0} + big16({charCount});
}

inline Bytes bitmapHeader(int dpi, uint8_t orientation = 0) {
    return descriptor(254, orientation) + segment("BR", big16({dpi, dpi})) + nullSegment();
}

// The segments are passed without the closing null segment, which is added here.
inline Bytes trueTypeHeader(const Bytes& segments = {}) { return descriptor(1) + segments + nullSegment(); }

struct BitmapChar {
    int left, top, width, height;
    Bytes rows;

    // Rows are padded to whole bytes and the leftmost pixel is the high bit. With width 10 a row
    // takes 2 bytes, so at(9, 1) reads byte 3 and tests its second-highest bit. Nothing checks the
    // range: x must be below width and y below height.
    bool at(int x, int y) const { return rows[size_t(y * ((width + 7) / 8) + x / 8)] << x % 8 & 0x80; }
    Bytes data() const { return Bytes{0, 0} + big16({left, top, width, height}) + rows; }
};

// A solid character whose top left pixel, in a 600-dpi font, is the one at the pen.
inline BitmapChar block(int width, int height) {
    // A width of 10 and height of 3 need 2 * 3 = 6 bytes; the padding bits are set as well.
    return {0, -1, width, height, Bytes(size_t((width + 7) / 8 * height), 0xFF)};
}

using Chars = std::vector<std::pair<int, Bytes>>;

inline Bytes beginHeader(std::string_view name) {
    return Job().op(Op::BeginFontHeader, {{Id::FontName, text(name)}, {Id::FontFormat, ubyte(0)}}).bytes;
}

// The length is a 16-bit value, so a piece may hold at most 65535 bytes; a longer header has to go
// in several pieces between the begin and end operators.
inline Bytes readHeader(const Bytes& piece) {
    return Job().op(Op::ReadFontHeader, Id::FontHeaderLength, uint16(int(piece.size()))).data(piece).bytes;
}

inline Bytes readChar(int code, const Bytes& data) {
    const Attrs attributes = {{Id::CharCode, uint16(code)}, {Id::CharDataSize, uint32(int64_t(data.size()))}};
    return Job().op(Op::ReadChar, attributes).data(data).bytes;
}

// Characters are added to a font by name, so its header has to come earlier in the job, as
// download arranges.
inline Bytes addChars(std::string_view name, const Chars& chars) {
    Job job = Job().op(Op::BeginChar, Id::FontName, text(name));
    for (const auto& [code, data] : chars) job.raw(readChar(code, data));
    return job.op(Op::EndChar).bytes;
}

inline Bytes download(std::string_view name, const Bytes& header, const Chars& chars = {}) {
    Job job = Job().raw(beginHeader(name)).raw(readHeader(header)).op(Op::EndFontHeader);
    // With no characters the BeginChar and EndChar pair is left out too, and the job holds the
    // header alone.
    return chars.empty() ? job.bytes : job.raw(addChars(name, chars)).bytes;
}

// The default symbol set is the one descriptor writes into each header, so a font built here is
// asked for by its own set.
inline Bytes setFont(std::string_view name, int symbolSet = kRoman8, float size = 100) {
    const Attrs attributes = {
        {Id::FontName, text(name)}, {Id::CharSize, real32(size)}, {Id::SymbolSet, uint16(symbolSet)}};
    return Job().op(Op::SetFont, attributes).bytes;
}

inline Bytes removeFont(std::string_view name) { return Job().op(Op::RemoveFont, Id::FontName, text(name)).bytes; }

inline Bytes show(std::string_view string, const std::vector<int>& dx = {}, const std::vector<int>& dy = {},
                  Op opcode = Op::Text) {
    Attrs attributes = {{Id::TextData, text(string)}};
    // Empty spacing leaves the attribute out altogether instead of sending an array of no
    // elements.
    if (!dx.empty()) attributes.push_back({Id::XSpacingData, sint16Array(dx)});
    if (!dy.empty()) attributes.push_back({Id::YSpacingData, sint16Array(dy)});
    return Job().op(opcode, attributes).bytes;
}

}  // namespace vesk::test
