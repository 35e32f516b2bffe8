// A printer of the POSIX build: a stream of its own, whose writes the module asks for one by one.
#include <cstring>

#include "host.h"

namespace vesk::test {
namespace {

ssize_t write(void* cookie, const char* data, size_t length) {
    if (!printerWrites.accept()) return 0;
    return ssize_t(std::fwrite(data, 1, length, static_cast<std::FILE*>(cookie)));
}

int close(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }

}  // namespace

void* startDocument(SystemLibrary* /*module*/, const char* outputPath) {
    std::FILE* output = std::fopen(outputPath, "wb");
    if (!output) giveUp(outputPath);
    std::FILE* printer = fopencookie(output, "wb", {.read = nullptr, .write = write, .seek = nullptr, .close = close});
    if (!printer) giveUp("fopencookie");
    // Unbuffered, each write of the module reaches the printer as one.
    std::setvbuf(printer, nullptr, _IONBF, 0);
    return printer;
}

void endDocument(void* printer) { std::fclose(static_cast<std::FILE*>(printer)); }

}  // namespace vesk::test
