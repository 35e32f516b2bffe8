// There is no string table and no screen here, so the texts are the built-in ones, which are ASCII.
#include "platform/messages.h"

#include <cerrno>
#include <cstdio>

namespace vesk {
namespace {

void printOnOneLine(const char16_t* text) {
    for (; *text; ++text) std::fputc(*text < u' ' ? ' ' : *text, stderr);
}

}  // namespace

bool sys_LoadString(int /*id*/, std::span<char16_t> /*text*/) { return false; }

bool sys_ShowWarning(const char16_t* text, const char16_t* caption) {
    for (const char16_t* piece : {u"VeskRP: ", caption, u": ", text}) printOnOneLine(piece);
    std::fputc('\n', stderr);
    return true;
}

void sys_DebugOutput(const char* /*text*/) {}

int sys_LastError() { return errno; }

void sys_WidenText(const char* text, std::span<char16_t> wide) {
    size_t length = 0;
    for (; text[length] && length + 1 < wide.size(); ++length) wide[length] = uint8_t(text[length]);
    wide[length] = 0;
}

}  // namespace vesk
