// The drawing commands of the colour player. The same handlers serve the brush, pattern groups and the mask pass.
#pragma once

#include "render/painter.h"

namespace vesk {

// Resolves the command's clip reference, reads its operands at the player's cursor and draws it.
void band_RgbDrawCommand(DlCommand command, Pattern pattern);
// Draws a trapezoid list of the brush and the lists that come straight after it, of the band's `following` commands.
// Returns how many of those it took.
int band_RgbDrawTrapezoidLists(DlCommand command, int following);

// The next command chooses its painter afresh; for the start of a band.
void band_RgbForgetPainter();

// Plays a pattern group, from the words behind its command word to its last enclosed command.
void band_RgbPatternGroup(DlCommand header);

}  // namespace vesk
