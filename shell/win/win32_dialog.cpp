/*
 * Runs dialog templates as modal, modeless or kept-modal windows, each bound to a CDialog object.
 * DialogProc stores the object pointer in DWLP_USER at WM_INITDIALOG and adds the object to the
 * thread's list. It then forwards every message to Dispatch, which calls the virtual handlers and
 * hands back results the way the dialog manager expects. While DoModal or ShowModal runs, messages
 * are offered to the registered dialog whose root window they target, so PreTranslateMessage sees
 * them first. DoModal's messages come through a thread-wide WH_MSGFILTER hook; ShowModal offers
 * them from its own loop. WM_NCDESTROY cuts the link between window and object.
 */
#include "shell/win/win32_dialog.h"

#include <vector>

#include "shell/win/app_object.h"
#include "shell/win/win32_control.h"

namespace tavrel {
namespace {

// Templates load from the application's instance when one is set, else from the executable's
// module.
HINSTANCE ResourceModule() {
  CApplication* app = CApplication::Get();
  return app && app->Instance() ? app->Instance() : GetModuleHandleW(nullptr);
}

// Messages whose dialog-procedure return value is the result itself.
bool ReturnsResultDirectly(UINT message) {
  // For these messages the dialog procedure's return value is the result (a brush, an item index,
  // an icon); for the rest Dispatch stores the result in DWLP_MSGRESULT and returns TRUE.
  switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
  }
}

// The dialogs of this thread that exist: while a modal loop runs, its message
// filter offers each message to the dialog whose window it is for.
thread_local std::vector<CDialog*> t_dialogs;
// Depth counts live ModalScope objects; t_filter is the hook installed by the outermost one.
thread_local int t_modalDepth = 0;
thread_local HHOOK t_filter = nullptr;

// Removes the first entry for the dialog; it is called from both the destructor and WM_NCDESTROY,
// and a second call finds nothing.
void Forget(CDialog* dialog) {
  for (auto it = t_dialogs.begin(); it != t_dialogs.end(); ++it) {
    if (*it == dialog) {
      t_dialogs.erase(it);
      return;
    }
  }
}

}  // namespace

CDialog::CDialog(UINT templateId, HWND parent) : parent_(parent), templateId_(templateId) {}

CDialog::~CDialog() {
  // Outside DoModal the window is destroyed here; DoModal's window is destroyed by
  // DialogBoxParamW's own loop.
  if (m_hWnd && mode_ != Mode::kModal) DestroyWindow(m_hWnd);
  // Unregisters even when the window never existed or is already gone, so the filter does not
  // reach this object after destruction.
  Forget(this);
}

namespace {

// While a modal loop runs, the dialog manager's loops offer every message to
// the message filter first; nested modal loops share the outermost one's
// filter, so no message is offered twice.
class ModalScope {
 public:
  // Post-increment: only the scope that sees depth 0 installs the hook; DoModal nested in
  // ShowModal raises depth from 1 to 2 and installs nothing.
  explicit ModalScope(HOOKPROC filter) : outermost_(t_modalDepth++ == 0) {
    if (outermost_) t_filter = SetWindowsHookExW(WH_MSGFILTER, filter, nullptr, GetCurrentThreadId());
  }
  // Only the outermost scope unhooks, so an inner loop ending leaves the outer loop's filter in
  // place.
  ~ModalScope() {
    --t_modalDepth;
    if (outermost_ && t_filter) {
      UnhookWindowsHookEx(t_filter);
      t_filter = nullptr;
    }
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  bool outermost_;
};

}  // namespace

// mode_ is set first so EndDialog called from handlers uses ::EndDialog; DialogBoxParamW returns
// -1 when the template fails.
INT_PTR CDialog::DoModal() {
  mode_ = Mode::kModal;
  INT_PTR result;
  {
    // The scope closes before mode_ is reset, so the hook is gone once the dialog's loop returns.
    ModalScope scope(MessageFilter);
    result = DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), parent_, DialogProc,
                             reinterpret_cast<LPARAM>(this));
  }
  mode_ = Mode::kModeless;
  return result;
}

