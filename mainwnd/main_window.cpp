/*
 * The main window's start-up, shutdown and message routing. The constructor applies the command
 * line and the single-instance rule. OnInitDialog then binds the device service, builds the
 * default record, loads the skin pictures and styles the window, and posts an init message whose
 * handler creates the tray icon and hides the window. Device threads reach the window through the
 * port methods, mostly by sending or posting it messages. OnMessage gives private messages to
 * OnPrivateMessage first, then handles tray, timer, paint and system-menu messages; OK and Cancel
 * only hide, while Exit tears everything down.
 */
#include "mainwnd/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include "device/device_link.h"
#include "device/win/service_library.h"
#include "mainwnd/about_dialog.h"
#include "model/program_state.h"
#include "model/text_format.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/app_object.h"
#include "shell/app_paths.h"
#include "shell/language_tables.h"
#include "shell/startup_rules.h"
#include "shell/win32_text.h"

namespace tavrel {

// Set in OnInitDialog and cleared by the destructor only while it still points at that window.
CTavrelDlg* CTavrelDlg::instance_ = nullptr;

// The base dialog takes the main skin file and its folder as wide strings; ApplyCommandLine may
// end the process before the window exists.
CTavrelDlg::CTavrelDlg(ProgramState& state, const ProgramPaths& paths,
                       const std::vector<std::wstring>& arguments)
    : CBaseDialog(IDD_TAVREL_DIALOG, nullptr, ToWide(paths.mainSkin), ToWide(FolderOf(paths.mainSkin))),
      state_(state),
      paths_(paths) {
  // The same icon serves WM_SETICON, the minimised painting and WM_QUERYDRAGICON.
  appIcon_ = LoadIconW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  ApplyCommandLine(arguments);
}

CTavrelDlg::~CTavrelDlg() {
  // The link's workers may still reach for the window; they end before it goes.
  link_.reset();
  // A later window that registered itself is left in place.
  if (instance_ == this) instance_ = nullptr;
}

void CTavrelDlg::ApplyCommandLine(const std::vector<std::wstring>& arguments) {
  // Reset first, so only a Start switch among the arguments hides the window at start-up.
  state_.startHidden = false;
  const std::wstring exeName = ToWide(paths_.executableName);
  for (const std::wstring& argument : arguments) {
    switch (startup::ClassifyArgument(ToU16(argument))) {
      case startup::Switch::Kill:
        // With no running copy, the Kill switch is ignored and this copy starts normally.
        if (DWORD copy = startup::FindRunningCopy(exeName)) {
          startup::SendToRunningCopy(copy, startup::HandOver::Kill);
          ExitProcess(0);
        }
        break;
      case startup::Switch::Start:
        state_.startHidden = true;
        break;
      case startup::Switch::Other:
        break;
    }
  }
  // An existing mutex with a copy found hands the window over and exits; an existing mutex with no
  // copy found lets this process go on without creating the mutex.
  if (instance_objects_.OpenExistingMutex()) {
    if (DWORD copy = startup::FindRunningCopy(exeName)) {
      startup::SendToRunningCopy(copy, startup::HandOver::Open);
      ExitProcess(0);
    }
  } else {
    instance_objects_.CreateOwnedMutex();
  }
  // The daemon is launched hidden on every start that gets this far, and its result is not
  // checked.
  ShellExecuteW(nullptr, L"open", ToWide(paths_.daemon).c_str(), L"", L"", SW_HIDE);
  modified_ = false;
}

// The profile store takes the folder that holds the profile folder, as UTF-8.
std::string CTavrelDlg::LocalAppDataFolder() const {
  std::u16string base = FolderOf(paths_.profileFolder);
  // Drops the last character of that folder; an empty folder is passed on as it is.
  if (!base.empty()) base.pop_back();
  return Utf8FromUtf16(base);
}

// Without a working device service there is nothing to configure: the
// program ends silently.
void CTavrelDlg::BindDevice() {
  // The order matters: the link needs the service, the store needs the link's commands, and the
  // link's workers start only once the store exists.
  serviceApi_ = device::BindDeviceService();
  if (!serviceApi_) ExitProcess(0);
  link_ = std::make_unique<device::DeviceLink>(*serviceApi_, state_, *this);
  store_ = std::make_unique<ProfileStore>(state_, link_->Commands(), texts_, *this, LocalAppDataFolder());
  link_->Start();
}

BOOL CTavrelDlg::OnInitDialog() {
  instance_ = this;
  ready_ = false;
  // -1 means no active profile is known yet.
  state_.activeProfile = -1;
  {
    // The record is shared state, so it is built under the profile lock.
    std::lock_guard<std::recursive_mutex> lock(state_.profileLock);
    BuildDefaultRecord(state_.record);
  }
  BindDevice();

  CBaseDialog::OnInitDialog();
  // Without SetLayeredWindowAttributes in user32 the program ends.
  if (!GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")) ExitProcess(0);

  wchar_t aboutText[64] = L"";
  LoadStringW(CApplication::Get()->Instance(), IDS_ABOUTBOX, aboutText, 64);
  // The About item is added only when the string loaded and is not empty.
  if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE); systemMenu && aboutText[0]) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, aboutText);
  }
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon_));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon_));

  LoadPictures();
  BindButtons();
  PlaceButtons();
  ApplyFlip();
  CreateProfileFolder();

  SetWindowMarkerAndStyles();
  SetWindowTextW(m_hWnd, LoadText("MAIN_CAPTION").c_str());
  instance_objects_.CreateNamedEvents();
  SendLanguage(m_hWnd);
  RegisterSessionNotification();
  // Posting lets OnInit run once the dialog is up and the message loop is running.
  PostMessageW(m_hWnd, device::kMsgInit, device::kTagInit, 0);
  return TRUE;
}

