#include "core/input/job_input.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "base/input.h"
#include "core/build.h"
#include "platform/clock.h"

namespace vesk {
namespace {

struct JobInput {
    uint8_t* inputBuffer = nullptr;  // the look-ahead lies just before it
    const uint8_t* inputPos = nullptr;
    const uint8_t* inputEnd = nullptr;

    size_t unread() const { return size_t(inputEnd - inputPos); }
};

JobInput jobInput;
std::atomic<bool> inputSuspended;

// Fetches more data behind the unread bytes, of which there must be fewer than kLargestPeek.
bool refill() {
    while (inputSuspended) sys_Sleep(10);
    const size_t held = jobInput.unread();
    jobInput.inputPos = static_cast<uint8_t*>(std::memmove(jobInput.inputBuffer - held, jobInput.inputPos, held));
    const size_t inputFill = job_FetchInput({jobInput.inputBuffer, kInputBufferBytes});
    jobInput.inputEnd = jobInput.inputBuffer + std::min(inputFill, kInputBufferBytes);
    if (inputFill == 0) input.endOfData = true;
    return inputFill != 0;
}

// Consumes up to `count` bytes, copying them unless the destination is null; returns how many there were.
size_t consume(uint8_t* destination, size_t count) {
    size_t done = 0;
    while (done < count && (jobInput.unread() != 0 || refill())) {
        const size_t piece = std::min(count - done, jobInput.unread());
        if (destination) std::memcpy(destination + done, jobInput.inputPos, piece);
        jobInput.inputPos += piece;
        done += piece;
    }
    return done;
}

}  // namespace

void kernel_OpenInput(InputBuffer& buffer) {
    uint8_t* start = buffer.bytes + kLargestPeek;
    jobInput = {start, start, start};
    input.endOfData = false;
    kernel_InstallInputHooks();
}

void kernel_InstallInputHooks() {
    input.hooks = {kernel_GetByte, kernel_ReadBytes, kernel_PeekByte, kernel_PeekBytes, kernel_SkipBytes};
}

uint8_t kernel_GetByte() { return jobInput.unread() != 0 || refill() ? *jobInput.inputPos++ : kEndOfDataByte; }

void kernel_ReadBytes(uint8_t* destination, size_t count) {
    // Nearly every read is an attribute's few bytes from within the buffer.
    if (count <= jobInput.unread()) {
        std::memcpy(destination, jobInput.inputPos, count);
        jobInput.inputPos += count;
        return;
    }
    std::fill(destination + consume(destination, count), destination + count, kEndOfDataByte);
}

uint8_t kernel_PeekByte() { return jobInput.unread() != 0 || refill() ? *jobInput.inputPos : kEndOfDataByte; }

size_t kernel_PeekBytes(uint8_t* destination, size_t count) {
    count = std::min(count, kLargestPeek);
    while (jobInput.unread() < count && refill()) continue;
    uint8_t* copied = std::copy_n(jobInput.inputPos, std::min(count, jobInput.unread()), destination);
    std::fill(copied, destination + count, kEndOfDataByte);
    return count;
}

void kernel_SkipBytes(size_t count) { consume(nullptr, count); }

void kernel_SuspendInput(bool suspend) { inputSuspended = suspend; }

bool kernel_CheckUel() {
    for (const char expected : std::string_view("%-12345X")) {
        if (input.hooks.peekByte() != expected) return false;
        input.hooks.skipBytes(1);
    }
    return true;
}

void kernel_SkipPastUel() {
    while (!input.endOfData) {
        if (input.hooks.getByte() == kEscape && kernel_CheckUel()) return;
    }
}

}  // namespace vesk
