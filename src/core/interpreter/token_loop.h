// The token loop, which collects attributes and runs operators.
#pragma once

namespace vesk {

enum class LoopEnd {
    endOfJob,  // EndSession, ESC or the end of the data
    checkpoint,
    fault,
};

// With `stopAtCheckpoint` it also returns after the EndPage that reaches the collate checkpoint.
LoopEnd kernel_RunTokenLoop(bool stopAtCheckpoint);

// Empties the attribute list and its arena.
void kernel_ClearAttributes();

}  // namespace vesk
