// The segments in front of a JPEG scan.
#include <algorithm>
#include <numeric>

#include "base/bytes.h"
#include "diag/jpeg/decoder.h"

namespace vesk {
namespace {

using Bytes = std::span<const uint8_t>;

// Splits `count` bytes off the front; nothing when there are fewer.
std::optional<Bytes> take(Bytes& bytes, size_t count) {
    // A failed call leaves the bytes where they were.
    if (bytes.size() < count) return std::nullopt;
    const Bytes front = bytes.first(count);
    bytes = bytes.subspan(count);
    return front;
}

// Stray bytes and fill bytes may stand before a marker. The end of the input counts as EOI.
JpegMarker takeMarker(Bytes& input) {
    // The search tests pairs of neighbours, so in FF FF DA the first pair is passed over as fill
    // and the second is the marker.
    const auto prefix = std::ranges::adjacent_find(input, jpeg_IsMarker);
    if (prefix == input.end()) return JpegMarker::eoi;
    input = {prefix + 2, input.end()};
    return JpegMarker(prefix[1]);
}

std::optional<Bytes> takeSegment(Bytes& input) {
    const auto length = take(input, 2);
    // The length counts its own two bytes: 16 announces 14 bytes of content, and 2 an empty
    // segment. Anything smaller would make the subtraction below wrap round to a huge size.
    if (!length || loadBig16(length->data()) < 2) return std::nullopt;
    return take(input, loadBig16(length->data()) - 2u);
}

bool readApp0(JpegDecoder& decoder, Bytes segment) {
    const auto name = take(segment, kJfifName.size());
    // Behind the name come two bytes of version, one for the unit and two for each density, 7 in
    // all; a thumbnail after them is ignored. An APP0 segment with another name makes the whole
    // stream refused.
    if (!name || !std::ranges::equal(*name, kJfifName) || segment.size() < 7 || segment[0] != 1) return false;
    decoder.density = {segment[2], loadBig16(&segment[3]), loadBig16(&segment[5])};
    return true;
}

// One segment may hold several tables, and the loop ends when no byte is left for another head. A
// later table replaces an earlier one of the same number.
bool readDqt(JpegDecoder& decoder, Bytes segment) {
    while (const auto head = take(segment, 1)) {
        const int precision = head->front() >> 4;
        const int number = head->front() & 15;
        // A table has 64 bytes at precision 0 and 128 at precision 1. Higher precisions are
        // rejected only below, which is harmless because `take` checks the size by itself.
        const auto entries = take(segment, kDctSize * (precision + 1));
        if (precision > 1 || number >= kJpegTables || !entries) return false;
        QuantTable& table = decoder.quantTables[number].emplace();
        for (int k = 0; k < kDctSize; ++k) table[k] = precision ? loadBig16(&(*entries)[2 * k]) : (*entries)[k];
    }
    return true;
}

bool readDht(JpegDecoder& decoder, Bytes segment) {
    while (const auto head = take(segment, 1)) {
        const int tableClass = head->front() >> 4;
        const int number = head->front() & 15;
        const auto counts = take(segment, kLongestCode);
        if (tableClass > 1 || number >= kJpegTables || !counts) return false;
        // The sixteen counts add up to the number of symbols that follow. The sum may exceed 256,
        // which jpeg_DeriveDecodeTable rejects.
        const auto symbols = take(segment, std::accumulate(counts->begin(), counts->end(), size_t{0}));
        HuffmanDecodeTable& table = (tableClass ? decoder.acTables : decoder.dcTables)[number];
        if (!symbols || !jpeg_DeriveDecodeTable({*counts, *symbols}, table)) return false;
    }
    return true;
}

bool readDri(JpegDecoder& decoder, Bytes segment) {
    if (segment.size() < 2) return false;
    decoder.restartInterval = loadBig16(segment.data());
    return true;
}

bool isFactor(int factor) { return factor >= 1 && factor <= kLargestFactor; }

// Y, Cb and Cr, each of which reaches the full size by repeating its samples.
bool isColourLayout(const JpegFrame& frame) {
    const McuGeometry mcu = jpeg_McuGeometry(frame);
    int id = 1;
    for (const JpegComponent& component : frame.components()) {
        // The ids must be 1, 2 and 3 in this order. Factors of 2 and 1 pass, but 3 beside 2 does
        // not, since a sample would have to be repeated one and a half times.
        if (component.id != id++ || mcu.across % component.across != 0 || mcu.down % component.down != 0) return false;
    }
    return true;
}

bool readSof(JpegFrame& frame, Bytes segment) {
    const auto head = take(segment, 6);
    // The six bytes are the sample precision, two each for height and width, and the number of
    // components.
    if (!head || head->front() != kJpegSampleBits) return false;
    frame.height = loadBig16(&(*head)[1]);
    frame.width = loadBig16(&(*head)[3]);
    const int count = head->back();
    if (frame.width == 0 || frame.height == 0 || (count != 1 && count != kJpegComponents)) return false;

    // Has to be set before the loop, because components() returns just this many slots.
    frame.componentCount = count;
    for (JpegComponent& component : frame.components()) {
        const auto fields = take(segment, 3);
        if (!fields) return false;
        // The factors share a byte: 0x21 means 2 across and 1 down. The number of the quantisation
        // table is not checked until hasTables.
        component = {(*fields)[0], (*fields)[1] >> 4, (*fields)[1] & 15, (*fields)[2]};
        if (!isFactor(component.across) || !isFactor(component.down)) return false;
    }
    if (count == kJpegComponents) return isColourLayout(frame);
    // With 2 x 2 kept, a grey image 20 pixels wide would count 2 MCUs of 16 in a row instead of 3
    // of 8.
    frame.slots[0].across = frame.slots[0].down = 1;  // a lone component is coded block by block
    return true;
}

bool hasTables(const JpegDecoder& decoder, const JpegComponent& component) {
    // The range test must come first, as it guards the indices behind it: the stream can give
    // table numbers above 3. The tables themselves have to be defined before the scan header.
    return std::max({component.quantTable, component.dcTable, component.acTable}) < kJpegTables &&
           decoder.quantTables[component.quantTable] && decoder.dcTables[component.dcTable].defined &&
           decoder.acTables[component.acTable].defined;
}

// The one scan has to name every component of the frame.
bool readSos(JpegDecoder& decoder, Bytes segment) {
    const size_t count = decoder.frame.components().size();
    // The count is still 0 when no frame header has come before the scan, and such a stream is
    // refused. The size test covers each index used below.
    if (count == 0 || segment.size() < 1 + 2 * count || segment[0] != count) return false;
    for (JpegComponent& component : decoder.frame.components()) {
        // The pairs of id and table numbers start at 1, 3 and 5. For three components an id that
        // is not found leaves `at` at 7, beyond the 6 that the pairs reach to.
        size_t at = 1;
        while (at < 2 * count && segment[at] != component.id) at += 2;
        if (at > 2 * count) return false;
        component.dcTable = segment[at + 1] >> 4;
        component.acTable = segment[at + 1] & 15;
        if (!hasTables(decoder, component)) return false;
    }
    return true;
}

bool readSegment(JpegDecoder& decoder, JpegMarker marker, Bytes segment) {
    switch (marker) {
        case JpegMarker::app0: return readApp0(decoder, segment);
        case JpegMarker::dqt: return readDqt(decoder, segment);
        case JpegMarker::dht: return readDht(decoder, segment);
        case JpegMarker::dri: return readDri(decoder, segment);
        case JpegMarker::sof0:
        case JpegMarker::sof1: return readSof(decoder.frame, segment);
        case JpegMarker::sos: return readSos(decoder, segment);
        // Other segments are skipped. This includes the headers of other kinds of frame, so
        // without a frame that can be decoded readSos refuses the stream.
        default: return true;
    }
}

// No block is shorter than two codes of one bit.
bool inputCanHoldScan(const JpegDecoder& decoder) {
    const McuGeometry mcu = jpeg_McuGeometry(decoder.frame);
    // A grey image of 8000 x 8000 has a million blocks and so needs at least 250,000 bytes.
    // jpeg_DecompressToBmp asks for pixel memory only after this test, so a tiny input cannot
    // claim a huge image.
    return uint64_t(mcu.blocks) * mcu.mcusPerRow * mcu.mcuRows * 2 <= decoder.input.size() * 8;
}

}  // namespace

void jpeg_InitDecoder(JpegDecoder& decoder, std::span<const uint8_t> stream) {
    // Tables and frame of an earlier stream are dropped. The decoder keeps only a view, so the
    // stream must outlive it.
    decoder = {};
    decoder.input = stream;
}

JpegResult jpeg_ReadMarkers(JpegDecoder& decoder) {
    if (!jpeg_StartsWith(decoder.input, JpegMarker::soi)) return JpegResult::notJpeg;
    decoder.input = decoder.input.subspan(2);
    // Ends once the scan header has been read, which leaves the input at the first byte of the
    // scan.
    for (JpegMarker marker{}; marker != JpegMarker::sos;) {
        marker = takeMarker(decoder.input);
        if (marker == JpegMarker::eoi) return JpegResult::refused;
        const auto segment = takeSegment(decoder.input);
        if (!segment || !readSegment(decoder, marker, *segment)) return JpegResult::refused;
    }
    return inputCanHoldScan(decoder) ? JpegResult::ok : JpegResult::corrupt;
}

}  // namespace vesk
