// The scalar parameters that every drawing operator reads, and the dash pattern.
#pragma once

#include <array>
#include <cstdint>

#include "base/geometry.h"
#include "base/owners.h"

namespace vesk {

struct FontRecord;

enum class LineCap : uint8_t { butt, round, square, triangle };
enum class LineJoin : uint8_t { miter, round, bevel, none };
enum class FillRule : uint8_t { nonZero, evenOdd };
enum class CharTransform : uint8_t { none, angle, scale, shear };

constexpr uint8_t kDefaultRop = 252;
constexpr uint16_t kDefaultMiterLimit = 10;

struct GraphicsState {
    LineCap lineCap = LineCap::butt;
    LineJoin lineJoin = LineJoin::miter;
    uint16_t miterLimit = kDefaultMiterLimit;
    uint16_t penWidth = 1;
    FillRule fillMode = FillRule::nonZero;
    FillRule clipMode = FillRule::nonZero;

    float charAngle = 0;
    float charScaleX = 1, charScaleY = 1;
    float charShearX = 0, charShearY = 0;
    float charBoldValue = 0;
    uint8_t charSubMode = 0;
    uint8_t writingMode = 0;
    std::array<CharTransform, 3> charTransformOrder{};  // in the order last set; unused slots come last

    FontRecord* currentFont = nullptr;
    uint16_t currentSymbolSet = 0xFFFF;
    uint16_t fontKind = 0;
    float charSize = 0;

    AffineMatrix ctm;
    AffineMatrix pageBaseMatrix;  // the scale of the session's units
    AffineMatrix pageMatrix;      // page scale and rotation as the text code wants them
    bool pageMatrixActive = false;
    uint8_t pageQuarterTurns = 0;  // rotation kept out of pageMatrix while that is not active

    bool paintTxMode = false;
    bool sourceTxMode = false;
    uint8_t rop3 = kDefaultRop;
    uint8_t effectiveRop3 = kDefaultRop;  // with the transparency modes and a null brush folded in
};

constexpr size_t kMaxDashElements = 256;

// The elements of one dash pattern, in user units.
using DashChunk = Block<float>;

struct DashState {
    Shared<DashChunk> elements;  // none for a solid line
    float offset = 0;
};

inline GraphicsState graphicsState;
inline DashState dashState;

// Recomputes effectiveRop3; to be called when the brush has changed.
void rop_UpdateEffective();
// The effective code as it would be without source transparency.
uint8_t rop_EffectiveOpaqueSource();
void rop_ResetState();

}  // namespace vesk
