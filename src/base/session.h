// The state of the open session, and the lock that keeps Begin/Read/End operator groups in order.
#pragma once

#include <cstdint>

#include "base/opcode.h"

namespace vesk {

enum class Measure : uint8_t { inch, millimetre, tenthOfMillimetre };

struct SessionState {
    bool inSession = false;
    bool inPage = false;
    bool dataSourceOpen = false;
    bool dataOrgLowFirst = false;  // byte order of 16-bit values in embedded point and scan-line data
    Measure sessionMeasure = Measure::inch;
    float sessionUnitsPerMeasure[2] = {600, 600};
    uint16_t errorReportMode = 3;
    int32_t pagesFinished = 0;
    bool duplexDialog = false;
    Opcode expectedOp = Opcode::none;  // while set, the only operators allowed besides session and page operators
    Opcode expectedOpAlt = Opcode::none;
};

inline SessionState session;

inline void job_ResetSessionState() { session = {}; }

inline void kernel_ExpectOperator(Opcode expected, Opcode alternative = Opcode::none) {
    session.expectedOp = expected;
    session.expectedOpAlt = alternative;
}

inline void kernel_ExpectAnyOperator() { kernel_ExpectOperator(Opcode::none); }

}  // namespace vesk
