// Writes PCL XL jobs, token by token:
//
//     Job::onPage().brush(0, 0, 255).op(Op::Rectangle, {{Id::BoundingBox, box(10, 5, 20, 8)}}).end()
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "base/attribute_id.h"
#include "base/opcode.h"

namespace vesk::test {

using Bytes = std::vector<uint8_t>;
using Id = AttributeId;
using Op = Opcode;

// Takes the left side by value, so a moved-in buffer is extended in place.
inline Bytes operator+(Bytes a, const Bytes& b) {
    for (const uint8_t byte : b) a.push_back(byte);
    return a;
}

inline Bytes randomBytes(std::mt19937& random, size_t count) {
    Bytes bytes(count);
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    return bytes;
}

// Converts each element to T and copies its bytes in the machine's own order, so the name holds on
// a little-endian machine. As uint16_t, {1, 258} becomes 01 00 02 01.
template <class T, class Element = T>
Bytes littleEndian(const std::vector<Element>& elements) {
    Bytes bytes(elements.size() * sizeof(T));
    for (size_t i = 0; i < elements.size(); ++i) {
        const T element = T(elements[i]);
        std::memcpy(&bytes[i * sizeof(T)], &element, sizeof(T));
    }
    return bytes;
}

// A data-type tag and its bytes.
using Value = Bytes;

// A braced list cannot deduce Element, so integers go through int64_t, which holds the full range
// of uint32_t. Floats must name their own type to keep their fraction.
template <class T, class Element = int64_t>
Value tagged(uint8_t tag, const std::vector<Element>& elements) {
    return Bytes{tag} + littleEndian<T>(elements);
}

inline Value ubyte(int v) { return tagged<uint8_t>(0xC0, {v}); }
// For example, 600 is 0x0258 and becomes C1 58 02.
inline Value uint16(int v) { return tagged<uint16_t>(0xC1, {v}); }
inline Value uint32(int64_t v) { return tagged<uint32_t>(0xC2, {v}); }
inline Value sint16(int v) { return tagged<int16_t>(0xC3, {v}); }
inline Value real32(float v) { return tagged<float, float>(0xC5, {v}); }
inline Value ubyteXy(int x, int y) { return tagged<uint8_t>(0xD0, {x, y}); }
inline Value uint16Xy(int x, int y) { return tagged<uint16_t>(0xD1, {x, y}); }
// Signed, unlike uint16Xy, so that points may lie left of or above the origin.
inline Value xy(int x, int y) { return tagged<int16_t>(0xD3, {x, y}); }
inline Value real32Xy(float x, float y) { return tagged<float, float>(0xD5, {x, y}); }
inline Value box(int x1, int y1, int x2, int y2) { return tagged<int16_t>(0xE3, {x1, y1, x2, y2}); }

// The length is itself a tagged uint16 and counts elements, not bytes: ubyteArray({0, 0, 255}) is
// C8 C1 03 00 00 00 FF. It has room for at most 65535 elements.
template <class T, class Element>
Value arrayOf(uint8_t tag, const std::vector<Element>& elements) {
    return Bytes{tag} + uint16(int(elements.size())) + littleEndian<T>(elements);
}

inline Value ubyteArray(const Bytes& v) { return arrayOf<uint8_t>(0xC8, v); }
inline Value uint16Array(const std::vector<int>& v) { return arrayOf<uint16_t>(0xC9, v); }
inline Value sint16Array(const std::vector<int>& v) { return arrayOf<int16_t>(0xCB, v); }
inline Value real32Array(const std::vector<float>& v) { return arrayOf<float>(0xCD, v); }
inline Value text(std::string_view v) { return ubyteArray({v.begin(), v.end()}); }

struct Attr {
    Id id;
    Value value;
};

using Attrs = std::vector<Attr>;

// A byte stream that grows at its end. The methods append and return the same job, so the order of
// the calls is the order of the tokens, and nothing checks that they make a valid job; tests can
// write broken ones too.
struct Job {
    Bytes bytes;

    // A session in 600-dpi units with an open data source and an open page. Small pages keep tests fast; the margins
    // of the test record leave all but the last 95 columns and 190 lines of it printable.
    static Job onPage(int width = 640, int height = 800, int orientation = 0) {
        // The chain ends in a reference to the temporary, which is copied into the return value
        // before the temporary dies.
        return Job().beginSession().beginPage(width, height, orientation);
    }

    Job& raw(const Bytes& more) {
        // Moving the bytes out and back spares a copy of the whole job for each token.
        bytes = std::move(bytes) + more;
        return *this;
    }

