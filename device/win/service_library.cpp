#include "device/win/service_library.h"

#include <windows.h>

#include <cstring>

#include "device/device_link.h"

namespace tavrel::device {

std::wstring ProgramFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::optional<service::ServiceApi> BindServiceLibrary(const std::wstring& fullPath) {
  // An altered search path makes the library's own dependencies resolve beside it.
  HMODULE library = LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) return std::nullopt;
  FARPROC exports[12] = {};
  for (int i = 0; i < 12; ++i) {
    exports[i] = GetProcAddress(library, service::kExportNames[i]);
    if (exports[i] == nullptr) {
      FreeLibrary(library);
      return std::nullopt;
    }
  }
  auto bind = [&](const char* name) {
    for (int i = 0; i < 12; ++i)
      if (std::strcmp(service::kExportNames[i], name) == 0) return exports[i];
    return FARPROC{};
  };
  service::ServiceApi api;
  api.Init = reinterpret_cast<service::InitFn>(bind("Init"));
  api.RequestGetDeviceCount =
      reinterpret_cast<service::RequestGetDeviceCountFn>(bind("RequestGetDeviceCount"));
  api.RequestAsyncRead = reinterpret_cast<service::RequestAsyncReadFn>(bind("RequestAsyncRead"));
  api.RequestStatusWrite =
      reinterpret_cast<service::RequestStatusWriteFn>(bind("RequestStatusWrite"));
  api.RequestWriteOne = reinterpret_cast<service::RequestWriteOneFn>(bind("RequestWriteOne"));
  api.DeleteRequestFromUnitId =
      reinterpret_cast<service::DeleteRequestFromUnitIdFn>(bind("DeleteRequestFromUnitId"));
  if (!InitialiseService(api)) {
    FreeLibrary(library);
    return std::nullopt;
  }
  return api;  // the library stays loaded for the life of the process
}

std::optional<service::ServiceApi> BindDeviceService() {
  const std::wstring folder = ProgramFolder();
  if (folder.empty()) return std::nullopt;
  return BindServiceLibrary(folder + L"Corvex.dll");
}

}  // namespace tavrel::device
