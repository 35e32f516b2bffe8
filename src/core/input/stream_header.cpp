#include "core/input/stream_header.h"

#include <cstring>

#include "base/error.h"
#include "base/input.h"

namespace vesk {
namespace {

int require(bool holds, Error otherwise) {
    if (input.endOfData) return 0;
    return holds ? 1 : error_Set(otherwise);
}

int expect(char byte, Error otherwise = Error::IllegalStreamHeader) {
    return require(input.hooks.getByte() == byte, otherwise);
}

int checkClassName() {
    uint8_t name[9];
    input.hooks.readBytes(name, sizeof name);
    return require(std::memcmp(name, "HP-PCL XL", sizeof name) == 0, Error::UnsupportedClassName);
}

// 1;1, 2;0 or 2;1.
int checkProtocol() {
    const uint8_t major = input.hooks.getByte();
    if (!require(major == '1' || major == '2', Error::UnsupportedProtocol) || !expect(';')) return 0;
    const uint8_t minor = input.hooks.getByte();
    return require(minor == '1' || (major == '2' && minor == '0'), Error::UnsupportedProtocol);
}

int checkLineEnd() {
    uint8_t byte = input.hooks.getByte();
    if (byte == '\r') byte = input.hooks.getByte();
    if (byte == ';') {
        while (byte != '\n' && !input.endOfData) byte = input.hooks.getByte();
    }
    return require(byte == '\n', Error::IllegalStreamHeader);
}

}  // namespace

int kernel_CheckStreamHeader() {
    return expect(')', Error::UnsupportedBinding) && expect(' ') && checkClassName() && expect(';') &&
           checkProtocol() && checkLineEnd();
}

}  // namespace vesk
