#include "device/win/service_library.h"

#include <windows.h>

#include <cstring>
#include <type_traits>

#include "device/device_link.h"
#include "shell/win/module_folder.h"
#include "shell/win/win32_handles.h"

namespace tavrel::device {

std::optional<service::ServiceApi> BindServiceLibrary(const std::wstring& fullPath) {
  // An altered search path makes the library's own dependencies resolve beside it.
  LibraryHandle library(LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return std::nullopt;
  FARPROC exports[12] = {};
  for (int i = 0; i < 12; ++i) {
    exports[i] = GetProcAddress(library.Get(), service::kExportNames[i]);
    if (exports[i] == nullptr) return std::nullopt;
  }
  // Through a plain function pointer type: the exports' real types are ours to say.
  auto bind = [&](auto& function, const char* name) {
    for (int i = 0; i < 12; ++i) {
      if (std::strcmp(service::kExportNames[i], name) == 0)
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)>>(reinterpret_cast<void (*)()>(exports[i]));
    }
  };
  service::ServiceApi api;
  bind(api.Init, "Init");
  bind(api.RequestGetDeviceCount, "RequestGetDeviceCount");
  bind(api.RequestAsyncRead, "RequestAsyncRead");
  bind(api.RequestStatusWrite, "RequestStatusWrite");
  bind(api.RequestWriteOne, "RequestWriteOne");
  bind(api.DeleteRequestFromUnitId, "DeleteRequestFromUnitId");
  if (!InitialiseService(api)) return std::nullopt;
  library.Release();  // the library stays loaded for the life of the process
  return api;
}

std::optional<service::ServiceApi> BindDeviceService() {
  const std::wstring folder = ModuleFolder();
  if (folder.empty()) return std::nullopt;
  return BindServiceLibrary(folder + L"Corvex.dll");
}

}  // namespace tavrel::device
