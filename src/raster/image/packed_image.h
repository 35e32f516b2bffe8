// PackedImageData: literal, nibble-delta and repeat runs over 252-byte blocks, in which cached images wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vesk {

// The commands follow it.
struct PackedImageData {
    int32_t totalLength;  // with this header
    int32_t rawLength;
    uint8_t bytesPerPixel;
    uint8_t unused[3];
};

static_assert(sizeof(PackedImageData) == 12);

// Returns the length of the packed form and writes as much of it as fits, so an empty `out` only measures. Input of at
// most 14 bytes is not packed: the result is its own length.
size_t img_PackDelta(std::span<uint8_t> out, std::span<const uint8_t> in, int bytesPerPixel);

struct PackedSize {
    size_t length = 0;  // as img_PackDelta gives it
    // Packed over its own bytes, how far the packed form would run ahead of the bytes read at most.
    size_t lead = 0;
};

PackedSize img_MeasurePacked(std::span<const uint8_t> in, int bytesPerPixel);
// Writes the packed form of `data` over the data itself, so that packing needs no memory of its own; worth it only
// when the measured length is shorter than the data. `staging` must hold the measured lead.
void img_PackInPlace(std::span<uint8_t> data, int bytesPerPixel, std::span<uint8_t> staging);

// Returns the number of bytes written. Stops at the end of either span and at the lengths in the header.
size_t img_UnpackDelta(std::span<uint8_t> out, std::span<const uint8_t> packed);

// Between whole pixels and one plane per component. Bytes behind the last whole pixel are copied as they are.
void img_Planarise(uint8_t* out, std::span<const uint8_t> in, int bytesPerPixel);
void img_Interleave(uint8_t* out, std::span<const uint8_t> in, int bytesPerPixel);

}  // namespace vesk
