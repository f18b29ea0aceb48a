// A text label that lies on a skinned window's own picture: it paints the
// block of the window's background picture behind it, then its text, so a
// changed text never leaves the old one showing through.
#pragma once
#include <windows.h>

#include "shell/win/win32_control.h"

namespace tavrel {

class CSkinLabel : public CControl {
 public:
  // The window's background picture, the font and the text colour; the
  // label owns none of them.
  void SetLook(HBITMAP background, HFONT font, COLORREF colour);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  HBITMAP background_ = nullptr;
  HFONT font_ = nullptr;
  COLORREF colour_ = 0;
};

}  // namespace tavrel
