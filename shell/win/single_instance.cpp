#include "shell/win/single_instance.h"

#include <tlhelp32.h>

#include <utility>

#include "shell/private_messages.h"
#include "shell/startup_rules.h"

namespace tavrel::startup {
namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

struct WindowWalk {
  DWORD processId;
  HandOver mode;
  UINT timeoutMs;
  bool answered = false;
  bool sent = false;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM context) {
  auto* walk = reinterpret_cast<WindowWalk*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != walk->processId) return TRUE;
  if (GetWindowLongPtrW(window, GWLP_USERDATA) != kMainWindowMarker) return TRUE;
  const bool open = walk->mode == HandOver::Open;
  DWORD_PTR ignored = 0;
  walk->answered = SendMessageTimeoutW(window, open ? kMsgOpen : kMsgKill, open ? kTagOpen : kTagKill, 0,
                                       SMTO_ABORTIFHUNG, walk->timeoutMs, &ignored) != 0;
  walk->sent = true;
  return FALSE;
}

}  // namespace

DWORD FindRunningCopy(const std::wstring& exeName) {
  const FileHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  const DWORD self = GetCurrentProcessId();
  // The system's idle process (id 0) is never a copy of us; it heads the list
  // on Windows, while elsewhere the first entry may be a real process. The
  // list is not in creation order everywhere, so another copy is preferred to
  // this one, which answers only when it is the only copy.
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    if (entry.th32ProcessID == 0 || lstrcmpiW(entry.szExeFile, exeName.c_str()) != 0) continue;
    if (entry.th32ProcessID != self) {
      found = entry.th32ProcessID;
      break;
    }
    found = self;
  }
  return found;
}

HandOverResult SendToRunningCopy(DWORD processId, HandOver mode, UINT timeoutMs) {
  WindowWalk walk{processId, mode, timeoutMs};
  EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&walk));
  if (!walk.sent) return HandOverResult::kNoWindow;
  return walk.answered ? HandOverResult::kTaken : HandOverResult::kNoAnswer;
}

bool InstanceObjects::OpenExistingMutex() {
  mutex_.Reset(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, Wide(kInstanceMutexName)));
  return static_cast<bool>(mutex_);
}

void InstanceObjects::CreateOwnedMutex() { mutex_.Reset(CreateMutexW(nullptr, TRUE, Wide(kInstanceMutexName))); }

void InstanceObjects::CreateNamedEvents() {
  for (int n = 1; n <= kNamedEventCount; ++n) {
    KernelHandle event(CreateEventW(nullptr, FALSE, FALSE, Wide(NamedEventName(n))));
    if (event) events_.push_back(std::move(event));
  }
}

void InstanceObjects::Close() {
  mutex_.Reset();
  events_.clear();
}

}  // namespace tavrel::startup
