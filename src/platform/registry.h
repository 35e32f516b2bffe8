// Reading the system's registry.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace vesk {

struct SystemKey;

struct KeyCloser {
    void operator()(SystemKey* key) const;
};

// Tests false when the key could not be opened.
using RegistryKey = std::unique_ptr<SystemKey, KeyCloser>;
using RegistryText = std::array<char16_t, 261>;

SystemKey* sys_LocalMachineKey();
RegistryKey sys_OpenKey(SystemKey* parent, const char16_t* path);
// Both leave a zero-terminated text; the first is false past the last subkey.
bool sys_SubkeyName(const RegistryKey& key, uint32_t index, RegistryText& name);
bool sys_ReadKeyText(const RegistryKey& key, const char16_t* valueName, RegistryText& text);

}  // namespace vesk
