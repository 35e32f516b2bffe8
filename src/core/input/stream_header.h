// The check of the PCL XL stream header with which every user stream begins.
#pragma once

namespace vesk {

// Reads it through the current hooks. When the data ends it fails without recording an error.
int kernel_CheckStreamHeader();

}  // namespace vesk
