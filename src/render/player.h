// The colour band player, which turns one band's display list into pixels and tags.
#pragma once

#include "base/rgb.h"
#include "raster/color/screen.h"
#include "render/band_buffers.h"
#include "vector/list/dl_format.h"

namespace vesk {

// One band's list and where it goes.
struct BandPlay {
    int bandTop, bandBottom;  // page lines, inclusive
    int leftX, rightX;        // the first column, which is 0, and the number of columns
    int wordsPerRow;
    int commandCount;
    const BandDlBlock* firstBlock;
    const ClipRectTable* clipTable;

    PixelBox pixels() const { return {leftX, bandTop, rightX - 1, bandBottom}; }
};

// Only the first form makes printed pages; the halftoning output modes use the others.
enum class PaintForm {
    live,
    maskPass,  // mark in BandPaintedMask what needs contone rendering, and paint nothing
    masked,    // paint only what is marked
    screened,  // only images are drawn, and they go into one-bit planes
};

struct BandPlayerState {
    BandPlay band{};
    PixelBox limits{};  // the band's pixels
    PixelBox clip{};    // those that the running command may paint
    DlCursor cursor;
    Rgb brushColour = 0;
    Rgb sourceColour = 0;
    uint8_t rop_CurrentIndex = kDefaultRop;
    bool paintTx = false;
    bool sourceTx = false;
    bool readsDest = false;
    const ScreenSet* currentScreenSet = nullptr;
};

// Set by the band output around its plays.
struct BandOutputMode {
    PaintForm form = PaintForm::live;
    bool lastPass = true;  // no further play of this band follows, so images that end in it may be released
};

inline BandPlayerState bandPlayer;
inline BandOutputMode bandMode;

// Puts the player into the state in which every band starts.
void band_RgbBeginBand(const BandPlay& band);
int band_RgbPlayList(const BandPlay& band);

}  // namespace vesk
