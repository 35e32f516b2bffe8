#include "raster/color/screen.h"

#include <algorithm>
#include <span>

#include "base/fixed.h"
#include "base/hash_index.h"

namespace vesk {
namespace {

// A clustered-dot screen on a square matrix. Its lattice runs `across` and `down` whole periods over the matrix, so
// the matrix repeats without a seam.
struct ScreenDesign {
    int side;
    int across, down;
    uint8_t corner[2][16];  // the fixed values with which the first two rows begin
};

// About 106 lines per inch each; cyan at 15 degrees, magenta at 75, yellow and black at 45.
constexpr ScreenDesign kDesigns[kPlaneCount] = {
    {88,
     15,
     4,
     {{255, 253, 221, 134, 112, 198, 227, 183, 84, 2, 15, 120, 207, 178, 103, 57},
      {254, 252, 226, 190, 215, 249, 252, 231, 131, 66, 108, 173, 202, 114, 8, 1}}},
    {88,
     4,
     15,
     {{255, 253, 230, 165, 204, 236, 250, 223, 102, 23, 62, 143, 192, 122, 37, 6},
      {254, 251, 212, 94, 69, 138, 209, 163, 77, 2, 10, 126, 218, 214, 140, 97}}},
    {128,
     16,
     16,
     {{255, 253, 210, 33, 1, 8, 102, 243, 254, 252, 208, 39, 1, 12, 107, 245},
      {254, 250, 198, 56, 2, 20, 125, 231, 253, 248, 196, 61, 5, 25, 129, 233}}},
    {88,
     11,
     11,
     {{255, 254, 235, 151, 125, 216, 239, 205, 91, 2, 12, 135, 223, 202, 114, 64},
      {255, 253, 238, 211, 230, 252, 254, 241, 148, 75, 121, 198, 219, 128, 5, 1}}},
};

constexpr int kLargestSide = 128;
constexpr int kWaveHeight = 512;
constexpr int kScatterStride = 2963;  // a prime: visits every entry of a matrix once, far from the one before

// Falls smoothly from kWaveHeight at phase 0 to 0 at half a period. In integers, to be the same on every platform.
int wave(int phase, int period) {
    const int half = period / 2;
    const int rise = int(magnitude(floorMod(phase, period) - half));
    return kWaveHeight * rise * rise * (3 * half - 2 * rise) / (half * half * half);
}

// Lowest in the centre of a dot.
int spotValue(const ScreenDesign& design, int entry) {
    const int x = entry % design.side, y = entry / design.side;
    return wave(x * design.across + y * design.down, design.side) +
           wave(y * design.across - x * design.down, design.side);
}

// Dots spread on paper, so coverage grows slowly at first and most thresholds are high ones.
uint8_t thresholdOfRank(int64_t rank, int64_t count) {
    const int64_t above = count - 1 - rank;
    return uint8_t(255 - 255 * above * above / (count * count));
}

void buildMatrix(const ScreenDesign& design, std::span<uint8_t> thresholds) {
    const int count = design.side * design.side;
    std::array<int, 2 * kWaveHeight + 1> nextRank{};
    for (int entry = 0; entry < count; ++entry) ++nextRank[spotValue(design, entry)];
    std::exclusive_scan(nextRank.begin(), nextRank.end(), nextRank.begin(), 0);
    for (int visit = 0; visit < count; ++visit) {
        const int entry = visit * kScatterStride % count;
        thresholds[entry] = thresholdOfRank(nextRank[spotValue(design, entry)]++, count);
    }
    for (int row = 0; row < 2; ++row) std::ranges::copy(design.corner[row], &thresholds[row * design.side]);
}

MatrixSet buildDeviceSet() {
    static uint8_t deviceMatrixTable[kPlaneCount][kLargestSide * kLargestSide];
    MatrixSet set;
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        const ScreenDesign& design = kDesigns[plane];
        buildMatrix(design, deviceMatrixTable[plane]);
        set.screens[plane] = {design.side, design.side, 0, 0, deviceMatrixTable[plane]};
    }
    return set;
}

}  // namespace

const MatrixSet& ht_MatrixSet(const Shared<MatrixSet>& set) {
    if (set) return *set;
    static const MatrixSet deviceSet = buildDeviceSet();
    return deviceSet;
}

bool ht_SameScreens(const Shared<MatrixSet>& a, const Shared<MatrixSet>& b) {
    return a == b || ht_MatrixSet(a).screens == ht_MatrixSet(b).screens;
}

uint64_t ht_HashScreens(const Shared<MatrixSet>& set) {
    if (!set) return 0;
    uint64_t hash = uintptr_t(set->downloaded.data());
    for (const PlaneScreen& screen : set->screens) hash = hashWord(hash, screen.originX << 16 | screen.originY);
    return hash;
}

}  // namespace vesk