// Create runs only the first time (OnInitDialog with it); it sets kModeless, which the next line
// overrides. Later calls reuse the hidden window.
INT_PTR CDialog::ShowModal() {
  if (!m_hWnd && !Create()) return -1;
  mode_ = Mode::kKeptModal;
  keptRunning_ = true;
  // If the loop ends other than by EndDialog, e.g. the window is destroyed, the result stays
  // IDCANCEL.
  keptResult_ = IDCANCEL;
  ModalScope scope(MessageFilter);
  // As the dialog manager does: the owner takes no input while the dialog shows.
  const bool ownerWasEnabled = parent_ && !EnableWindow(parent_, FALSE);
  ShowWindow(m_hWnd, SW_SHOW);
  SetForegroundWindow(m_hWnd);
  OnShown();
  MSG message;
  // Ends when EndDialog clears keptRunning_ or when WM_NCDESTROY has nulled m_hWnd.
  while (keptRunning_ && m_hWnd) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // GetMessageW consumed WM_QUIT; posting it again lets the outer loop end as well.
      PostQuitMessage(static_cast<int>(message.wParam));  // the outer loop ends too
      break;
    }
    if (got < 0) break;
    // A message filter hook is not called for messages this loop retrieves itself, so the dialogs
    // get their offer here; IsDialogMessageW then handles keyboard navigation.
    if (OfferToDialog(message) || IsDialogMessageW(m_hWnd, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner first, so that activation returns to it rather than elsewhere.
  if (ownerWasEnabled) EnableWindow(parent_, TRUE);
  // Hidden, not destroyed; kKeptHidden makes a later EndDialog do nothing.
  if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
  mode_ = Mode::kKeptHidden;
  keptRunning_ = false;
  return keptResult_;
}

bool CDialog::OfferToDialog(MSG& message) {
  if (!message.hwnd) return false;
  // Comparing root windows lets messages for child controls reach their dialog; only the first
  // registered dialog with that root is asked.
  const HWND root = GetAncestor(message.hwnd, GA_ROOT);
  for (CDialog* dialog : t_dialogs) {
    if (dialog->m_hWnd != root) continue;
    // F1 asks the dialog for help (WM_HELP), whichever control has the focus.
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == VK_F1) {
      // Both key-down and key-up are swallowed; only key-down sends WM_HELP, so each press (and
      // each auto-repeat) asks once.
      if (message.message == WM_KEYDOWN) SendMessageW(dialog->m_hWnd, WM_HELP, 0, 0);
      return true;
    }
    return dialog->PreTranslateMessage(message);
  }
  return false;
}

LRESULT CALLBACK CDialog::MessageFilter(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // MSGF_DIALOGBOX marks messages from a dialog box's modal loop; returning nonzero tells that
  // loop the message was handled.
  if (code == MSGF_DIALOGBOX && msg && OfferToDialog(*msg)) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// With a window already present this returns true and ignores parent; a null parent keeps the one
// from the constructor.
bool CDialog::Create(HWND parent) {
  if (m_hWnd) return true;
  if (parent) parent_ = parent;
  mode_ = Mode::kModeless;
  return CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), parent_, DialogProc,
                            reinterpret_cast<LPARAM>(this)) != nullptr;
}

void CDialog::EndDialog(INT_PTR result) {
  if (!m_hWnd) return;
  switch (mode_) {
    case Mode::kModal: ::EndDialog(m_hWnd, result); break;
    case Mode::kKeptModal:
      keptResult_ = result;
      keptRunning_ = false;
      // GetMessageW blocks until a message arrives; the posted WM_NULL wakes ShowModal's loop so
      // it sees keptRunning_ cleared.
      PostMessageW(m_hWnd, WM_NULL, 0, 0);  // wakes the loop
      break;
    case Mode::kModeless: DestroyWindow(m_hWnd); break;
    case Mode::kKeptHidden: break;  // nothing shows to end
  }
}

HWND CDialog::GetDlgItem(int id) const { return m_hWnd ? ::GetDlgItem(m_hWnd, id) : nullptr; }

// With no window or no such control GetDlgItem gives null and Bind returns Attach's false.
bool CDialog::Bind(int id, CControl& control) { return control.Attach(GetDlgItem(id)); }

void CDialog::SetItemText(int id, const std::wstring& text) const {
  if (m_hWnd) SetDlgItemTextW(m_hWnd, id, text.c_str());
}

bool CDialog::OnCommand(WORD id, WORD, HWND) {
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

bool CDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

// WM_INITDIALOG's lParam is the object; later messages find it in DWLP_USER, and messages before
// WM_INITDIALOG find zero and return FALSE.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CDialog* self;
  if (message == WM_INITDIALOG) {
    self = reinterpret_cast<CDialog*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->m_hWnd = hwnd;
    t_dialogs.push_back(self);
  } else {
    self = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  }
  if (!self) return FALSE;
  const INT_PTR result = self->Dispatch(message, wParam, lParam);
  // Unlinks only after the dialog has handled WM_NCDESTROY itself.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    self->m_hWnd = nullptr;
    Forget(self);
  }
  return result;
}

INT_PTR CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)) ? TRUE : FALSE;
    case WM_DRAWITEM: {
      // Owner-drawn controls draw themselves (see CControl).
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // Menu items are excluded; a control claims the drawing by returning nonzero to the
      // reflected message, otherwise WM_DRAWITEM goes on to OnMessage.
      if (item && item->CtlType != ODT_MENU && SendMessageW(item->hwndItem, kReflectedDrawItem, wParam, lParam)) {
        SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, TRUE);
        return TRUE;
      }
      break;
    }
    default: break;
  }
  LRESULT result = 0;
  // FALSE lets the dialog manager apply its default handling.
  if (!OnMessage(message, wParam, lParam, result)) return FALSE;
  // E.g. a brush for WM_CTLCOLORSTATIC is returned as is, while other messages' results travel
  // through DWLP_MSGRESULT with TRUE.
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

}  // namespace tavrel
