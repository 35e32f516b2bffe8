/*
 * Builds the Huffman decoding tables and handles the places where the fast refill in the header
 * gives up: 0xFF bytes and the end of the input. A refill stops in front of a marker, and from
 * there the last two functions look for a restart or for EOI.
 */
#include "diag/jpeg/scan_bits.h"

#include <algorithm>

namespace vesk {

bool jpeg_DeriveDecodeTable(const HuffmanSource& source, HuffmanDecodeTable& table) {
    if (source.symbols.size() > table.symbols.size()) return false;
    std::ranges::copy(source.symbols, table.symbols.begin());
    table.shortCodes.fill({});
    table.maxCode.fill(-1);
    table.defined = jpeg_ForEachCode(source.counts, [&](int index, int code, int length) {
        // Codes of one length rise by one along with their index, so the last one stays as the
        // largest, and index minus code is the same for all of them.
        table.maxCode[length] = code;
        table.codeToIndex[length] = index - code;
        if (const int spare = kLookAheadBits - length; spare >= 0) {
            const HuffmanDecodeTable::ShortCode entry = {uint8_t(length), table.symbols[index]};
            // Every look-ahead value that begins with the code gets its entry: code 101 with 3
            // bits fills the 128 places from 640.
            std::fill_n(&table.shortCodes[code << spare], 1 << spare, entry);
        }
    });
    return table.defined;
}

ScanBits jpeg_RefillBytewise(ScanBits bits) {
    // Above 56 bits a whole byte no longer fits, and a negative count would make the shift below
    // too large.
    while (!bits.overrun() && bits.count <= 56 && bits.next != bits.end) {
        const uint8_t byte = *bits.next;
        if (byte == kMarkerPrefix) {
            const bool stuffed = bits.end - bits.next >= 2 && bits.next[1] == 0;
            if (!stuffed) break;
            ++bits.next;
        }
        ++bits.next;
        bits.buffer |= uint64_t(byte) << (56 - bits.count);
        bits.count += 8;
    }
    return bits;
}

bool jpeg_SkipToRestart(ScanBits& bits) {
    const uint8_t* prefix = std::adjacent_find(bits.next, bits.end, jpeg_IsMarker);
    if (prefix == bits.end) return false;
    bits = {prefix + 2, bits.end};
    const auto marker = JpegMarker(prefix[1]);
    return marker >= JpegMarker::rst0 && marker <= JpegMarker::rst7;
}

bool jpeg_AtEndOfImage(const ScanBits& bits) {
    return bits.count < 8 && jpeg_StartsWith({bits.next, bits.end}, JpegMarker::eoi);
}

}  // namespace vesk
