// The tie between the download operators and the font that they are filling.
#pragma once

#include "text/fonts/font_record.h"

namespace vesk {

// For a font that is being deleted: the download operators let go of it, and of its unfinished header.
void font_AbandonDownload(const FontRecord& font);

}  // namespace vesk
