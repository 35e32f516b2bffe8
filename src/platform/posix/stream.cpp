#include "platform/posix/stream.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <pthread.h>

namespace vesk {

bool sys_WriteStream(std::FILE* stream, std::span<const uint8_t> bytes) {
    // The signal is held back on this thread while it writes, and the one that the write raised is taken before it is
    // let through again. One that was waiting already is left for the host.
    sigset_t pipeSignal, before, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigpending(&pending);
    const bool waiting = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
    if (!written && errno == EPIPE && !waiting) {
        const timespec now = {};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
}

}  // namespace vesk
