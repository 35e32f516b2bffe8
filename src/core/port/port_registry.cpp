#include "core/port/port_registry.h"

#include <string_view>

namespace vesk {
namespace {

template <class Matches>
bool anySubkey(const RegistryKey& key, Matches&& matches) {
    RegistryText subkey{};
    for (uint32_t index = 0; key && sys_SubkeyName(key, index, subkey); ++index) {
        if (matches(subkey.data())) return true;
    }
    return false;
}

bool deviceHasPort(const RegistryKey& devices, const char16_t* device, std::u16string_view name) {
    const RegistryKey deviceKey = sys_OpenKey(devices.get(), device);
    if (!deviceKey) return false;
    const RegistryKey parameters = sys_OpenKey(deviceKey.get(), u"Device Parameters");
    RegistryText port{};
    return parameters && sys_ReadKeyText(parameters, u"PortName", port) && port.data() == name;
}

}  // namespace

bool port_IsTcpIpPortKey(const char16_t* name) {
    const RegistryKey ports = sys_OpenKey(
        sys_LocalMachineKey(), u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports");
    return anySubkey(ports, [name](std::u16string_view port) { return port == name; });
}

bool port_FindPortByName(SystemKey* parent, const char16_t* path, KeyLevel level, const char16_t* name) {
    if (!name) return false;
    const RegistryKey key = sys_OpenKey(parent, path);
    return anySubkey(key, [&](const char16_t* subkey) {
        return level == KeyLevel::devices ? deviceHasPort(key, subkey, name)
                                          : port_FindPortByName(key.get(), subkey, KeyLevel::devices, name);
    });
}

}  // namespace vesk
