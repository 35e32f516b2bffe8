// Reads attribute values from the input; the elements of arrays go into an arena that lives for one operator.
#pragma once

#include "base/attributes.h"

namespace vesk {

constexpr uint8_t kUbyteTag = 0xC0;
constexpr uint8_t kUint16Tag = 0xC1;

// For the tag that the entry holds. When the data ends it fails without recording an error.
int kernel_ReadAttributeValue(Attribute& attribute);
void kernel_ResetAttributeArena();

}  // namespace vesk
