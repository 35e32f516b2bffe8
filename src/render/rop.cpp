/*
 * Builds the raster operation table at compile time.
 */
#include "render/rop.h"

namespace vesk {

// Entries read rop_PatternA when called, so set it first.
constinit const RopTable rop_TableA = rop_MakeTable<rop_PatternA>();

}  // namespace vesk
