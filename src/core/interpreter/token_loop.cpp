#include "core/interpreter/token_loop.h"

#include "base/input.h"
#include "base/session.h"
#include "base/trace.h"
#include "core/input/job_input.h"
#include "core/interpreter/attribute_reader.h"
#include "core/interpreter/operator_table.h"
#include "core/out_of_memory.h"
#include "core/output/collate.h"

namespace vesk {
namespace {

constexpr uint8_t kOverflowDetail = 0xFF;

// Null when the list is full.
Attribute* appendAttribute(uint8_t tag) {
    if (attributeList.attributeCount == attributeList.entries.size()) {
        error_SetDetailed(Error::InternalError, Subsystem::kernel, kOverflowDetail);
        return nullptr;
    }
    return &(attributeList.entries[attributeList.attributeCount++] = {.tag = tag});
}

int readValue(uint8_t tag) {
    Attribute* attribute = appendAttribute(tag);
    return attribute && kernel_ReadAttributeValue(*attribute);
}

// An id that no value waits for makes an attribute without a value.
int readId() {
    const bool valueWaits = attributeList.attributeCount > 0 && attributeList.span().back().id == AttributeId::pending;
    if (!valueWaits && !appendAttribute(0)) return 0;
    attributeList.entries[attributeList.attributeCount - 1].id = AttributeId(input.hooks.getByte());
    return 1;
}

int runOperator(Opcode opcode) {
    if (!kernel_OperatorAllowed(opcode)) {
        if (session.inSession) ++errorRecord.opCount;
        return error_SetDetailed(Error::IllegalOperatorSequence, Subsystem::kernel, 0);
    }
    ++errorRecord.opCount;
    if (!kernel_OperatorTable[size_t(opcode)]()) {
        dbg_Trace("operator error, operator is %02x", unsigned(opcode));
        return 0;
    }
    kernel_ClearAttributes();
    return 1;
}

int runToken(uint8_t byte) {
    switch (kTokenClasses[byte]) {
        case TokenClass::dataType: return readValue(byte);
        case TokenClass::attributeId: return readId();
        case TokenClass::whiteSpace: return 1;
        case TokenClass::illegal: return error_SetDetailed(Error::IllegalTag, Subsystem::kernel, 0);
        default: return runOperator(Opcode(byte));
    }
}

}  // namespace

LoopEnd kernel_RunTokenLoop(bool stopAtCheckpoint) {
    for (;;) {
        const uint8_t byte = input.hooks.getByte();
        if (byte == kEscape || input.endOfData) return LoopEnd::endOfJob;
        const int succeeded = runToken(byte);
        if (memoryState.memFailed) {
            job_AbortOutOfMemory();
        } else if (!succeeded) {
            return LoopEnd::fault;
        } else if (Opcode(byte) == Opcode::EndSession) {
            return LoopEnd::endOfJob;
        } else if (Opcode(byte) == Opcode::EndPage && stopAtCheckpoint && job_IsCollateCheckpoint()) {
            return LoopEnd::checkpoint;
        }
    }
}

void kernel_ClearAttributes() {
    attributeList.attributeCount = 0;
    kernel_ResetAttributeArena();
}

}  // namespace vesk
