// Dialogs from dialog templates with one message-dispatch pattern: derived
// dialogs override OnInitDialog, OnCommand, OnOK/OnCancel and OnMessage.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel {

class CControl;

class CDialog {
 public:
  CDialog(UINT templateId, HWND parent);
  virtual ~CDialog();
  CDialog(const CDialog&) = delete;
  CDialog& operator=(const CDialog&) = delete;

  // Modal: returns the EndDialog result, or -1 when the template cannot be used.
  INT_PTR DoModal();
  // Modeless: creates the window (not shown unless the template says so).
  bool Create(HWND parent = nullptr);
  // Modal over a kept window: creates it the first time (OnInitDialog runs
  // then, once), shows it, calls OnShown and runs a modal loop until
  // EndDialog, which hides the window instead of destroying it, so the next
  // showing costs no window creation. Returns the EndDialog result, or -1
  // when the template cannot be used.
  INT_PTR ShowModal();
  // Ends a modal dialog with the result, or destroys a modeless one.
  void EndDialog(INT_PTR result);

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  HWND GetDlgItem(int id) const;
  // Control binding: the control object takes over the dialog's control `id`.
  bool Bind(int id, CControl& control);
  void SetItemText(int id, const std::wstring& text) const;

 protected:
  // Return TRUE to let the system set the focus.
  virtual BOOL OnInitDialog() { return TRUE; }
  // WM_COMMAND; the default sends IDOK to OnOK and IDCANCEL to OnCancel.
  // Return true when handled.
  virtual bool OnCommand(WORD id, WORD notifyCode, HWND control);
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  // Any other message. Return true when handled; `result` is the message's
  // result (for WM_CTLCOLOR* the brush).
  virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  // While a modal loop of this thread runs, each message for this dialog or
  // its controls comes here before the dialog manager sees it; return true
  // to swallow it. F1 never comes here: it reaches the dialog as WM_HELP.
  virtual bool PreTranslateMessage(MSG&) { return false; }
  // ShowModal: the window has just been shown and activated.
  virtual void OnShown() {}

  HWND m_hWnd = nullptr;
  HWND parent_ = nullptr;

 private:
  static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK MessageFilter(int code, WPARAM wParam, LPARAM lParam);
  // A modal loop's message for one of this thread's dialogs: true when taken.
  static bool OfferToDialog(MSG& message);
  INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  enum class Mode { kModeless, kModal, kKeptModal, kKeptHidden };
  UINT templateId_;
  Mode mode_ = Mode::kModeless;
  // ShowModal's loop runs until EndDialog clears this.
  bool keptRunning_ = false;
  INT_PTR keptResult_ = 0;
};

}  // namespace tavrel
