// Looking a port up in the registry, where no spooler can be asked.
#pragma once

#include "platform/registry.h"

namespace vesk {

bool port_IsTcpIpPortKey(const char16_t* name);

// Searches the devices below a key for one with this port name: its subkeys, or those of its subkeys.
enum class KeyLevel { deviceClasses, devices };
bool port_FindPortByName(SystemKey* parent, const char16_t* path, KeyLevel level, const char16_t* name);

}  // namespace vesk