    // In PCL XL the attributes come before their operator, and in each of them the value comes
    // before the id. A pen width of 3 is written as C1 03 00, F8, the id, and then the opcode.
    Job& op(Op opcode, const Attrs& attributes = {}) {
        for (const auto& [id, value] : attributes) raw(value).raw({0xF8, uint8_t(id)});
        return raw({uint8_t(opcode)});
    }

    Job& op(Op opcode, Id id, const Value& value) { return op(opcode, {{id, value}}); }

    // Embedded data for the operator written last.
    Job& data(const Bytes& embedded) {
        const auto length = int64_t(embedded.size());
        // The short form has one byte for the length: 255 bytes of data start with FB FF, 256 with
        // FA 00 01 00 00.
        return raw(length < 256 ? tagged<uint8_t>(0xFB, {length}) : tagged<uint32_t>(0xFA, {length})).raw(embedded);
    }

    // Opens the data source as well, since pages need one. DataOrg 1 announces low byte first,
    // which is the order that littleEndian writes.
    Job& beginSession(int errorReport = 0) {
        op(Op::BeginSession,
           {{Id::Measure, ubyte(0)}, {Id::UnitsPerMeasure, uint16Xy(600, 600)}, {Id::ErrorReport, ubyte(errorReport)}});
        return op(Op::OpenDataSource, {{Id::SourceType, ubyte(0)}, {Id::DataOrg, ubyte(1)}});
    }

    // The size is in pixels; half a pixel is added because the module truncates.
    Job& beginPage(int width = 640, int height = 800, int orientation = 0) {
        // For 640 pixels this sends 640.5 / 600 inches. A bare 640 / 600 could round down in a
        // float and truncate to 639.
        const Value inches = real32Xy((float(width) + 0.5f) / 600, (float(height) + 0.5f) / 600);
        return op(Op::BeginPage, {{Id::Orientation, ubyte(orientation)},
                                  {Id::CustomMediaSize, inches},
                                  {Id::CustomMediaSizeUnits, ubyte(0)}});
    }

    Job& endPage() { return op(Op::EndPage); }
    // Closes in the reverse order of opening. print() calls this itself, so a job meant for it
    // must still have its page open.
    Job& end() { return endPage().op(Op::CloseDataSource).op(Op::EndSession); }

    Job& brush(uint8_t r, uint8_t g, uint8_t b) { return op(Op::SetBrushSource, Id::RGBColor, ubyteArray({r, g, b})); }
    Job& pen(uint8_t r, uint8_t g, uint8_t b) { return op(Op::SetPenSource, Id::RGBColor, ubyteArray({r, g, b})); }
    Job& noBrush() { return op(Op::SetBrushSource, Id::NullBrush, ubyte(0)); }
    Job& noPen() { return op(Op::SetPenSource, Id::NullPen, ubyte(0)); }
    Job& penWidth(int width) { return op(Op::SetPenWidth, Id::PenWidth, uint16(width)); }
    Job& rop(int code) { return op(Op::SetROP, Id::ROP3, ubyte(code)); }
    Job& moveTo(int x, int y) { return op(Op::SetCursor, Id::Point, xy(x, y)); }
    Job& lineTo(int x, int y) { return op(Op::LinePath, Id::EndPoint, xy(x, y)); }
    Job& rectangle(int x1, int y1, int x2, int y2) { return op(Op::Rectangle, Id::BoundingBox, box(x1, y1, x2, y2)); }

    // A new closed path through the points x0, y0, x1, y1, ...
    // Without `newPath` the polygon joins the path.
    Job& polygon(const std::vector<int>& coordinates, bool newPath = true) {
        if (newPath) op(Op::NewPath);
        moveTo(coordinates[0], coordinates[1]);
        for (size_t i = 2; i < coordinates.size(); i += 2) lineTo(coordinates[i], coordinates[i + 1]);
        return op(Op::CloseSubPath);
    }

    Job& clipToPath(bool exterior = false) {
        // PCL XL accepts an exterior clip only in the even-odd mode, so the mode has to go first.
        // It stays set for the operators that follow.
        if (exterior) op(Op::SetClipMode, Id::ClipMode, ubyte(1));
        return op(Op::SetClipReplace, Id::ClipRegion, ubyte(exterior));
    }

    Job& clipRectangle(int x1, int y1, int x2, int y2, bool exterior = false) {
        // The same rule as in clipToPath holds for a rectangle.
        if (exterior) op(Op::SetClipMode, Id::ClipMode, ubyte(1));
        return op(Op::SetClipRectangle, {{Id::ClipRegion, ubyte(exterior)}, {Id::BoundingBox, box(x1, y1, x2, y2)}});
    }
};

}  // namespace vesk::test
