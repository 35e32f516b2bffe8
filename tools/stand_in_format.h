// The printer data of the stand-in output library: frames, each a Frame and, for a strip, its rows.
#pragma once

#include <cstdint>

namespace vesk::tools {

enum class FrameKind : uint32_t { header = 'H', pageStart = 'P', strip = 'S', pageEnd = 'E', tail = 'T' };

// A strip is followed by `lines` rows of `width` R, G, B pixels, and then by as many tag bytes.
struct Frame {
    FrameKind kind;
    uint32_t width;
    uint32_t lines;
    uint32_t firstLine;
};

}  // namespace vesk::tools
