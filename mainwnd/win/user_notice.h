// Tells the user something without holding up the next try: one notice box at
// a time, which leaves the main window usable while it is open, yet is owned
// by the window the user sees, so it never hides behind it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "shell/win/app_object.h"

namespace tavrel {

class UserNotice {
 public:
  // Whether what a notice tells still holds (an arrival not yet overtaken by
  // a later one); empty: always.
  using Current = std::function<bool()>;

  // window: the main window, whose visible popup (or itself) owns each box.
  explicit UserNotice(HWND window) : window_(window) {}

  // Window's thread. A notice asked for while one is open is dropped: the user
  // has one box to answer, never a stack of them; unless the open one no
  // longer holds, which is then closed and this one shown instead. A notice
  // that no longer holds when its turn comes is not shown.
  void Show(const std::wstring& text, BoxCaption caption, Current current = {});
  // Closes the open notice if it no longer holds.
  void DropStale();
  bool Open() const { return open_; }

 private:
  struct Pending {
    std::wstring text;
    BoxCaption caption = BoxCaption::kNone;
    Current current;
  };
  void ShowBox(const Pending& notice);

  HWND window_;
  bool open_ = false;
  Current openCurrent_;
  bool hasNext_ = false;
  Pending next_;
};

}  // namespace tavrel
