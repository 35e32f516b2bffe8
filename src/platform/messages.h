// Texts for the user and for a debugger.
#pragma once

#include <cstdint>
#include <span>

namespace vesk {

// From the module's string table, in the user's language; false when it cannot be read.
bool sys_LoadString(int id, std::span<char16_t> text);
// True when the user answers OK.
bool sys_ShowWarning(const char16_t* text, const char16_t* caption);
void sys_DebugOutput(const char* text);
int sys_LastError();

// From the system's code page to UTF-16; the result always ends in a zero.
void sys_WidenText(const char* text, std::span<char16_t> wide);

}  // namespace vesk
