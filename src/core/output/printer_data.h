// The callback through which the output library hands its printer data back.
#pragma once

#include <cstdint>

namespace vesk {

// `kind` is a VeskDataKind. Returns 1, or 0 when printing has stopped.
int out_WritePrinterData(const void* data, uint32_t length, uint8_t kind);

}  // namespace vesk
