#include "diag/jpeg/dct.h"

#include <algorithm>
#include <cstring>

namespace vesk {
namespace {

// Two's complement values, held unsigned so that they may wrap.
using Wrapping = uint32_t;
using Pair = std::array<Wrapping, 2>;
using Quad = std::array<Wrapping, 4>;
using Line = std::array<Wrapping, kDctSide>;

constexpr int kFractionBits = 13;
constexpr int kGuardBits = 2;  // kept between the two passes
constexpr int kGainBits = 3;   // the two passes together multiply by 8
constexpr int kRowShift = kFractionBits - kGuardBits;
constexpr int kColumnShift = kFractionBits + kGuardBits + kGainBits;

consteval Wrapping factor(double value) { return Wrapping(value * (1 << kFractionBits) + 0.5); }

constexpr int32_t descale(Wrapping value, int bits) { return int32_t(value + (1u << (bits - 1))) >> bits; }

constexpr uint8_t toSample(int32_t centred) {
    return uint8_t(std::clamp<int16_t>(int16_t(centred + kSampleCentre), 0, UINT8_MAX));
}

// The matrices of both rotations are symmetric, so each serves the transform and its inverse.
[[gnu::always_inline]] inline Pair rotateEven(Wrapping a, Wrapping b) {
    const Wrapping both = (a + b) * factor(0.541196100);
    return {both + a * factor(0.765366865), both - b * factor(1.847759065)};
}

[[gnu::always_inline]] inline Quad rotateOdd(Wrapping a, Wrapping b, Wrapping c, Wrapping d) {
    const Wrapping all = (a + b + c + d) * factor(1.175875602);
    const Wrapping ac = all - (a + c) * factor(0.390180644);
    const Wrapping bd = all - (b + d) * factor(1.961570560);
    const Wrapping ad = (a + d) * factor(0.899976223);
    const Wrapping bc = (b + c) * factor(2.562915447);
    return {a * factor(1.501321110) + ac - ad, b * factor(3.072711026) + bd - bc, c * factor(2.053119869) + ac - bc,
            d * factor(0.298631336) + bd - ad};
}

// The results of both line transforms carry kFractionBits.
Line forwardLine(const Line& in) {
    const Quad sums = {in[0] + in[7], in[1] + in[6], in[2] + in[5], in[3] + in[4]};
    const Wrapping outer = (sums[0] + sums[3]) << kFractionBits;
    const Wrapping inner = (sums[1] + sums[2]) << kFractionBits;
    const Pair even = rotateEven(sums[0] - sums[3], sums[1] - sums[2]);
    const Quad odd = rotateOdd(in[0] - in[7], in[1] - in[6], in[2] - in[5], in[3] - in[4]);
    return {outer + inner, odd[0], even[0], odd[1], outer - inner, odd[2], even[1], odd[3]};
}

[[gnu::always_inline]] inline Line inverseLine(const Line& in) {
    const Wrapping outer = (in[0] + in[4]) << kFractionBits;
    const Wrapping inner = (in[0] - in[4]) << kFractionBits;
    const Pair turned = rotateEven(in[2], in[6]);
    const Quad even = {outer + turned[0], inner + turned[1], inner - turned[1], outer - turned[0]};
    const Quad odd = rotateOdd(in[1], in[3], in[5], in[7]);
    return {even[0] + odd[0], even[1] + odd[1], even[2] + odd[2], even[3] + odd[3],
            even[3] - odd[3], even[2] - odd[2], even[1] - odd[1], even[0] - odd[0]};
}

// Values from kUsed on are known to be zero, which lets the compiler drop their share of the transform.
template <int kUsed = kDctSide>
[[gnu::always_inline]] inline Line loadLine(const int32_t* first, int step) {
    const auto at = [=](int index) { return index < kUsed ? Wrapping(first[index * step]) : 0; };
    return {at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

[[gnu::always_inline]] inline void storeLine(const Line& line, int shift, int32_t* first, int step) {
#pragma GCC unroll 8
    for (int index = 0; index < kDctSide; ++index) first[index * step] = descale(line[index], shift);
}

// For a block whose coefficients all lie in its first kUsed rows and columns.
template <int kUsed>
void inverseCorner(SparseBlock& block, uint8_t* samples, size_t stride) {
    DctBlock rows;
    for (int y = 0; y < kUsed; ++y) {
        int32_t* in = &block.coefficients[y * kDctSide];
        int32_t* out = &rows[y * kDctSide];
        if (block.acPlaces >> (y * kDctSide) & 0xFE) {
            storeLine(inverseLine(loadLine<kUsed>(in, 1)), kRowShift, out, 1);
        } else {
            std::fill_n(out, kDctSide, descale(Wrapping(in[0]) << kFractionBits, kRowShift));
        }
        std::fill_n(in, kUsed, 0);
    }

    DctBlock centred;
    for (int x = 0; x < kDctSide; ++x) {
        storeLine(inverseLine(loadLine<kUsed>(&rows[x], kDctSide)), kColumnShift, &centred[x], kDctSide);
    }
    std::array<uint8_t, kDctSize> clamped;
    std::ranges::transform(centred, clamped.begin(), toSample);
    for (int y = 0; y < kDctSide; ++y) std::memcpy(samples + y * stride, &clamped[y * kDctSide], kDctSide);
}

void inverseFlat(SparseBlock& block, uint8_t* samples, size_t stride) {
    const uint8_t level =
        toSample(descale(Wrapping(block.coefficients[0]) << (kColumnShift - kGainBits), kColumnShift));
    for (int y = 0; y < kDctSide; ++y) std::memset(samples + y * stride, level, kDctSide);
    block.coefficients[0] = 0;
}

}  // namespace

void jpeg_ForwardDct(DctBlock& block) {
    for (int y = 0; y < kDctSide; ++y) {
        int32_t* row = &block[y * kDctSide];
        storeLine(forwardLine(loadLine(row, 1)), kRowShift, row, 1);
    }
    for (int x = 0; x < kDctSide; ++x) {
        storeLine(forwardLine(loadLine(&block[x], kDctSide)), kColumnShift, &block[x], kDctSide);
    }
}

void jpeg_InverseDct(SparseBlock& block, uint8_t* samples, size_t stride) {
    constexpr uint64_t topLeftQuarter = 0x0F0F0F0F;
    if (block.acPlaces == 0) {
        inverseFlat(block, samples, stride);
    } else if ((block.acPlaces & ~topLeftQuarter) == 0) {
        inverseCorner<kDctSide / 2>(block, samples, stride);
    } else {
        inverseCorner<kDctSide>(block, samples, stride);
    }
    block.acPlaces = 0;
}

}  // namespace vesk
