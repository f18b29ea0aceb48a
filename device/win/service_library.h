// Binds the device-service library. It is loaded by its full path in the folder of
// the running program, never through the system's search order, which would also
// try the current folder.
#pragma once
#include <optional>
#include <string>

#include "device/service_abi.h"

namespace tavrel::device {

// Loads the library at fullPath, requires all twelve exports and Init(0) > 0.
// Nothing when any of that fails; the library is then unloaded again.
std::optional<service::ServiceApi> BindServiceLibrary(const std::wstring& fullPath);

// Corvex.dll from the program folder.
std::optional<service::ServiceApi> BindDeviceService();

}  // namespace tavrel::device
