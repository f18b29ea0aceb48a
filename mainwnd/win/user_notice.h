// Tells the user something without holding up the next try: one notice box at
// a time, owned by no window, so the main window stays usable while it is open.
#pragma once
#include <string>

#include "shell/win/app_object.h"

namespace tavrel {

class UserNotice {
 public:
  // Window's thread. A notice asked for while one is open is dropped: the user
  // has one box to answer, never a stack of them.
  void Show(const std::wstring& text, BoxCaption caption);
  bool Open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace tavrel
