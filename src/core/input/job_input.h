// The input hooks over the job's own data, which the build fetches a buffer at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

constexpr uint8_t kEscape = 0x1B;
constexpr size_t kLargestPeek = 256;

// Bytes that a peek holds over a refill move to the end of the look-ahead, so that unread data is always contiguous.
constexpr size_t kInputBufferBytes = 0x100000;
struct InputBuffer {
    uint8_t bytes[kLargestPeek + kInputBufferBytes];
};

// Starts a job's input, empty, in the given buffer, and installs the job's hooks.
void kernel_OpenInput(InputBuffer& buffer);
void kernel_InstallInputHooks();

uint8_t kernel_GetByte();
void kernel_ReadBytes(uint8_t* destination, size_t count);
uint8_t kernel_PeekByte();
size_t kernel_PeekBytes(uint8_t* destination, size_t count);  // at most kLargestPeek
void kernel_SkipBytes(size_t count);

// While this is set, from any thread, the next refill waits.
void kernel_SuspendInput(bool suspend);

// Consumes what follows the ESC of a Universal Exit Language sequence, up to the first byte that does not belong.
bool kernel_CheckUel();
void kernel_SkipPastUel();

}  // namespace vesk
