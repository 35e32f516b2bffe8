// The two plane engines. All that tells one from the other is in this header and its source file.
//
//                 engine A                                      engine B
//   passes        one that prepares cells, then one per plane   one per plane, with the cells as it finds them
//   combines      in a monochrome band                          with bUseRop
//   otherwise     leaves out what reads the destination         paints every object
//   images        handed to the colour renderer                 passed over
//   pattern tile  halftoned; a failure skips the group          halftoned only when anchored; a failure ends the play
#pragma once

#include "planes/player.h"

namespace vesk {

// Set by the band output before each play.
struct PlanePassA {
    bool bPrePass = false;
    bool bColorBand = false;
    int curPlane = kKeyPlane;
};

struct PlanePassB {
    bool bUseRop = false;
    int planeNumber = 0;  // in the order of output, so 0 is black
};

inline PlanePassA planePassA;
inline PlanePassB planePassB;

inline uint32_t rop_PatternB = 0;
extern const RopTable rop_TableB;

// Both return 1, or 0 when a pattern group has ended the play.
int band_PlanePlayList(const PlanePlay& play);
int band_BPlayList(const PlanePlay& play);

}  // namespace vesk
