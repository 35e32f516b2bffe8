// The input hooks over an executing user stream. When its data ends, reading goes on in the job.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// Only the last chunk of a stream has free bytes.
struct StreamChunk {
    StreamChunk* pNext = nullptr;
    size_t filled = 0;
    uint8_t data[1024];
};

// Also sets the job's operator count aside.
void stream_InstallHooks(const StreamChunk& first);
// Brings the job's hooks and its operator count back.
void stream_EndExecution();
// Brings the job's hooks back for a job that reads no further, and leaves the stream's count and the job's in the
// error record, so that it names the operator of the stream that stopped the job.
void stream_StopExecution();
bool stream_IsExecuting();

uint8_t stream_GetByte();
void stream_ReadBytes(uint8_t* destination, size_t count);
uint8_t stream_PeekByte();
size_t stream_PeekBytes(uint8_t* destination, size_t count);
void stream_SkipBytes(size_t count);

}  // namespace vesk
