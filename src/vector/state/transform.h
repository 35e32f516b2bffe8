// From user space to device pixels.
#pragma once

#include "base/geometry.h"

namespace vesk {

FloatPoint state_TransformPoint(FloatPoint user);
// Without the translation.
FloatPoint state_TransformVector(FloatPoint user);

}  // namespace vesk
