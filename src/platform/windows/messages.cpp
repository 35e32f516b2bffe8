#include "platform/messages.h"

#include "platform/windows/module.h"

namespace vesk {

bool sys_LoadString(int id, std::span<char16_t> text) {
    return LoadStringW(sys_ModuleInstance(), UINT(id), reinterpret_cast<WCHAR*>(text.data()), int(text.size())) > 0;
}

bool sys_ShowWarning(const char16_t* text, const char16_t* caption) {
    return MessageBoxW(nullptr, reinterpret_cast<const WCHAR*>(text), reinterpret_cast<const WCHAR*>(caption),
                       MB_ICONWARNING) == IDOK;
}

void sys_DebugOutput(const char* text) { OutputDebugStringA(text); }

int sys_LastError() { return int(GetLastError()); }

void sys_WidenText(const char* text, std::span<char16_t> wide) {
    wide.front() = 0;
    MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<WCHAR*>(wide.data()), int(wide.size()));
    wide.back() = 0;
}

}  // namespace vesk
