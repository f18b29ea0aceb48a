// A control of a dialog bound to a C++ object: the object subclasses the
// control's window (replacing its window procedure) and sees its messages
// first (control binding).
#pragma once
#include <windows.h>

namespace tavrel {

// Owner-drawn controls get WM_DRAWITEM reflected to them by their CDialog as
// this message (same wParam/lParam); a control returns TRUE when it drew.
inline constexpr UINT kReflectedDrawItem = WM_APP + 0x3E00;

class CControl {
 public:
  CControl() = default;
  virtual ~CControl();
  CControl(const CControl&) = delete;
  CControl& operator=(const CControl&) = delete;

  // Subclasses the window; calls PreSubclassWindow first. False when hwnd is null
  // or already bound.
  bool Attach(HWND hwnd);
  void Detach();
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  void Invalidate() const;
  void Enable(bool enable) const;
  // The control's rectangle in its parent's client coordinates.
  RECT PlaceInParent() const;

 protected:
  virtual void PreSubclassWindow() {}
  // Every message of the control; the default passes it on unchanged.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Passes a message to the control's original window procedure.
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;

 private:
  WNDPROC original_ = nullptr;
  static LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);
};

}  // namespace tavrel
