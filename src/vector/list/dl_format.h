// The words of a band's display list, and the cursor that every player reads them with.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "base/geometry.h"
#include "vector/state/graphics_state.h"

namespace vesk {

// Bits 24-30 of a command word. A point is (y << 16) | x; a pointer takes two words, low half first.
enum DlOpcode : uint32_t {
    DL_PAINT_STATE,    // HalftoneState pointer
    DL_STATE,          // the ROP codes and transparency bits, in the command word
    DL_PHASE,          // halftone phase x in bits 0-7, y in bits 8-15
    DL_GLYPH,          // clip reference; point, CachedGlyph pointer
    DL_GLYPH_TRAPS,    // count; point, CachedGlyph pointer, short trapezoids
    DL_STAMP,          // clip reference; point, PenStamp pointer
    DL_STAMP_TRAPS,    // count; point, PenStamp pointer, short trapezoids
    DL_RECT,           // top left, exclusive bottom right
    DL_LINE,           // upper point, lower point
    DL_TRAPEZOIDS,     // count; long trapezoids
    DL_PARALLELOGRAM,  // clip reference; top corner and two edge vectors in 16.16
    DL_TRIANGLE,       // clip reference; top vertex, end of the right edge, end of the left edge
    DL_IMAGE,          // ImageRecord pointer
    DL_IMAGE_TRAPS,    // the same, for an image under a clip region
    DL_IMAGE_BAND,     // the same; no writer produces this opcode or the next
    DL_IMAGE_SPARE,
    DL_GROUP,  // counted size of the enclosed commands; two corners, RenderedTile pointer
    DL_NOP,
};

using DlCommand = uint32_t;

constexpr DlCommand dlCommand(DlOpcode opcode, uint32_t operands = 0) { return opcode << 24 | operands; }
constexpr DlOpcode dlOpcode(DlCommand command) { return DlOpcode(command >> 24 & 0x7F); }
constexpr uint32_t kCountBits = 0xFFF;
constexpr uint32_t dlCount(DlCommand command) { return command & kCountBits; }
constexpr uint32_t dlClipReference(DlCommand command) { return command & 0xFFF; }
constexpr uint32_t dlGroupSize(DlCommand command) { return command & 0xFFFFFF; }

constexpr uint32_t kNoClip = 4095;
constexpr uint32_t kInlineClip = 4094;  // a pointer to the rectangle follows the command word
constexpr uint32_t kMaxTrapezoidCount = 4093;

// The state word: the effective ROP3 code in bits 0-7 and, with transparency, the code as set in bits 8-15.
constexpr uint32_t kPaintTxBit = 1 << 20;
constexpr uint32_t kSourceTxBit = 1 << 21;
constexpr uint32_t kKeepTxBit = 1 << 22;  // the transparency modes stay as the band has them
constexpr DlCommand dlStateWord(uint8_t rop) { return dlCommand(DL_STATE, rop); }
constexpr DlCommand kInitialStateWord = dlStateWord(kDefaultRop);

// True for the 16 ROP3 codes whose result does not depend on the destination.
constexpr bool rop_IgnoresDest(uint8_t code) { return ((code >> 1 ^ code) & 0x55) == 0; }

constexpr bool dlHasClipReference(DlOpcode opcode) {
    return opcode == DL_GLYPH || opcode == DL_STAMP || opcode == DL_PARALLELOGRAM || opcode == DL_TRIANGLE;
}

constexpr bool dlIsImage(DlOpcode opcode) { return opcode >= DL_IMAGE && opcode <= DL_IMAGE_SPARE; }

// The words that follow a command word and its inline clip pointer, if any.
constexpr uint32_t dlOperandWords(DlCommand command) {
    switch (dlOpcode(command)) {
        case DL_STATE:
        case DL_PHASE:
        case DL_NOP: return 0;
        case DL_GLYPH:
        case DL_STAMP:
        case DL_TRIANGLE: return 3;
        case DL_GLYPH_TRAPS:
        case DL_STAMP_TRAPS: return 3 + 3 * dlCount(command);
        case DL_TRAPEZOIDS: return 5 * dlCount(command);
        case DL_PARALLELOGRAM: return 6;
        case DL_GROUP: return 4;
        default: return 2;
    }
}

// The words that follow a command word: an inline clip pointer, then the operands.
constexpr uint32_t dlFollowingWords(DlCommand command) {
    const bool inlineClip = dlHasClipReference(dlOpcode(command)) && dlClipReference(command) == kInlineClip;
    return (inlineClip ? 2 : 0) + dlOperandWords(command);
}

// What a command adds to the size of its pattern group: all its words, except that an image counts 2.
constexpr uint32_t dlCountedSize(DlCommand command) {
    return dlIsImage(dlOpcode(command)) ? 2 : 1 + dlFollowingWords(command);
}

constexpr uint32_t packHalves(int low, int high) { return uint32_t(high) << 16 | (uint32_t(low) & 0xFFFF); }
constexpr uint32_t packPoint(PixelPoint point) { return packHalves(point.x, point.y); }
constexpr PixelPoint unpackPoint(uint32_t word) { return {int16_t(word), int16_t(word >> 16)}; }
inline uint32_t lowWord(const void* pointer) { return uint32_t(uintptr_t(pointer)); }
inline uint32_t highWord(const void* pointer) { return uint32_t(uintptr_t(pointer) >> 32); }

constexpr int kBlockWords = 126;

struct BandDlBlock {
    uint32_t words[kBlockWords];
    BandDlBlock* pNext;
};

static_assert(sizeof(BandDlBlock) == 512);

// A parallelogram whose first edge falls less than this is a strip along its second edge, with rows of its own.
constexpr Fixed kStripRise = kFixedOne + kFixedHalf;

// One band's part of a trapezoid; both rows are inclusive.
struct DlTrapezoid {
    int topRow, bottomRow;
    Fixed leftTop, rightTop, leftBottom, rightBottom;
    bool strokeMark;  // cut from the body of a stroke

