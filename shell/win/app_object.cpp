/*
 * Implements the process-wide application object. Run stores the instance handle, calls the
 * subclass's InitInstance and pumps messages. Title loads the title and caches it. The
 * profile-string pair reads and writes registry values under a path built from the registry key,
 * the title and the section. AppMessageBox reaches the object through Get to put the title on
 * boxes.
 */
#include "shell/win/app_object.h"

#include <vector>

#include "shell/win/app_paths.h"
#include "shell/win/win32_handles.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {
// Each constructor sets this; a destructor clears it only if no later object has replaced it.
CApplication* g_app = nullptr;
}

CApplication::CApplication() { g_app = this; }

CApplication::~CApplication() {
  if (g_app == this) g_app = nullptr;
}

CApplication* CApplication::Get() { return g_app; }

int CApplication::Run(HINSTANCE instance) {
  instance_ = instance;
  if (!InitInstance()) return 0;
  MSG msg;
  // GetMessageW returns 0 on WM_QUIT and -1 on error, so either one ends the loop; after WM_QUIT,
  // wParam holds the exit code.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

const std::wstring& CApplication::Title() {
  if (title_.empty()) {
    HINSTANCE module = instance_ ? instance_ : GetModuleHandleW(nullptr);
    const wchar_t* text = nullptr;
    // With a buffer length of 0, LoadStringW stores a read-only pointer into the resource, and
    // that text is not zero-terminated, so it is copied by its returned length.
    const int length = LoadStringW(module, kAppTitleStringId, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text) {
      title_.assign(text, length);
    } else {
      std::wstring name = ToWide(GetProgramPaths().executableName);
      const auto dot = name.find_last_of(L'.');
      // "Tool.exe" gives "Tool"; a name without a dot is used whole.
      if (dot != std::wstring::npos) name.erase(dot);
      title_ = name;
    }
  }
  return title_;
}

std::wstring CApplication::ProfileKeyPath(const wchar_t* section) {
  return L"Software\\" + registryKey_ + L"\\" + Title() + L"\\" + section;
}

std::wstring CApplication::GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue) {
  const std::wstring fallback = defaultValue ? defaultValue : L"";
  // With no registry key set, nothing is read and the default is returned.
  if (registryKey_.empty()) return fallback;
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
    return fallback;
  }
  DWORD type = 0;
  DWORD bytes = 0;
  std::wstring value = fallback;
  // The first query only learns the type and the byte size; values of other types keep the
  // default.
  if (RegQueryValueExW(key.Get(), entry, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // One extra zeroed character ends the string even when the stored data has no terminator.
    std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes) ==
        ERROR_SUCCESS) {
      value = buffer.data();
    }
  }
  return value;
}

bool CApplication::WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value) {
  if (registryKey_.empty()) return false;
  RegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                      key.Receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LONG result;
  // A null value deletes the entry; the byte count includes the terminating zero.
  if (value) {
    result = RegSetValueExW(key.Get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                            static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  } else {
    result = RegDeleteValueW(key.Get(), entry);
  }
  return result == ERROR_SUCCESS;
}

int AppMessageBox(HWND owner, const std::wstring& text, UINT type, BoxCaption caption) {
  CApplication* app = CApplication::Get();
  // The caption is empty for kNone or when no application object exists.
  const std::wstring title = caption == BoxCaption::kAppTitle && app ? app->Title() : std::wstring();
  return ::MessageBoxW(owner, text.c_str(), title.c_str(), type);
}

}  // namespace tavrel
