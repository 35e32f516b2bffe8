// The header of a downloaded font: an 8-byte descriptor, then segments up to a null segment. All of it is big-endian.
#pragma once

#include <cstdint>
#include <span>

#include "text/fonts/font_record.h"

namespace vesk {

enum class HeaderParseState { descriptor, segmentHead, segmentData };

// The parser's place in a header that arrives in pieces.
struct HeaderParser {
    HeaderParseState headerParseState = HeaderParseState::descriptor;
    size_t headerReadPos = 0;      // of the first byte not consumed yet
    uint16_t headerSegmentId = 0;  // of the segment whose data is awaited
    uint32_t headerSegmentLeft = 0;
};

// Both return 1, or 0 after recording an error.

// Checks as much of the bytes received so far as is complete. It may rewrite the size of a VI segment in them.
int font_ParseFontHeader(HeaderParser& parser, std::span<uint8_t> received, FontRecord& font);
// Takes the font's properties from its pFontData, which the parser has seen.
int font_ApplyFontHeader(FontRecord& font);

}  // namespace vesk
