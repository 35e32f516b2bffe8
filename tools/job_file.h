// What a host does to a job file before the module can take it.
#pragma once

#include <cstdio>

#include "vesk/job_info.h"

namespace vesk::tools {

// One copy, printed up to the edges of the printable area.
inline PrintJobInfo plainRecord() { return {.PaperSizeID = 1, .dmCopies = 1, .deviceName = "vesk-render"}; }

// Passes the lines of PJL and the stream header with which a producer's file may begin.
inline void skipPreamble(std::FILE* file) {
    for (;;) {
        int byte = std::fgetc(file);
        const bool isStreamHeader = byte == ')';
        if (byte != '\x1B' && byte != '@' && byte != '\r' && byte != '\n' && !isStreamHeader) {
            std::ungetc(byte, file);
            return;
        }
        while (byte != '\n' && byte != EOF) byte = std::fgetc(file);
        if (isStreamHeader) return;
    }
}

}  // namespace vesk::tools
