#include "skinui/win/png_button.h"

#include <commctrl.h>

#include "shell/win/skin_picture.h"
#include "shell/win/win32_handles.h"
#include "skinui/rotated_text.h"

namespace tavrel {
namespace {

constexpr UINT_PTR kToolId = 1;
constexpr wchar_t kSharedTooltipProperty[] = L"TavrelButtonTooltips";

// One tooltip control per top-level window holds a tool for each of its
// buttons: a tooltip window per button costs a native window each, about 5 ms
// under Wine, which for the main window's keys alone was over half a second of
// start-up. The control is owned by the window and goes with it.
HWND SharedTooltipOf(HWND button) {
  HWND root = GetAncestor(button, GA_ROOT);
  if (!root) return nullptr;
  // The last window's answer is kept: a window property is a round trip to
  // the window server under Wine, and a window's buttons ask one after another.
  thread_local HWND lastRoot = nullptr;
  thread_local HWND lastTooltip = nullptr;
  if (root == lastRoot && IsWindow(lastTooltip)) return lastTooltip;
  auto tooltip = static_cast<HWND>(GetPropW(root, kSharedTooltipProperty));
  if (tooltip && IsWindow(tooltip)) {
    lastRoot = root;
    lastTooltip = tooltip;
    return tooltip;
  }
  tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, nullptr, nullptr);
  if (!tooltip) return nullptr;
  SendMessageW(tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(300, 0));
  SetPropW(root, kSharedTooltipProperty, tooltip);
  lastRoot = root;
  lastTooltip = tooltip;
  return tooltip;
}

void PrepareTool(TTTOOLINFOW& tool, HWND button, const std::wstring& text) {
  tool = TTTOOLINFOW{};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.hwnd = button;
  tool.uId = kToolId;
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  GetClientRect(button, &tool.rect);
}

}  // namespace

CPngButton::~CPngButton() { RemoveTool(); }

void CPngButton::PreSubclassWindow() {
  // Templates mostly make owner-drawn buttons already: those need no restyle,
  // which costs a window-position round under Wine.
  const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  if ((style & BS_TYPEMASK) == BS_OWNERDRAW) return;
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | BS_OWNERDRAW);
  SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPngButton::SetStatePictures(int originX, int originY, const StatePictures& pictures, bool redraw) {
  originX_ = originX;
  originY_ = originY;
  SetStatePicturesOnly(pictures, redraw);
}

void CPngButton::SetStatePicturesOnly(const StatePictures& pictures, bool redraw) {
  pictures_ = pictures;
  hover_ = tracking_ = pressed_ = false;
  if (redraw) Redraw();
}

void CPngButton::SetAltPictures(const PictureSurface* alt1, const PictureSurface* alt2, bool altMode, int selector,
                                bool redraw) {
  alt1_ = alt1;
  alt2_ = alt2;
  altMode_ = altMode;
  altSelector_ = selector;
  hover_ = tracking_ = pressed_ = false;
  if (redraw) Redraw();
}

void CPngButton::SetSelected(bool selected, bool redraw) {
  if (selected == selected_) return;
  selected_ = selected;
  if (redraw) Redraw();
}

void CPngButton::SetKeyFrame(COLORREF colour, bool on) {
  frameColour_ = colour;
  frameOn_ = on;
  Redraw();
}

void CPngButton::SetTextStyle(bool drawText, int pointSize, const std::wstring& face, const COLORREF colours[5],
                              UINT format) {
  drawText_ = drawText;
  pointSize_ = pointSize;
  face_ = face;
  for (int i = 0; i < 5; ++i) colours_[i] = colours[i];
  format_ = format;
  Invalidate();
}

void CPngButton::SetTextRotation(int rotation, bool rotated) {
  rotation_ = rotation;
  rotated_ = rotated;
  Invalidate();
}

void CPngButton::SetTooltipText(const std::wstring& text, bool activate) {
  if (text.empty() || !m_hWnd) return;
  // A refresh tells every key its text again: one it already has costs nothing.
  if (activate && text == tooltipText_ && tooltip_ && IsWindow(tooltip_)) return;
  tooltipText_ = text;
  if (!EnsureTool()) return;
  TTTOOLINFOW tool;
  PrepareTool(tool, m_hWnd, tooltipText_);
  SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip_, TTM_ACTIVATE, activate, 0);
}