    bool isUpright() const { return leftTop == leftBottom && rightTop == rightBottom; }
};

constexpr uint32_t kStrokeMarkBit = 0x80000000;

// A short trapezoid from its three words, the first holding the stroke mark.
constexpr DlTrapezoid shortTrapezoidOf(const std::array<uint32_t, 3>& words) {
    const auto [top, bottom, rowWord] = words;
    const PixelPoint rows = unpackPoint(rowWord);
    return {rows.x,
            rows.y,
            Fixed(top << 16),
            Fixed(top & 0x7FFF0000),
            Fixed(bottom << 16),
            Fixed(bottom & 0xFFFF0000),
            (top & kStrokeMarkBit) != 0};
}

// How far an edge moves per row when it moves by `change` (16.16) over `rows` rows: the step with which the players
// walk a trapezoid from its top row to its bottom row.
inline int64_t stepOver(int64_t change, int rows) {
    if (rows == 0 || change == 0) return 0;
    return magnitude(change) <= INT32_MAX && std::abs(rows) < 0x8000 ? ge_FixDiv(Fixed(change), rows * kFixedOne)
                                                                     : change / rows;
}

// A full block always has a successor, so the cursor may move on as soon as it has read a block's last word.
struct DlCursor {
    const BandDlBlock* readBlock = nullptr;
    int index = 0;

    uint32_t word() {
        const uint32_t value = readBlock->words[index];
        if (++index == kBlockWords) *this = {readBlock->pNext, 0};
        return value;
    }

    // The next word, left unread; there must be one.
    uint32_t peek() const { return readBlock->words[index]; }

    // The next `count` words. Mostly they lie within the block, short of its last word, and are taken at once.
    template <size_t count>
    std::array<uint32_t, count> words() {
        std::array<uint32_t, count> values;
        if (index + int(count) < kBlockWords) {
            std::copy_n(readBlock->words + index, count, values.begin());
            index += int(count);
        } else {
            for (uint32_t& value : values) value = word();
        }
        return values;
    }

    void skip(uint32_t count) {
        while (count-- > 0) word();
    }

    PixelPoint point() { return unpackPoint(word()); }
    FixedPoint fixedPoint() { return {Fixed(word()), Fixed(word())}; }

    template <class T>
    T* pointer() {
        const uintptr_t low = word();
        return reinterpret_cast<T*>(low | uintptr_t(word()) << 32);
    }

    DlTrapezoid shortTrapezoid() { return shortTrapezoidOf(words<3>()); }

    DlTrapezoid longTrapezoid() {
        const std::array<uint32_t, 5> all = words<5>();
        DlTrapezoid trapezoid = shortTrapezoidOf({all[0], all[1], all[2]});
        const uint32_t top = all[3];
        const uint32_t bottom = all[4];
        trapezoid.leftTop |= Fixed(top >> 16);
        trapezoid.rightTop |= Fixed(top & 0xFFFF);
        trapezoid.leftBottom |= Fixed(bottom >> 16);
        trapezoid.rightBottom |= Fixed(bottom & 0xFFFF);
        return trapezoid;
    }
};

// Whole pixels, inclusive.
struct ClipRect {
    uint16_t left, top, right, bottom;
    bool operator==(const ClipRect&) const = default;
};

constexpr uint32_t kChunkRects = 20;

struct ClipRectChunk {
    ClipRect rects[kChunkRects];
    ClipRectChunk* pNext;
};

static_assert(sizeof(ClipRectChunk) == 168);

// The page's clip rectangles. The chunks that an id can name are indexed, so a lookup walks no chain.
struct ClipRectTable {
    ClipRectChunk* chunks[(kInlineClip + kChunkRects - 1) / kChunkRects];

    const ClipRect& operator[](uint32_t id) const {
        return chunks[(id - 1) / kChunkRects]->rects[(id - 1) % kChunkRects];
    }
};

// The rectangle that a command refers to, reading its inline pointer; null for none.
inline const ClipRect* dlReadClip(DlCommand command, DlCursor& cursor, const ClipRectTable* table) {
    const uint32_t reference = dlClipReference(command);
    if (!dlHasClipReference(dlOpcode(command)) || reference == kNoClip) return nullptr;
    return reference == kInlineClip ? cursor.pointer<const ClipRect>() : &(*table)[reference];
}

}  // namespace vesk
