// What the writers of shapes and masks share: the words of one command, and its way into every band it touches.
#pragma once

#include <initializer_list>

#include "raster/pattern/tile.h"
#include "vector/list/writer.h"

namespace vesk {

struct CommandWords {
    std::array<uint32_t, 9> words;
    size_t count = 0;

    void add(std::initializer_list<uint32_t> more) {
        for (const uint32_t word : more) words[count++] = word;
    }
    std::span<const uint32_t> span() const { return {words.data(), count}; }
};

inline DlCommand markedCommand(DlOpcode opcode, uint32_t operand = 0) {
    return dlCommand(opcode, writer.brushMarker << 12 | operand);
}

// Starts a command with its clip reference: none when `extent` lies within the paint clip's bounds. False when memory
// ran out.
bool ge_BeginClippedCommand(CommandWords& command, DlOpcode opcode, const FixedBox& extent);

// Calls write(band, first row, last row) for the bands that take commands, after flagging and preparing each.
template <class Write>
bool ge_ForEachBand(int top, int bottom, uint16_t content, Write&& write) {
    const BandRange bands = ge_BandsOfRows(top, bottom);
    for (int band = bands.first; band <= bands.last; ++band) {
        displayLists.bandContentFlags[band] |= content;
        if (writer.groupMode && !writer.bands[band].bandGroupHeader) continue;
        const int bandTop = band * page.linesPerBand;
        if (!ge_PrepareBandColour(band)) return false;
        if (!write(band, std::max(top, bandTop), std::min(bottom, bandTop + page.linesPerBand - 1))) return false;
    }
    return true;
}

inline bool ge_CountsCost() { return !writer.groupMode || writer.curTile->addsCost; }

// cost(rows) estimates the work of painting that many rows of the command.
template <class Cost>
bool ge_WriteToBands(int top, int bottom, uint16_t content, std::span<const uint32_t> words, Cost&& cost) {
    return ge_ForEachBand(top, bottom, content, [&](int band, int first, int last) {
        if (ge_CountsCost()) displayLists.bands[band].renderCost += cost(int64_t(last - first + 1));
        return ge_AppendCommand(band, words);
    });
}

// The cost estimates count in whole words of 32 pixels.
constexpr int64_t wordFloor(int64_t x) { return x & ~31; }
constexpr int64_t wordCeiling(int64_t x) { return wordFloor(x + 31); }

}  // namespace vesk
