// The system's foreground event, heard through win-event hooks: the system
// tells the thread that set them, through its message loop, whenever a window
// comes to the front. Nothing polls, so an idle program stays idle. The
// keyboard-focus event is heard too, for systems that do not send the
// foreground event (Wine 8 sends only the focus one); a focus change inside
// the window already in front is passed over.
#pragma once
#include <windows.h>

#include <functional>

namespace tavrel {

class CForegroundHook {
 public:
  using Listener = std::function<void(HWND window)>;
  CForegroundHook() = default;
  ~CForegroundHook() { Remove(); }
  CForegroundHook(const CForegroundHook&) = delete;
  CForegroundHook& operator=(const CForegroundHook&) = delete;

  // The listener runs on this thread, once for every top-level window that
  // comes to the front. One hook per process; false when the system refuses it.
  bool Set(Listener listener);
  void Remove();
  bool IsSet() const { return foreground_ != nullptr; }

 private:
  static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                               DWORD time);

  void Heard(HWND topLevel);

  HWINEVENTHOOK foreground_ = nullptr;
  HWINEVENTHOOK focus_ = nullptr;
  HWND front_ = nullptr;  // the last window passed on
  Listener listener_;
};

}  // namespace tavrel
