// The plane player, which turns one band's display list into the bits of one plane; 1 is ink. It exists once, and each
// of the two engines is an instance of it.
#pragma once

#include "planes/cells.h"
#include "planes/spans.h"
#include "render/player.h"

namespace vesk {

struct RenderedTile;

// The words of a PlaneBandBuffer.
constexpr size_t kPlaneBufferWords = kBandPixels / 32 + 1;

struct PlanePlay {
    BandPlay band;
    uint32_t* planeBuffer;  // rows of band.wordsPerRow words
    HalftoneRecords halftoneRecords;
};

// From 255 - code to the operation that does to ink what `code` does to light. Inverting all three operands turns a
// truth table back to front.
inline constexpr auto rop_InvertTable = [] {
    std::array<uint8_t, 256> table{};
    for (size_t code = 0; code < table.size(); ++code) {
        for (int bit = 0; bit < 8; ++bit) table[code] |= uint8_t((code >> bit & 1) << (7 - bit));
    }
    return table;
}();

// Made afresh for every play.
struct PlanePlayerState {
    PlanePlay play{};  // without a plane buffer nothing is painted
    int plane = kKeyPlane;
    bool combines = false;  // through the ROP; otherwise the pattern is painted as it is
    PixelBox limits{};      // the band's pixels
    PixelBox clip{};        // those that the running command may paint
    DlCursor cursor;
    uint8_t ropAsWritten = kDefaultRop;
    uint8_t planeRopIndex = kDefaultRop;
    RopFunction rop_CurrentFn = nullptr;
    bool bSkipDraw = false;
    Rgb colourWord = 0;
    const ScreenSet* currentScreenSet = nullptr;
    const HalftoneRecord* cellRecord = nullptr;
    const HalftoneCell* cell = nullptr;  // none for solid ink and for no ink, which the pattern word tells apart
    bool farCell = false;
    uint8_t phaseX = 0, phaseY = 0;
    int levelCache = -1;
};

// A pattern group, as far as its header tells.
struct PlaneGroup {
    RenderedTile& tile;
    PixelBox window;  // all that it can paint of the band
    uint32_t countedSize;
};

// What one engine has of its own.
struct PlaneEngine {
    PlanePlayerState& state;
    const RopTable& ropTable;
    uint32_t& rop_Pattern;
    void (*takePaintState)(DlCommand command, const BandPaintState& paint);
    void (*takeStateWord)(DlCommand word);
    void (*image)();                                // reads the operands too
    bool (*patternGroup)(const PlaneGroup& group);  // false ends the play
};

// Puts the engine into the state in which a play starts: black ink, and the default ROP.
void band_BeginPlanePlay(const PlaneEngine& engine, const PlanePlay& play, int plane, bool combines);
// Returns 1, or 0 when a group has ended the play.
int band_PlayPlaneCommands(const PlaneEngine& engine);

// The steps from which an engine makes its own answers.

void band_SelectPlaneRop(const PlaneEngine& engine, uint8_t code);
void band_SelectPlaneSlot(const PlaneEngine& engine, const PlaneSlot& slot);
void band_TakePhase(PlanePlayerState& state, DlCommand command);
// Plays the enclosed commands with the tile as their pattern; without a tile it reads over them.
void band_PlayPlaneGroup(const PlaneEngine& engine, const PlaneGroup& group, const PlanePattern* tile);

}  // namespace vesk
