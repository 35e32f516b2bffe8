/*
 * Checks the attributes collected in attributeList against an operator's rules, and reads their
 * values by id. The checks come first, because the readers convert whatever element type the tag
 * names and test neither the type nor the number of elements. Pointers handed out lead into the
 * shared list, so they are good only until it changes.
 */
#include "base/attributes.h"

#include <algorithm>

#include "base/bytes.h"

namespace vesk {
namespace {

// The low three bits of a tag.
enum class Element { ubyte, uint16, uint32, sint16, sint32, real32 };

const Attribute& findOrZero(AttributeId id) {
    static constexpr Attribute zero{};
    const Attribute* found = kernel_Find(id);
    return found ? *found : zero;
}

}  // namespace

int32_t Attribute::integer(size_t index) const {
    const uint8_t* element = bytes().data() + index * elementSize();
    switch (Element(tag & 7)) {
        case Element::ubyte: return *element;
        case Element::uint16: return loadLittle<uint16_t>(element);
        case Element::sint16: return loadLittle<int16_t>(element);
        case Element::real32: return toInt(loadLittle<float>(element));
        // A uint32 comes back with its bits unchanged, 0xFFFFFFFF as -1, and kernel_Unsigned's
        // cast restores it.
        default: return loadLittle<int32_t>(element);
    }
}

float Attribute::real(size_t index) const {
    if (Element(tag & 7) == Element::real32) return loadLittle<float>(bytes().data() + index * sizeof(float));
    return float(integer(index));
}

int kernel_CheckAttributes(std::span<const AttributeRule> rules) {
    // Goes from the last attribute to the first, so of several bad ones the last is reported. A
    // missing attribute is reported only once those present have passed.
    for (size_t i = attributeList.attributeCount; i-- > 0;) {
        const Attribute& attribute = attributeList.entries[i];
        const auto rule = std::ranges::find(rules, attribute.id, &AttributeRule::id);
        if (rule == rules.end()) return error_Set(Error::IllegalAttribute);
        if (!attribute.is(rule->types)) return error_Set(Error::IllegalAttributeDataType, rule->typeErrorIn);
        // No error is set here, so the rule's check has to record its own.
        if (rule->check && !rule->check(attribute)) return 0;
    }
    for (const AttributeRule& rule : rules) {
        if (rule.presence == Presence::required && !kernel_Has(rule.id)) return error_Set(Error::MissingAttribute);
    }
    return 1;
}

int kernel_CheckNoAttributes() { return kernel_CheckAttributes({}); }

const Attribute* kernel_SoleAttribute(AttributeId id, Types types, Subsystem typeErrorIn) {
    const AttributeRule rules[] = {{id, types, Presence::required, typeErrorIn}};
    // Passing means that the list is not empty and holds no other id, so the first entry is the
    // one wanted.
    return kernel_CheckAttributes(rules) ? &attributeList.entries[0] : nullptr;
}

const Attribute* kernel_Find(AttributeId id) {
    for (const Attribute& attribute : attributeList.span()) {
        // Of duplicates the first one counts, though kernel_CheckAttributes tests them all.
        if (attribute.id == id) return &attribute;
    }
    return nullptr;
}

uint32_t kernel_Unsigned(AttributeId id, uint32_t absent) {
    const Attribute* found = kernel_Find(id);
    return found ? uint32_t(found->integer()) : absent;
}

int32_t kernel_Signed(AttributeId id) { return findOrZero(id).integer(); }

float kernel_Real(AttributeId id) { return findOrZero(id).real(); }

PixelPoint kernel_IntegerXy(AttributeId id) {
    const Attribute& pair = findOrZero(id);
    return {pair.integer(0), pair.integer(1)};
}

FloatPoint kernel_RealXy(AttributeId id) {
    const Attribute& pair = findOrZero(id);
    return {pair.real(0), pair.real(1)};
}

FloatBox kernel_RealBox(AttributeId id) {
    const Attribute& box = findOrZero(id);
    return {box.real(0), box.real(1), box.real(2), box.real(3)};
}

}  // namespace vesk
