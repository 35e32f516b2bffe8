// The five hooks through which every byte of the job, or of an executing user stream, is read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vesk {

// What the hooks yield once the data has ended: the EndSession operator.
constexpr uint8_t kEndOfDataByte = 0x42;

struct InputHooks {
    uint8_t (*getByte)();
    void (*readBytes)(uint8_t* destination, size_t count);
    uint8_t (*peekByte)();
    size_t (*peekBytes)(uint8_t* destination, size_t count);
    void (*skipBytes)(size_t count);
};

struct Input {
    InputHooks hooks{};
    bool endOfData = false;
};

inline Input input;

}  // namespace vesk
