// The attribute list of the running operator, and the checker that operators declare their rules to.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "base/attribute_id.h"
#include "base/error.h"
#include "base/geometry.h"

namespace vesk {

// A set of data types. The type with the tag byte t is bit t - 0xC0.
enum class Types : uint64_t {
    ubyte = 1,
    uint16 = ubyte << 1,
    uint32 = ubyte << 2,
    sint16 = ubyte << 3,
    sint32 = ubyte << 4,
    real32 = ubyte << 5,
    ubyteArray = ubyte << 8,
    uint16Array = uint16 << 8,
    sint16Array = sint16 << 8,
    real32Array = real32 << 8,
    ubyteXy = ubyte << 16,
    uint16Xy = uint16 << 16,
    sint16Xy = sint16 << 16,
    real32Xy = real32 << 16,
    point = ubyteXy | uint16Xy | sint16Xy,
    box = (ubyte | uint16 | sint16) << 32,
    name = ubyteArray | uint16Array,
    any = UINT64_MAX,
};

constexpr Types operator|(Types a, Types b) { return Types(uint64_t(a) | uint64_t(b)); }

struct Attribute {
    AttributeId id = AttributeId::pending;
    uint8_t tag = 0;  // 0: an id without a value
    uint16_t count = 0;
    uint8_t inPlace[16] = {};        // scalars, pairs and boxes
    const uint8_t* array = nullptr;  // the elements of an array, in the arena

    bool is(Types types) const { return types == Types::any || (tag != 0 && (uint64_t(types) >> (tag & 0x3F) & 1)); }
    bool isArray() const { return (tag & 0xF8) == 0xC8; }
    size_t elementSize() const { return size_t("\1\2\4\2\4\4\0\0"[tag & 7]); }
    std::span<const uint8_t> bytes() const { return {isArray() ? array : inPlace, count * elementSize()}; }

    // Element `index` of any type; a real is truncated by the first and an integer converted by the second.
    int32_t integer(size_t index = 0) const;
    float real(size_t index = 0) const;
};

struct AttributeList {
    std::array<Attribute, 33> entries;
    size_t attributeCount = 0;

    std::span<const Attribute> span() const { return {entries.data(), attributeCount}; }
};

inline AttributeList attributeList;

enum class Presence { required, optional };

struct AttributeRule {
    AttributeId id;
    Types types;
    Presence presence;
    Subsystem typeErrorIn = Subsystem::kernel;
    // A test of the value that is made at once, before the other attributes are looked at; 0 after an error.
    int (*check)(const Attribute&) = nullptr;
};

// Walks the list from its last entry: IllegalAttribute, IllegalAttributeDataType or the rule's own check, and then
// MissingAttribute. Returns 1, or 0 after recording the error.
int kernel_CheckAttributes(std::span<const AttributeRule> rules);
int kernel_CheckNoAttributes();
// The same for an operator with one required attribute, which it returns; null after an error.
const Attribute* kernel_SoleAttribute(AttributeId id, Types types, Subsystem typeErrorIn = Subsystem::kernel);

// A check for an AttributeRule.
template <int32_t kLargest, Subsystem kSubsystem>
int kernel_AtMost(const Attribute& attribute) {
    return attribute.integer() <= kLargest ? 1 : error_Set(Error::IllegalAttributeValue, kSubsystem);
}

// Of an attribute that is given twice the first counts.
const Attribute* kernel_Find(AttributeId id);
inline bool kernel_Has(AttributeId id) { return kernel_Find(id) != nullptr; }

// The values of checked attributes; one that is absent reads as 0.
uint32_t kernel_Unsigned(AttributeId id, uint32_t absent = 0);
int32_t kernel_Signed(AttributeId id);
float kernel_Real(AttributeId id);
PixelPoint kernel_IntegerXy(AttributeId id);
FloatPoint kernel_RealXy(AttributeId id);
FloatBox kernel_RealBox(AttributeId id);

}  // namespace vesk