void CTavrelDlg::LoadPictures() {
  // Eleven names for the eleven surfaces, in the order the header lists; any picture that fails to
  // load ends the process.
  const wchar_t* names[] = {
      L"Skins\\main_normal.jpg", L"Skins\\main_over.jpg", L"Skins\\main_down.jpg", L"Skins\\main_disable.jpg",
      L"Skins\\main_normal.jpg", L"Skins\\main_over.jpg", L"Skins\\main_down.jpg", L"Skins\\main_disable.jpg",
      L"Skins\\Arrow.jpg",       L"Skins\\main_color0.jpg", L"Skins\\main_color1.jpg"};
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    surfaces_[i] = LoadSkinPicture(names[i], m_hWnd);
    if (surfaces_[i].Empty()) ExitProcess(0);
  }
}

void CTavrelDlg::SetWindowMarkerAndStyles() {
  LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  // As a tool window it stays off the taskbar until Open switches it to an app window.
  SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, startup::kMainWindowMarker);
  LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | WS_MINIMIZEBOX | WS_SYSMENU);
}

void CTavrelDlg::RegisterSessionNotification() {
  using Register = BOOL(WINAPI*)(HWND, DWORD);
  // From the system folder only, never from the current folder.
  HMODULE wts = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!wts) return;
  FARPROC found = GetProcAddress(wts, "WTSRegisterSessionNotification");
  // FARPROC goes through a generic function pointer before becoming the typed one.
  if (auto registerSession = reinterpret_cast<Register>(reinterpret_cast<void (*)()>(found))) {
    registerSession(m_hWnd, 0 /* this session only */);
  }
}

void CTavrelDlg::SetModified(bool modified) {
  modified_ = modified;
  // The Apply button is enabled exactly while there are unsaved changes.
  if (HWND apply = GetDlgItem(IDC_APPLY)) EnableWindow(apply, modified);
}

// ---- MainWindowPort: may be called from device threads ----

void CTavrelDlg::SendToWindow(uint32_t message, uint32_t wParam) { SendMessageW(m_hWnd, message, wParam, 0); }

void CTavrelDlg::PostToWindow(uint32_t message, uint32_t wParam) { PostMessageW(m_hWnd, message, wParam, 0); }

void CTavrelDlg::StartTimer(uint32_t timerId, uint32_t periodMs) { SetTimer(m_hWnd, timerId, periodMs, nullptr); }

void CTavrelDlg::HideWindow() { ShowWindowAsync(m_hWnd, SW_HIDE); }

