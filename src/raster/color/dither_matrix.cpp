#include "raster/color/dither_matrix.h"

namespace vesk {
namespace {

// Moves entry (x, y) to place(x, y) of a matrix of the given size.
template <class Place>
bool rearrange(DitherMatrix& matrix, int width, int height, Place&& place) {
    DitherMatrix moved{width, height, Block<uint8_t>::allocate(mem_Product(width, height))};
    if (!moved.thresholds) return false;
    const uint8_t* entry = matrix.thresholds.data();
    for (int y = 0; y < matrix.height; ++y) {
        for (int x = 0; x < matrix.width; ++x) {
            const PixelPoint to = place(x, y);
            moved.thresholds[size_t(to.y) * width + to.x] = *entry++;
        }
    }
    matrix = std::move(moved);
    return true;
}

}  // namespace

bool ht_RotateMatrix(DitherMatrix& matrix, int clockwiseQuarterTurns) {
    const int w = matrix.width, h = matrix.height;
    switch (clockwiseQuarterTurns) {
        case 1: return rearrange(matrix, h, w, [=](int x, int y) { return PixelPoint{h - 1 - y, x}; });
        case 2: return rearrange(matrix, w, h, [=](int x, int y) { return PixelPoint{w - 1 - x, h - 1 - y}; });
        case 3: return rearrange(matrix, h, w, [=](int x, int y) { return PixelPoint{y, w - 1 - x}; });
        default: return true;
    }
}

bool ht_ShiftBlock(DitherMatrix& matrix, PixelPoint origin) {
    if (origin == PixelPoint{}) return true;
    const int w = matrix.width, h = matrix.height;
    return rearrange(matrix, w, h, [=](int x, int y) { return PixelPoint{(origin.x + x) % w, (origin.y + y) % h}; });
}

}  // namespace vesk
