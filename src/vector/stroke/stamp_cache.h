// The job's pen stamps: one for each pen width and CTM that has drawn a round cap or join.
#pragma once

#include "vector/stroke/pen_stamp.h"

namespace vesk {

// Draws the stamp of the current pen, centred on the point and cut by the lines given. A want of memory shows in
// memFailed.
void vector_PutStamp(FixedPoint centre, const StampCuts& cuts = {});
// To be called when the pen may have changed.
void vector_ForgetCurrentStamp();
void vector_FreePenStamps();

}  // namespace vesk
