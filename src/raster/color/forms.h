// The colour operators have several forms each, told apart by which of their attributes are present.
#pragma once

#include <initializer_list>

#include "base/attributes.h"

namespace vesk {

// Bit i stands for the attribute of rule i.
using Form = uint32_t;

// The one value that PaletteDepth, PrimaryDepth and DitherMatrixDepth may have.
constexpr uint32_t kEightBitDepth = 2;

constexpr Form formOf(std::span<const AttributeRule> rules, std::initializer_list<AttributeId> ids) {
    Form form = 0;
    for (const AttributeId id : ids) {
        form |= 1u << (std::ranges::find(rules, id, &AttributeRule::id) - rules.begin());
    }
    return form;
}

// Checks the attribute list and returns its form; 0 after an error, which an empty list is.
inline Form color_CheckForm(std::span<const AttributeRule> rules) {
    if (attributeList.attributeCount == 0) return error_Set(Error::MissingAttribute);
    if (!kernel_CheckAttributes(rules)) return 0;
    Form form = 0;
    for (const Attribute& attribute : attributeList.span()) form |= formOf(rules, {attribute.id});
    return form;
}

}  // namespace vesk
