// The calls into the output library, each with what its failure means. All return false when that failure counts.
#pragma once

#include <cstdint>

namespace vesk {

// A failure only deletes the spooler job, unless the disk is full and the user stops the job.
bool out_StartJob();
// Reads the printer's status first.
bool out_StartDoc();

// A failure of these cancels the job's output; once it is cancelled, the first three call nothing.
bool out_StartPage(int width, int height);
bool out_SendStrip(uint8_t* rgb, int firstLine, int lineCount, uint8_t* tags);
bool out_EndPage();
// Its failure counts only while the output is not cancelled.
bool out_EndDoc();

}  // namespace vesk
