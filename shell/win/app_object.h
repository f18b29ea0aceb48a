// The application object: instance handle, application title, the program's
// message boxes, and per-application profile strings kept in the registry
// under HKCU\Software\<registry key>\<application title>\<section>.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel {

// String resource holding the application title.
inline constexpr UINT kAppTitleStringId = 57344;

class CApplication {
 public:
  CApplication();
  virtual ~CApplication();
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;

  // The one application object of the process (the most recently constructed).
  static CApplication* Get();

  // Runs InitInstance and, when it returns true, a message loop until WM_QUIT.
  // Returns the process exit code.
  int Run(HINSTANCE instance);
  virtual bool InitInstance() = 0;

  HINSTANCE Instance() const { return instance_; }

  // The application title: string resource 57344 (the executable name when the
  // resource is missing).
  const std::wstring& Title();

  // Per-application profile strings live under HKCU\Software\<name>\<title>.
  void SetRegistryKey(const std::wstring& name) { registryKey_ = name; }
  std::wstring GetProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* defaultValue);
  bool WriteProfileString(const wchar_t* section, const wchar_t* entry, const wchar_t* value);

 private:
  std::wstring ProfileKeyPath(const wchar_t* section);

  HINSTANCE instance_ = nullptr;
  std::wstring title_;
  std::wstring registryKey_;
};

// The program's message boxes: some carry the application title, others none.
enum class BoxCaption { kAppTitle, kNone };
// The user's answer (IDOK, IDYES, ...); owner may be null.
int AppMessageBox(HWND owner, const std::wstring& text, UINT type, BoxCaption caption);

}  // namespace tavrel
