// The drawing commands of the colour player. The same handlers serve the brush, pattern groups and the mask pass.
#pragma once

#include "render/painter.h"

namespace vesk {

// Resolves the command's clip reference, reads its operands at the player's cursor and draws it.
void band_RgbDrawCommand(DlCommand command, Pattern pattern);

// The next command chooses its painter afresh; for the start of a band.
void band_RgbForgetPainter();

// Plays a pattern group, from the words behind its command word to its last enclosed command.
void band_RgbPatternGroup(DlCommand header);

}  // namespace vesk
