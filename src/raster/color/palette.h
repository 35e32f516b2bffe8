// The palette of an indexed colour space. It never changes once set, so saved levels and pattern sources share it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vesk {

constexpr size_t kMaxPaletteBytes = 768;

struct PaletteChunk {
    std::array<uint8_t, kMaxPaletteBytes> bytes;
    uint16_t paletteLength;

    std::span<const uint8_t> span() const { return {bytes.data(), paletteLength}; }
};

// Gives the current level an empty palette of its own; 0 after InsufficientMemory.
int color_AllocPaletteChunk();
void color_ReleasePalette();

}  // namespace vesk
