#include "text/download/font_header.h"

#include "base/bytes.h"
#include "base/embedded_data.h"

namespace vesk {
namespace {

constexpr size_t kDescriptorSize = 8;
constexpr size_t kSegmentHeadSize = 6;  // the id and the size
constexpr uint8_t kTrueTypeScaling = 1;
constexpr uint8_t kBitmapScaling = 254;

struct Descriptor {
    uint8_t format;
    uint8_t orientation;
    uint16_t symbolSet;
    uint8_t scaling;
    uint16_t charCount;
};

constexpr uint16_t segmentId(const char (&letters)[3]) { return uint16_t(letters[0] << 8 | letters[1]); }

constexpr uint16_t kResolutionSegment = segmentId("BR");
constexpr uint16_t kGalleySegment = segmentId("GC");
constexpr uint16_t kVerticalExcludeSegment = segmentId("VE");
constexpr uint16_t kVendorSegment = segmentId("VI");
constexpr uint16_t kVerticalTxSegment = segmentId("VT");
constexpr uint16_t kNullSegment = 0xFFFF;

enum class Fonts { bitmap, trueType, all };

struct SegmentRule {
    uint16_t id;
    Fonts allowedIn;
    Error sizeError = Error::none;
    uint32_t leastSize = 0;
    uint32_t largestSize = UINT32_MAX;
};

constexpr SegmentRule kSegmentRules[] = {
    {kNullSegment, Fonts::all, Error::IllegalNullSegmentSize, 0, 0},
    {kVendorSegment, Fonts::all},
    {kResolutionSegment, Fonts::bitmap, Error::IllegalBitmapResolutionSegment, 4, 4},
    {segmentId("GT"), Fonts::trueType, Error::IllegalGlobalTrueTypeSegment, 1},
    {kGalleySegment, Fonts::trueType, Error::IllegalGalleyCharacterSegment, 1},
    {kVerticalTxSegment, Fonts::trueType, Error::IllegalVerticalTxSegment, 1},
    {kVerticalExcludeSegment, Fonts::trueType, Error::IllegalVerticalExcludeSegment, 6},
    {segmentId("AP"), Fonts::trueType},
    {segmentId("CC"), Fonts::trueType},
    {segmentId("XW"), Fonts::trueType},
    {segmentId("VR"), Fonts::trueType},
    {segmentId("TF"), Fonts::trueType},
};

int fail(Error code) { return error_Set(code, Subsystem::text); }

Descriptor readDescriptor(const uint8_t* bytes) {
    return {bytes[0], bytes[1], loadBig16(bytes + 2), bytes[4], loadBig16(bytes + 6)};
}

int takeDescriptor(HeaderParser& parser, const Descriptor& descriptor, FontRecord& font) {
    const bool trueType = descriptor.scaling == kTrueTypeScaling && descriptor.orientation == 0;
    if (descriptor.format != 0 || !(trueType || descriptor.scaling == kBitmapScaling)) {
        return fail(Error::IllegalFontHeaderFields);
    }
    if (trueType) font.flags |= kFontTrueType;
    parser.headerParseState = HeaderParseState::segmentHead;
    return 1;
}

int checkSegmentHead(uint16_t id, uint32_t size, const FontRecord& font) {
    const auto rule = std::ranges::find(kSegmentRules, id, &SegmentRule::id);
    const Fonts otherKind = font.isTrueType() ? Fonts::bitmap : Fonts::trueType;
    if (rule == std::end(kSegmentRules) || rule->allowedIn == otherKind) return fail(Error::IllegalFontSegment);
    return size >= rule->leastSize && size <= rule->largestSize ? 1 : fail(rule->sizeError);
}

int takeSegmentHead(HeaderParser& parser, std::span<uint8_t> head, size_t pendingBytes, const FontRecord& font) {
    const uint16_t id = loadBig16(&head[0]);
    uint32_t size = loadBig32(&head[2]);
    if (!checkSegmentHead(id, size, font)) return 0;
    if (id == kVendorSegment && size > pendingBytes) {
        // A vendor segment ends with the piece that it came in, whatever it announces; later walks must agree.
        size = uint32_t(pendingBytes);
        storeLittle(&head[2], __builtin_bswap32(size));
    }
    parser.headerSegmentId = id;
    parser.headerSegmentLeft = size;
    parser.headerParseState = HeaderParseState::segmentData;
    return 1;
}

int checkResolution(std::span<const uint8_t> data) {
    const uint16_t x = loadBig16(&data[0]);
    const bool supported = x == loadBig16(&data[2]) && (x == 300 || x == 600 || x == 1200);
    return supported ? 1 : fail(Error::IllegalBitmapResolutionSegment);
}

// A count, then as many ranges of a first and a last code.
int takeVerticalExclude(std::span<const uint8_t> data, FontRecord& font) {
    bool sound = !font.hasVerticalExclude && data.size() == 4 * size_t(loadBig16(&data[0])) + 2;
    for (size_t at = 2; sound && at < data.size(); at += 4) sound = loadBig16(&data[at]) <= loadBig16(&data[at + 2]);
    if (!sound) return fail(Error::IllegalVerticalExcludeSegment);
    font.hasVerticalExclude = true;
    font.vertExcludeFirst = loadBig16(&data[2]);
    font.vertExcludeLast = loadBig16(&data[4]);
    return 1;
}

int takeSegmentData(HeaderParser& parser, std::span<const uint8_t> data, FontRecord& font) {
    parser.headerParseState = HeaderParseState::segmentHead;
    if (parser.headerSegmentId == kResolutionSegment) return checkResolution(data);
    if (parser.headerSegmentId == kVerticalExcludeSegment) return takeVerticalExclude(data, font);
    return 1;
}

size_t bytesAwaited(const HeaderParser& parser) {
    switch (parser.headerParseState) {
        case HeaderParseState::descriptor: return kDescriptorSize;
        case HeaderParseState::segmentHead: return kSegmentHeadSize;
        default: return parser.headerSegmentLeft;
    }
}

int takeAwaited(HeaderParser& parser, std::span<uint8_t> received, FontRecord& font) {
    const std::span<uint8_t> bytes = received.subspan(parser.headerReadPos, bytesAwaited(parser));
    parser.headerReadPos += bytes.size();
    switch (parser.headerParseState) {
        case HeaderParseState::descriptor: return takeDescriptor(parser, readDescriptor(bytes.data()), font);
        case HeaderParseState::segmentHead:
            return takeSegmentHead(parser, bytes, received.size() - parser.headerReadPos, font);
        default: return takeSegmentData(parser, bytes, font);
    }
}

void applySegment(uint16_t id, std::span<uint8_t> data, FontRecord& font) {
    if (id == kVerticalTxSegment) font.flags |= kFontVertical;
    if (id == kResolutionSegment && loadBig16(data.data()) == 600) font.flags |= kFont600Dpi;
    if (id == kResolutionSegment && loadBig16(data.data()) == 1200) font.flags |= kFont1200Dpi;
    if (id == kGalleySegment) {
        vector_SwapBytePairs(data);
        font.pGalleyTable = data;
    }
}

}  // namespace

int font_ParseFontHeader(HeaderParser& parser, std::span<uint8_t> received, FontRecord& font) {
    while (received.size() - parser.headerReadPos >= bytesAwaited(parser)) {
        if (!takeAwaited(parser, received, font)) return 0;
    }
    return 1;
}

int font_ApplyFontHeader(FontRecord& font) {
    if (font.pFontData.size() < kDescriptorSize) return fail(Error::MissingRequiredSegment);
    const Descriptor descriptor = readDescriptor(font.pFontData.data());
    font.symbolSet = descriptor.symbolSet;
    font.orientation = descriptor.orientation;
    font.charCount = descriptor.charCount;

    std::span<uint8_t> rest = font.pFontData.span().subspan(kDescriptorSize);
    while (rest.size() >= kSegmentHeadSize) {
        const uint16_t id = loadBig16(&rest[0]);
        const uint32_t size = loadBig32(&rest[2]);
        if (id == kNullSegment) return 1;
        rest = rest.subspan(kSegmentHeadSize);
        if (size > rest.size()) break;
        applySegment(id, rest.first(size), font);
        rest = rest.subspan(size);
    }
    return fail(Error::MissingRequiredSegment);
}

}  // namespace vesk
