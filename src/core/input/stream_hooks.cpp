#include "core/input/stream_hooks.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/input.h"
#include "core/input/job_input.h"

namespace vesk {
namespace {

struct StreamPosition {
    const StreamChunk* chunk = nullptr;  // null while no stream executes
    size_t next = 0;

    // Moves on to the next chunk when this one is used up; false at the end of the stream.
    bool hasData() {
        if (next == chunk->filled && chunk->pNext) *this = {chunk->pNext, 0};
        return next < chunk->filled;
    }

    // Passes up to `count` bytes, copying them unless the destination is null; returns how many there were.
    size_t advance(uint8_t* destination, size_t count) {
        size_t done = 0;
        while (done < count && hasData()) {
            const size_t piece = std::min(count - done, chunk->filled - next);
            if (destination) std::memcpy(destination + done, chunk->data + next, piece);
            next += piece;
            done += piece;
        }
        return done;
    }
};

StreamPosition position;

}  // namespace

void stream_InstallHooks(const StreamChunk& first) {
    position = {&first, 0};
    input.hooks = {stream_GetByte, stream_ReadBytes, stream_PeekByte, stream_PeekBytes, stream_SkipBytes};
    errorRecord.savedOpCount = std::exchange(errorRecord.opCount, 0);
}

void stream_StopExecution() {
    position = {};
    kernel_InstallInputHooks();
}

void stream_EndExecution() {
    stream_StopExecution();
    errorRecord.opCount = std::exchange(errorRecord.savedOpCount, 0);
}

bool stream_IsExecuting() { return position.chunk != nullptr; }

uint8_t stream_GetByte() {
    if (position.hasData()) return position.chunk->data[position.next++];
    stream_EndExecution();
    return kernel_GetByte();
}

void stream_ReadBytes(uint8_t* destination, size_t count) {
    const size_t stored = position.advance(destination, count);
    if (stored == count) return;
    stream_EndExecution();
    kernel_ReadBytes(destination + stored, count - stored);
}

uint8_t stream_PeekByte() { return position.hasData() ? position.chunk->data[position.next] : kernel_PeekByte(); }

size_t stream_PeekBytes(uint8_t* destination, size_t count) {
    const size_t stored = StreamPosition(position).advance(destination, count);
    return stored + kernel_PeekBytes(destination + stored, count - stored);
}

void stream_SkipBytes(size_t count) {
    const size_t stored = position.advance(nullptr, count);
    if (stored == count) return;
    stream_EndExecution();
    kernel_SkipBytes(count - stored);
}

}  // namespace vesk
