// Images into the band that is being played.
#pragma once

#include "vector/list/dl_format.h"

namespace vesk {

struct ImageRecord;

// Reads the record's pointer at the player's cursor and draws it.
void band_RgbCmdImage(DlCommand command);
void band_RenderImage(ImageRecord* image);

}  // namespace vesk
