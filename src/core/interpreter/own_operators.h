// Lets the module run operators of its own, with attributes that it makes by hand.
#pragma once

#include <initializer_list>
#include <string_view>

#include "base/attributes.h"
#include "base/opcode.h"

namespace vesk {

Attribute kernel_UbyteAttribute(AttributeId id, uint8_t value);
Attribute kernel_Uint16Attribute(AttributeId id, uint16_t value);
Attribute kernel_Uint16XyAttribute(AttributeId id, uint16_t x, uint16_t y);
// A ubyte array that refers to the text.
Attribute kernel_TextAttribute(AttributeId id, std::string_view text);

// Replaces the attribute list. Does nothing when the operator may not run now, or when memory has run out.
void kernel_RunOwnOperator(Opcode opcode, std::initializer_list<Attribute> attributes = {});
void kernel_SelectFont(std::string_view name, uint16_t charSize, uint16_t symbolSet);

}  // namespace vesk
