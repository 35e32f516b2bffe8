// There is no registry here, so no key opens.
#include "platform/registry.h"

namespace vesk {

void KeyCloser::operator()(SystemKey* /*key*/) const {}

SystemKey* sys_LocalMachineKey() { return nullptr; }

RegistryKey sys_OpenKey(SystemKey* /*parent*/, const char16_t* /*path*/) { return {}; }

bool sys_SubkeyName(const RegistryKey& /*key*/, uint32_t /*index*/, RegistryText& /*name*/) { return false; }

bool sys_ReadKeyText(const RegistryKey& /*key*/, const char16_t* /*valueName*/, RegistryText& /*text*/) {
    return false;
}

}  // namespace vesk
