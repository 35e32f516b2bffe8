/*
 * Checks the attributes of BeginPage and then copies them into the page state. Both checks run
 * before the first store, so a refused call leaves the page's medium and orientation untouched.
 * After that nothing can fail: a source, orientation or medium out of range raises a warning and
 * is mostly replaced by 0. The medium comes either from a table code or name, or from a custom
 * size with its units.
 */
#include "core/page/page_attributes.h"

#include "base/attributes.h"
#include "base/job_record.h"
#include "core/page/media.h"

namespace vesk {
namespace {

using enum AttributeId;

constexpr uint32_t kLastKnownMediaSource = 9;
// Source 10 draws the warning but is kept; 11 and above draw it and become 0.
constexpr uint32_t kLastKeptMediaSource = 10;
constexpr uint32_t kLastOrientation = 3;
constexpr uint8_t kPlainReverseMode = 2;

// Each rule is optional by itself, because what is required depends on the combination, which is
// tested after the types.
int checkPresence() {
    static constexpr AttributeRule rules[] = {
        {MediaSize, Types::ubyte | Types::ubyteArray, Presence::optional},
        {MediaSource, Types::ubyte, Presence::optional},
        {MediaType, Types::any, Presence::optional},
        {Orientation, Types::ubyte, Presence::optional},
        {CustomMediaSize, Types::uint16Xy | Types::real32Xy, Presence::optional},
        {CustomMediaSizeUnits, Types::ubyte, Presence::optional},
        {SimplexPageMode, Types::ubyte, Presence::optional},
        {DuplexPageMode, Types::ubyte, Presence::optional},
        {DuplexPageSide, Types::ubyte, Presence::optional},
    };
    if (!kernel_CheckAttributes(rules)) return 0;
    const bool tabled = kernel_Has(MediaSize);
    const bool customSize = kernel_Has(CustomMediaSize);
    const bool customUnits = kernel_Has(CustomMediaSizeUnits);
    // DuplexPageMode excludes SimplexPageMode, and DuplexPageSide has no meaning without
    // DuplexPageMode.
    const bool sidesClash = kernel_Has(DuplexPageMode) ? kernel_Has(SimplexPageMode) : kernel_Has(DuplexPageSide);
    // A clash is reported before a gap. MediaSize with CustomMediaSizeUnits is an illegal
    // combination, while CustomMediaSize without its units is a missing attribute.
    if ((tabled && (customSize || customUnits)) || sidesClash) return error_Set(Error::IllegalAttributeCombination);
    return kernel_Has(Orientation) && (tabled || (customSize && customUnits)) ? 1 : error_Set(Error::MissingAttribute);
}

int checkValues() {
    // Both comparisons are false for a NaN, so it is refused along with zero, negative and
    // oversized lengths.
    const auto isLength = [](float length) { return length > 0 && length <= 65535; };
    const FloatPoint size = kernel_RealXy(CustomMediaSize);
    const bool legal = kernel_Unsigned(SimplexPageMode) == 0 && kernel_Unsigned(DuplexPageMode) <= 1 &&
                       kernel_Unsigned(DuplexPageSide) <= 1 &&
                       kernel_Unsigned(CustomMediaSizeUnits) <= uint32_t(vesk::Measure::tenthOfMillimetre) &&
                       (!kernel_Has(CustomMediaSize) || (isLength(size.x) && isLength(size.y)));
    return legal ? 1 : error_Set(Error::IllegalAttributeValue, Subsystem::page);
}

void takeMediaSource() {
    const uint32_t source = kernel_Unsigned(MediaSource);
    if (source > kLastKnownMediaSource) error_AddWarning(Error::IllegalMediaSource);
    page.mediaSource = source > kLastKeptMediaSource ? 0 : uint8_t(source);
}

void takeOrientation() {
    static constexpr int kMatrixRotations[] = {1, 0, 3, 2};
    uint32_t orientation = kernel_Unsigned(Orientation);
    if (orientation > kLastOrientation) error_AddWarning(Error::IllegalOrientation);
    // The value as asked for is kept here, before the reverse mode and the range limit change it.
    page.requestedOrientation = uint8_t(orientation);
    // In this reverse mode orientations 2 and 3 fold onto 0 and 1, so 3 is stored as 1 and its
    // matrix rotation is 0.
    if (printJobInfo.reverseMode == kPlainReverseMode && orientation > 1) orientation -= 2;
    // Keeps the index into kMatrixRotations within its four entries.
    if (orientation > kLastOrientation) orientation = 0;
    page.pageOrientation = page.currentOrientation = uint8_t(orientation);
    page.matrixRotation = kMatrixRotations[orientation];
}

// The size comes as a name or as a code. Custom is refused here even by name, since its dimensions
// come through the other attributes; it and unknown media fall back to code 0, Letter.
void takeMediaSize(const Attribute& size) {
    page.mediaCode = size.isArray() ? page_MediaCodeOfName(size.bytes()) : uint8_t(size.integer());
    if (page.mediaCode < kCustomMedia) return;
    error_AddWarning(Error::IllegalMediaSize);
    page.mediaCode = 0;
}

// Reached without MediaSize, where checkPresence has required both the size and the units, and
// checkValues has limited the units to the last value of Measure.
void takeCustomSize() {
    const FloatPoint size = kernel_RealXy(CustomMediaSize);
    page.mediaCode = kCustomMedia;
    page.customMediaWidth = size.x;
    page.customMediaHeight = size.y;
    page.customMediaUnits = vesk::Measure(kernel_Unsigned(CustomMediaSizeUnits));
}

}  // namespace

int page_TakeAttributes() {
    if (!checkPresence() || !checkValues()) return 0;
    takeMediaSource();
    takeOrientation();
    if (const Attribute* size = kernel_Find(MediaSize)) {
        takeMediaSize(*size);
    } else {
        takeCustomSize();
    }
    return 1;
}

}  // namespace vesk
