// Glyphs and pen stamps into the display lists, under the paint clip.
#pragma once

#include <span>

#include "base/geometry.h"
#include "text/glyph.h"
#include "vector/stroke/pen_stamp.h"

namespace vesk {

// The box runs from the object's first to its last pixel. Both return false when memory has run out.
bool ge_FillMaskObject(const FixedBox& box, CachedGlyph& glyph);
// A stamp keeps only what lies on the kept side of every cut.
bool ge_FillMaskObject(const FixedBox& box, const PenStamp& stamp, std::span<const StampCut> cuts = {});

}  // namespace vesk
