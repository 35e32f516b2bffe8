// What a pen or brush keeps of its raster pattern.
#pragma once

#include "base/owners.h"

namespace vesk {

struct PatternRef {
    Block<uint8_t> pixels;
};

}  // namespace vesk
