#include "platform/registry.h"

#include <windows.h>

namespace vesk {
namespace {

HKEY handleOf(SystemKey* key) { return reinterpret_cast<HKEY>(key); }

}  // namespace

void KeyCloser::operator()(SystemKey* key) const { RegCloseKey(handleOf(key)); }

SystemKey* sys_LocalMachineKey() { return reinterpret_cast<SystemKey*>(HKEY_LOCAL_MACHINE); }

RegistryKey sys_OpenKey(SystemKey* parent, const char16_t* path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(handleOf(parent), reinterpret_cast<const WCHAR*>(path), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    return RegistryKey(reinterpret_cast<SystemKey*>(key));
}

bool sys_SubkeyName(const RegistryKey& key, uint32_t index, RegistryText& name) {
    return RegEnumKeyW(handleOf(key.get()), index, reinterpret_cast<WCHAR*>(name.data()), DWORD(name.size())) ==
           ERROR_SUCCESS;
}

bool sys_ReadKeyText(const RegistryKey& key, const char16_t* valueName, RegistryText& text) {
    // A stored text need not end in a zero.
    text = {};
    DWORD size = sizeof text - sizeof text[0];
    return RegQueryValueExW(handleOf(key.get()), reinterpret_cast<const WCHAR*>(valueName), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS;
}

}  // namespace vesk
