// Writes to a stream that a peer opened, which may be a pipe or a socket.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

namespace vesk {

// All of the bytes, then flushed; false where any of it failed, also where the reader has gone. That raises no SIGPIPE,
// which would end a host that has not asked for it to be ignored.
bool sys_WriteStream(std::FILE* stream, std::span<const uint8_t> bytes);

}  // namespace vesk