void CTavrelDlg::ShowGKeyBank() {
  // The bank indicator's pictures change with the G-key refresh on the
  // user-interface thread; this thread must not wait for it.
  PostMessageW(m_hWnd, device::kMsgGKeyRefresh, device::kTagDel, 0);
}

void CTavrelDlg::ShowMessageBox(std::string_view textKey) {
  MessageBoxW(nullptr, LoadText(textKey).c_str(), L"", MB_OK);
}

// ---- messages ----

bool CTavrelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Private messages are always consumed with result 0, even when their tag does not match.
  if (OnPrivateMessage(message, wParam, lParam)) {
    result = 0;
    return true;
  }
  switch (message) {
    case kTrayCallbackMessage:
      OnTrayNotification(lParam);
      result = 0;
      return true;
    case WM_TIMER:
      if (wParam == device::kLightingTimerId) {
        // The lighting timer is killed on its first tick, so it fires once; other timers go to the
        // base dialog.
        KillTimer(m_hWnd, wParam);
        return true;
      }
      break;
    case WM_NCPAINT:
      // hideCounter_ starts at 2, so the first two non-client paints hide the window again; Open
      // sets it to 0.
      if (hideCounter_ > 0) {
        --hideCounter_;
        ShowWindow(m_hWnd, SW_HIDE);
      }
      break;
    case WM_PAINT:
      if (IsIconic(m_hWnd)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        RECT client;
        GetClientRect(m_hWnd, &client);
        // Centres the icon in the client area; the +1 rounds an odd difference up.
        DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, appIcon_);
        EndPaint(m_hWnd, &paint);
        return true;
      }
      break;
    case WM_QUERYDRAGICON:
      result = reinterpret_cast<LRESULT>(appIcon_);
      return true;
    case WM_SYSCOMMAND:
      // The low four bits of a system command's wParam are masked off before comparing.
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
        ShowAbout();
        return true;
      }
      break;
    default:
      break;
  }
  return CBaseDialog::OnMessage(message, wParam, lParam, result);
}

// Each private message carries its tag in wParam; any other value is ignored.
bool CTavrelDlg::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto tag = static_cast<uint32_t>(wParam);
  switch (message) {
    case device::kMsgOpen:
      if (tag == device::kTagOpen) Open();
      return true;
    case device::kMsgKill:
      if (tag == device::kTagKill) Exit();
      return true;
    case device::kMsgInit:
      if (tag == device::kTagInit) OnInit();
      return true;
    case device::kMsgProfileRefresh:
      if (tag == device::kTagProf) OnProfileRefresh();
      return true;
    case device::kMsgGKeyRefresh:
      if (tag == device::kTagDel) RefreshGKeys();
      return true;
    case device::kMsgLanguage:
      if (tag == device::kTagLang) OnLanguage(lParam);
      return true;
    // This message is acted on without a tag check.
    case device::kMsgCloseChildren:
      OnKeyboardRemoved();
      return true;
    case kLightingSliderMessage:
      return true;  // the lighting panel's sliders; the panel is not there yet
    default:
      return false;
  }
}

void CTavrelDlg::OnInit() {
  CreateTray();
  // Set only after the tray exists; IsInitialised reports it to the device threads.
  ready_ = true;
  ShowWindow(m_hWnd, SW_HIDE);
}

void CTavrelDlg::OnKeyboardRemoved() {
  CloseAbout();
  SetFocus(GetDlgItem(IDC_MODE_COMBO));
  SetFocus(GetDlgItem(IDC_REPORT_1));
}

void CTavrelDlg::OnLanguage(LPARAM languageIndex) {
  // The open About dialog is told the new language first.
  if (CAboutDlg* about = CAboutDlg::Instance(); about && about->GetSafeHwnd()) {
    SendMessageW(about->GetSafeHwnd(), kLangMessage, kLangTag, languageIndex);
  }
  struct Tip {
    int id;
    const char* key;
  };
  const Tip tips[] = {{IDC_MINIMIZE, "MAIN_MINIMIZE_PROMPT"}, {IDC_MENU, "MAIN_MENU_PROMPT"},
                      {IDC_CLOSE, "MAIN_CLOSE_PROMPT"}};
  // Shown tooltips are popped before their texts are replaced, so no old text stays on screen.
  for (const Tip& tip : tips) {
    if (CPngButton* button = ButtonOf(tip.id)) {
      if (HWND tooltip = button->Tooltip()) SendMessageW(tooltip, TTM_POP, 0, 0);
    }
  }
  if (CPngButton* button = ButtonOf(IDC_MINIMIZE)) button->SetTooltipText(LoadText("MAIN_MINIMIZE_PROMPT"), true);
  if (CPngButton* button = ButtonOf(IDC_MENU)) button->SetTooltipText(LoadText("MAIN_MENU_PROMPT"), true);
  if (CPngButton* button = ButtonOf(IDC_CLOSE)) button->SetTooltipText(LoadText("MAIN_CLOSE_PROMPT"), true);
  SetButtonTexts();
}

