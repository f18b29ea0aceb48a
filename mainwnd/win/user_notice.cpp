#include "mainwnd/win/user_notice.h"

namespace tavrel {

void UserNotice::Show(const std::wstring& text, BoxCaption caption) {
  if (open_) return;
  open_ = true;
  AppMessageBox(nullptr, text, MB_OK, caption);
  open_ = false;
}

}  // namespace tavrel
