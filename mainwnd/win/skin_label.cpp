/*
 * Paints a label over its parent's skin picture: on each paint it copies the block of the
 * background under it, then draws its one-line text. SetLook and WM_SETTEXT repaint it.
 */
#include "mainwnd/win/skin_label.h"

#include <string>

#include "shell/win/bitmap_copy.h"
#include "shell/win/win32_handles.h"

namespace tavrel {

void CSkinLabel::SetLook(HBITMAP background, HFONT font, COLORREF colour) {
  background_ = background;
  font_ = font;
  colour_ = colour;
  Invalidate();
}

void CSkinLabel::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (background_) {
    POINT origin{0, 0};
    // Turns the label's top-left into the parent's coordinates, so the copied block matches where
    // the label sits. A label placed at (40,12) in the parent starts its copy at (40,12).
    MapWindowPoints(m_hWnd, GetParent(m_hWnd), &origin, 1);
    CopyBitmap(dc, background_, origin, SIZE{client.right, client.bottom});
  }
  // One extra character leaves room for the terminating null; the resize then drops whatever was
  // not copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_hWnd)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()))));
  {
    const Selection fontSelected(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour_);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &client,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  EndPaint(m_hWnd, &paint);
}

LRESULT CSkinLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Nothing is erased here, since Paint covers the whole client area with the picture.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
      // The text is stored first, so the repaint draws the new text.
      const LRESULT result = Default(message, wParam, lParam);
      Invalidate();
      return result;
    }
    default: return CControl::WindowProc(message, wParam, lParam);
  }
}

}  // namespace tavrel