bool CPngButton::EnsureTool() {
  // The shared control is found through a window property, a round trip to
  // the window server under Wine: once per button, not once per text.
  if (tooltip_ && IsWindow(tooltip_)) return true;
  HWND shared = SharedTooltipOf(m_hWnd);
  if (!shared) return false;
  if (shared != tooltip_) {
    tooltip_ = shared;
    TTTOOLINFOW tool;
    PrepareTool(tool, m_hWnd, tooltipText_);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  return true;
}

void CPngButton::RemoveTool() {
  if (tooltip_ && m_hWnd && IsWindow(tooltip_)) {
    TTTOOLINFOW tool;
    PrepareTool(tool, m_hWnd, tooltipText_);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  tooltip_ = nullptr;
}

ButtonLook CPngButton::CurrentLook() const {
  if (m_hWnd && !IsWindowEnabled(m_hWnd)) return ButtonLook::Disabled;
  if (altMode_) return altSelector_ ? ButtonLook::Alternative2 : ButtonLook::Alternative1;
  if (pressed_) return ButtonLook::Pressed;
  if (hover_) return ButtonLook::Hover;
  if (selected_) return ButtonLook::Selected;
  return ButtonLook::Normal;
}

// A hidden button is painted whole when it shows; painting it now (about a
// third of a millisecond under Wine) was most of placing the main window's keys.
void CPngButton::Redraw() {
  if (m_hWnd && IsWindowVisible(m_hWnd)) RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPngButton::Paint(HDC dc, bool pressed) {
  pressed_ = pressed;
  const ButtonLook look = CurrentLook();
  const PictureSurface* picture = nullptr;
  COLORREF colour = colours_[0];
  switch (look) {
    case ButtonLook::Disabled:
      picture = pictures_.disabled;
      colour = colours_[3];
      break;
    case ButtonLook::Alternative1: picture = alt1_; break;
    case ButtonLook::Alternative2: picture = alt2_; break;
    case ButtonLook::Pressed:
      picture = pictures_.pressed;
      colour = colours_[2];
      break;
    case ButtonLook::Hover:
      picture = pictures_.hover;
      colour = colours_[1];
      break;
    case ButtonLook::Selected:
      picture = pictures_.selected;
      colour = colours_[4];
      break;
    case ButtonLook::Normal: picture = pictures_.normal; break;
  }
  RECT client;
  GetClientRect(m_hWnd, &client);
  const int width = client.right;
  const int height = client.bottom;

  if (frameOn_) {
    const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, frameColour_));
    const Selection penSelected(dc, pen.Get());
    const Selection brushSelected(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 1, 1, width - 1, height - 1);
  } else if (picture && !picture->Empty()) {
    BitBlt(dc, 0, 0, width, height, picture->Dc(), originX_ - 1, originY_ - 1, SRCCOPY);
  }

  if (drawText_) {
    wchar_t text[261] = {};
    GetWindowTextW(m_hWnd, text, 261);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    const GdiObject<HFONT> font(CreateFontW(
        -(pointSize_ * GetDeviceCaps(dc, LOGPIXELSY) / 72), 0, rotation_, 0, rotated_ ? 956 : FW_NORMAL, FALSE, FALSE,
        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, face_.c_str()));
    const Selection fontSelected(dc, font.Get());
    RECT box = client;
    if (rotated_) {
      SIZE extent{0, 0};
      GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &extent);
      const TextBox moved =
          AdjustRotatedTextBox({box.left, box.top, box.right, box.bottom}, rotation_, extent.cx, extent.cy);
      box = RECT{moved.left, moved.top, moved.right, moved.bottom};
    }
    DrawTextW(dc, text, -1, &box, format_);
  }

  if (paintCallback_) paintCallback_(look == ButtonLook::Normal);
}

void CPngButton::PaintFromParent(const ParentDrawing& drawing) {
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return;
  const RECT place = PlaceInParent();
  if (!RectInRegion(drawing.waiting, &place)) return;
  const int saved = SaveDC(drawing.dc);
  IntersectClipRect(drawing.dc, place.left, place.top, place.right, place.bottom);
  SetViewportOrgEx(drawing.dc, place.left, place.top, nullptr);
  Paint(drawing.dc, (SendMessageW(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
  RestoreDC(drawing.dc, saved);
  ValidateRect(m_hWnd, nullptr);
}

LRESULT CPngButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (tooltip_ && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
    MSG relay{m_hWnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    GetCursorPos(&relay.pt);
    SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
  }
  switch (message) {
    case kReflectedDrawItem: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      Paint(item->hDC, (item->itemState & ODS_SELECTED) != 0);
      return TRUE;
    }
    case WM_PAINT: {
      // Painted here rather than by the button class's owner-draw round (a
      // colour question and a draw-item message through the parent): the
      // main window's hundred-odd keys paint in one pass when it first shows.
      PAINTSTRUCT paint;
      if (HDC dc = BeginPaint(m_hWnd, &paint)) {
        Paint(dc, (SendMessageW(m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0);
        EndPaint(m_hWnd, &paint);
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDBLCLK:
      // Fast clicks count as separate clicks.
      return Default(WM_LBUTTONDOWN, wParam, lParam);
    case WM_MOUSEMOVE:
      if (!tracking_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | TME_HOVER, m_hWnd, 1};
        tracking_ = TrackMouseEvent(&track) != FALSE;
      }
      break;
    case WM_MOUSEHOVER:
      hover_ = true;
      Redraw();
      // The tip shows at once, over the button's size now, active whatever a
      // window-wide deactivation left.
      if (!tooltipText_.empty() && EnsureTool()) {
        TTTOOLINFOW tool;
        PrepareTool(tool, m_hWnd, tooltipText_);
        SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
        SendMessageW(tooltip_, TTM_UPDATE, 0, 0);
      }
      return 0;
    case WM_MOUSELEAVE:
      hover_ = tracking_ = false;
      Redraw();
      return 0;
    case WM_DESTROY:
      // The window's tooltip stays for the other buttons; this one's tool goes.
      RemoveTool();
      break;
    default: break;
  }
  return Default(message, wParam, lParam);
}

}  // namespace tavrel
