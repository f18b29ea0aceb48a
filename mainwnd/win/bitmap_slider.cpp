/*
 * Draws a trackbar as one whole picture per position and handles the mouse and keys itself. The
 * trackbar keeps only the range and position, which SetPictures and SetPosition keep in step with
 * position_. Every move the user makes goes through MoveTo, which clamps the position, repaints
 * and posts kMsgLightingSlider to the parent with the control id and the new position.
 */
#include "mainwnd/win/bitmap_slider.h"

#include <commctrl.h>

#include <algorithm>

#include "shell/private_messages.h"
#include "shell/win/bitmap_copy.h"

namespace tavrel {

void CBitmapSlider::SetPictures(int count, PictureOf pictureOf) {
  count_ = count;
  pictureOf_ = std::move(pictureOf);
  // With no pictures, the count is 0 and the range becomes 0..0 rather than 0..-1.
  Default(TBM_SETRANGE, FALSE, MAKELPARAM(0, std::max(0, LastPosition())));
  // The existing position is clamped again to the new range.
  SetPosition(position_);
}

void CBitmapSlider::SetPosition(int position) {
  position_ = std::clamp(position, 0, std::max(0, LastPosition()));
  Default(TBM_SETPOS, TRUE, position_);
  Invalidate();
}

// The position whose share of the width holds x.
int CBitmapSlider::PositionAt(int x) const {
  RECT client{};
  GetClientRect(m_hWnd, &client);
  if (client.right <= 1 || LastPosition() <= 0) return 0;
  // This rounds to the nearest position over width - 1 pixels. With a width of 101 and 5 pictures,
  // x = 13 gives (52 + 50) / 100 = 1 and x = 100 gives 4.
  const int position = (x * LastPosition() + (client.right - 1) / 2) / (client.right - 1);
  // While the mouse is captured, x can fall outside the client area and is clamped to the ends.
  return std::clamp(position, 0, LastPosition());
}

void CBitmapSlider::MoveTo(int position) {
  SetPosition(position);
  // The message is posted, so the parent handles it after this message returns, with the clamped
  // position.
  PostMessageW(GetParent(m_hWnd), kMsgLightingSlider, GetDlgCtrlID(m_hWnd), position_);
}

void CBitmapSlider::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  // Nothing is drawn with no pictures; with a count of 0, position 0 is not below the count.
  if (position_ < count_ && pictureOf_) {
    const HBITMAP picture = pictureOf_(position_);
    CopyBitmap(dc, picture, POINT{0, 0}, BitmapSize(picture));
  }
  EndPaint(m_hWnd, &paint);
}

// The trackbar underneath only keeps the range and position; the slider draws
// and moves itself.
LRESULT CBitmapSlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The sign is kept, because a captured drag left of the control gives a negative x.
  const int x = static_cast<short>(LOWORD(lParam));
  switch (message) {
    case WM_PAINT: Paint(); return 0;
    // The background is not erased, since the picture covers the control.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(m_hWnd);
      SetCapture(m_hWnd);
      dragging_ = true;
      MoveTo(PositionAt(x));
      return 0;
    case WM_MOUSEMOVE:
      // A drag tells the parent only when the position changes.
      if (dragging_ && PositionAt(x) != position_) MoveTo(PositionAt(x));
      return 0;
    case WM_LBUTTONUP:
      if (!dragging_) return 0;
      dragging_ = false;
      ReleaseCapture();
      MoveTo(PositionAt(x));
      return 0;
    case WM_CAPTURECHANGED: dragging_ = false; return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_LEFT:
        // At either end, the move is clamped and the parent is still told.
        case VK_DOWN: MoveTo(position_ - 1); return 0;
        case VK_RIGHT:
        case VK_UP: MoveTo(position_ + 1); return 0;
        case VK_HOME: MoveTo(0); return 0;
        case VK_END: MoveTo(LastPosition()); return 0;
        default: return 0;
      }
    default: return CControl::WindowProc(message, wParam, lParam);
  }
}

}  // namespace tavrel
