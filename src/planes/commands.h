// The shape and mask commands of the plane player. The same handlers serve both engines and their pattern groups.
#pragma once

#include "planes/player.h"

namespace vesk {

enum class Enclosure { band, group };

// Resolves the command's clip reference, reads its operands at the engine's cursor and paints it with the pattern.
// Without a pattern, and for an image, it only reads.
void band_PlaneDrawCommand(const PlaneEngine& engine, DlCommand command, const PlanePattern* pattern,
                           Enclosure enclosure);

}  // namespace vesk
