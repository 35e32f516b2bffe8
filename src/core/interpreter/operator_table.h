// What each byte of the stream means, the handler of each operator, and when an operator may run.
#pragma once

#include <array>
#include <cstdint>

#include "base/opcode.h"

namespace vesk {

enum class TokenClass : uint8_t {
    illegal,
    whiteSpace,
    attributeId,
    dataType,
    pageOperator,
    sessionOperator,
    controlOperator,  // begins or ends a session or a page; never held by the operator-sequence lock
};

// Returns non-zero, or 0 after recording an error.
using OperatorHandler = int (*)();

extern const std::array<TokenClass, 256> kTokenClasses;
extern const std::array<OperatorHandler, 192> kernel_OperatorTable;

int kernel_DefaultOperator();
bool kernel_OperatorAllowed(Opcode opcode);

}  // namespace vesk