bool CTavrelDlg::OnCommand(WORD id, WORD notifyCode, HWND control) {
  // Control notifications other than clicks go to the base dialog; menu and accelerator commands,
  // which have no control, always pass.
  if (notifyCode != BN_CLICKED && control) return false;
  switch (id) {
    case ID_TRAY_OPEN:
      Open();
      return true;
    case ID_TRAY_ABOUT:
      ShowAbout();
      return true;
    case ID_TRAY_EXIT:
    case IDC_CLOSE:
      Exit();
      return true;
    case IDC_MINIMIZE:
      PostMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      return true;
    case IDC_MACRO:
      OnKeyButton(mainwnd::kMacroGKeyButton);
      return true;
    case IDC_PROFILE_1:
    case IDC_PROFILE_2:
    case IDC_PROFILE_3:
      // The three profile buttons map to profiles 0..2.
      OnProfileButton(id - IDC_PROFILE_1);
      return true;
    case IDC_REPORT_1:
      OnReportRateButton(0);
      return true;
    case IDC_REPORT_2:
    case IDC_REPORT_3:
    case IDC_REPORT_4:
      // IDC_REPORT_3, for example, gives 3 - 2 + 1 = 2.
      OnReportRateButton(id - IDC_REPORT_2 + 1);
      return true;
    case IDC_FLIP_1:
    case IDC_FLIP_2:
      ToggleFlip();
      return true;
    case IDC_FN:
      return true;  // only the lighting panel uses it
    default:
      break;
  }
  // The D1..D6 range and every button with a key slot open the key's assignment.
  if ((id >= IDC_D1 && id <= IDC_D6) || mainwnd::KeySlotOfButton(id, false) != mainwnd::kNoKeySlot) {
    OnKeyButton(id);
    return true;
  }
  return CBaseDialog::OnCommand(id, notifyCode, control);
}

// OK and Cancel (and Alt+F4) only hide the window; Exit ends the program.
void CTavrelDlg::OnOK() { ShowWindow(m_hWnd, SW_HIDE); }
void CTavrelDlg::OnCancel() { ShowWindow(m_hWnd, SW_HIDE); }

void CTavrelDlg::Open() {
  // With a zero attach state the window stays hidden and the no-device prompt is shown instead.
  if (state_.mirror.attachState.load() != 0) {
    // Once the user or the keyboard asks for the window, start-up hiding is over.
    hideCounter_ = 0;
    LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    // Switching to an app window puts it on the taskbar while it is shown.
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, (exStyle & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(m_hWnd);
  } else {
    MessageBoxW(nullptr, LoadText("MAIN_NO_DEVICE_PROMPT").c_str(), L"", MB_OK);
  }
}

void CTavrelDlg::Exit() {
  ShowWindow(m_hWnd, SW_HIDE);
  CloseAbout();
  instance_objects_.Close();
  {
    // SetTrayIcon may run on device threads, so the icon is removed under the same lock.
    std::lock_guard<std::mutex> lock(trayLock_);
    tray_.RemoveIcon();
  }
  SetModified(false);
  {
    // The record and the upload copy are released under their own locks, because device threads
    // share them.
    std::lock_guard<std::recursive_mutex> lock(state_.profileLock);
    FreeRecord(state_.record);
  }
  {
    std::lock_guard<std::recursive_mutex> lock(state_.uploadLock);
    state_.uploadCopy = UploadCopy{};
  }
  ReleasePictures();
  EndDialog(IDOK);
}

}  // namespace tavrel
