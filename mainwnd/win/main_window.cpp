#include "mainwnd/win/main_window.h"

#include <shellapi.h>

#include "autoprofile/win/app_rules_dialog.h"
#include "device/device_link.h"
#include "device/win/service_library.h"
#include "mainwnd/win/language_menu.h"
#include "mainwnd/win/window_tasks.h"
#include "model/program_state.h"
#include "model/text_format.h"
#include "profile/profile_store.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/startup_rules.h"
#include "shell/win/app_object.h"
#include "shell/win/app_paths.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

// How often the window looks whether the assignment dialog's pictures are decoded.
constexpr UINT kBuildAheadPollMs = 25;

}  // namespace

CTavrelDlg::CTavrelDlg(ProgramState& state, const ProgramPaths& paths, const std::vector<std::wstring>& arguments)
    : CBaseDialog(IDD_TAVREL_DIALOG, nullptr, ToWide(paths.mainSkin), ToWide(FolderOf(paths.mainSkin))),
      state_(state),
      paths_(paths) {
  appIcon_ = LoadIconW(CApplication::Get()->Instance(), MAKEINTRESOURCEW(IDR_MAINFRAME));
  ApplyCommandLine(arguments);
  // A start into the tray shows all it will show at once; the window, built
  // next, takes the icon over.
  if (state_.startHidden.load()) tray_.Create(nullptr);
}

CTavrelDlg::~CTavrelDlg() {
  // A running job talks to the keyboard, and the link's workers may still
  // reach for the window: both end before the link and the window go.
  jobs_.reset();
  link_.reset();
}

void CTavrelDlg::ApplyCommandLine(const std::vector<std::wstring>& arguments) {
  state_.startHidden = false;
  const std::wstring exeName = ToWide(paths_.executableName);
  for (const std::wstring& argument : arguments) {
    switch (startup::ClassifyArgument(ToU16(argument))) {
      case startup::Switch::Kill:
        if (DWORD copy = startup::FindRunningCopy(exeName)) {
          startup::SendToRunningCopy(copy, startup::HandOver::Kill, startup::kHandOverTimeoutMs);
          ExitProcess(0);
        }
        break;
      case startup::Switch::Start: state_.startHidden = true; break;
      case startup::Switch::Other: break;
    }
  }
  if (instance_objects_.OpenExistingMutex()) {
    // A copy that does not answer is taken as gone: this one carries on in its place.
    const DWORD copy = startup::FindRunningCopy(exeName);
    if (copy && startup::SendToRunningCopy(copy, startup::HandOver::Open, startup::kHandOverTimeoutMs) !=
                    startup::HandOverResult::kNoAnswer) {
      ExitProcess(0);
    }
  } else {
    instance_objects_.CreateOwnedMutex();
  }
  ShellExecuteW(nullptr, L"open", ToWide(paths_.daemon).c_str(), L"", L"", SW_HIDE);
}

// The profile store takes the folder that holds the profile folder, as UTF-8.
std::string CTavrelDlg::LocalAppDataFolder() const {
  std::u16string base = FolderOf(paths_.profileFolder);
  if (!base.empty()) base.pop_back();
  return Utf8FromUtf16(base);
}

// Without a working device service there is nothing to configure: the
// program ends, after telling the user what is missing and what to install.
void CTavrelDlg::BindDevice() {
  serviceApi_ = device::BindDeviceService();
  if (!serviceApi_) {
    AppMessageBox(nullptr, LoadText("MAIN_SERVICE_MISSING"), MB_OK | MB_ICONERROR, BoxCaption::kAppTitle);
    ExitProcess(0);
  }
  link_ = std::make_unique<device::DeviceLink>(*serviceApi_, state_, *this);
  store_ = std::make_unique<ProfileStore>(state_, link_->Commands(), texts_, *this, LocalAppDataFolder());
  jobs_ = std::make_unique<WindowJobs>(
      m_hWnd, state_, link_->Commands(), texts_, *this, LocalAppDataFolder(),
      [this](bool busy) {
        if (commands_) commands_->ApplyCommand().ShowBusy(busy);
      },
      [this](const ApplyOutcome& outcome) {
        if (commands_) commands_->ApplyCommand().Applied(outcome);
      });
  // Uploads read back what they wrote unless the settings key's "VerifyUploads" is 0.
  state_.verifyUploads = ReadSettingsDword(L"VerifyUploads", 1) != 0;
  link_->Start();
}

BOOL CTavrelDlg::OnInitDialog() {
  ready_ = false;
  state_.activeProfile = -1;
  state_.record.Edit([](ProfileRecord& record) { BuildDefaultRecord(record); });
  BindDevice();
  CBaseDialog::OnInitDialog();
  if (!GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetLayeredWindowAttributes")) ExitProcess(0);

  wchar_t aboutText[64] = L"";
  LoadStringW(CApplication::Get()->Instance(), IDS_ABOUTBOX, aboutText, 64);
  if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE); systemMenu && aboutText[0]) {
    AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, aboutText);
  }
  SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(appIcon_));
  SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(appIcon_));

  if (!pictures_.Load(*this)) ExitProcess(0);
  view_ = std::make_unique<CKeyboardView>(*this, state_, pictures_, *jobs_);
  commands_ = std::make_unique<CMainCommands>(*this, *this, pictures_, *store_, *view_, *jobs_);
  commands_->Create();
  view_->SetKeyAssignmentOpener(this);
  view_->Create();
  composite_ = std::make_unique<Tavrel_DlgComposite>(m_hWnd, ToWide(paths_.compositeSkin),
                                                     ToWide(FolderOf(paths_.compositeSkin)), state_, *this);
  lighting_ = std::make_unique<CLightingPanel>(*this, state_, link_->Commands(), *view_, *jobs_);
  lighting_->Create();
  view_->SetLightingPanel(lighting_.get());
  commands_->SetLightingPanel(lighting_.get());
  profileDialog_ = std::make_unique<CTavrel_DlgProfile>(
      m_hWnd, *store_, [this](const std::wstring& file, int profile, std::function<void(bool)> done) {
        RunProfileApply(file, profile, std::move(done));
      });
  CreateProfileFolder();

  SetWindowMarkerAndStyles();
  SetWindowTextW(m_hWnd, LoadText("MAIN_CAPTION").c_str());
  instance_objects_.CreateNamedEvents();
  SendLanguage(m_hWnd);
  RegisterSessionNotification();
  PostMessageW(m_hWnd, kMsgInit, kTagInit, 0);
  return TRUE;
}

void CTavrelDlg::SetWindowMarkerAndStyles() {
  LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, (exStyle & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, kMainWindowMarker);
  LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | WS_MINIMIZEBOX | WS_SYSMENU);
}

void CTavrelDlg::RegisterSessionNotification() {
  using Register = BOOL(WINAPI*)(HWND, DWORD);
  // From the system folder only, never from the current folder.
  HMODULE wts = LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!wts) return;
  FARPROC found = GetProcAddress(wts, "WTSRegisterSessionNotification");
  if (auto registerSession = reinterpret_cast<Register>(reinterpret_cast<void (*)()>(found))) {
    registerSession(m_hWnd, 0 /* this session only */);
  }
}

void CTavrelDlg::SetModified(bool modified) {
  if (commands_) commands_->ApplyCommand().SetModified(modified);
}

bool CTavrelDlg::IsModified() const { return commands_ && commands_->ApplyCommand().IsModified(); }

bool CTavrelDlg::EditingDialogOpen() {
  return (composite_ && composite_->OpenCount() > 0) || (profileDialog_ && profileDialog_->IsOpen());
}

bool CTavrelDlg::HasUnsavedChanges() { return IsModified() || (profileDialog_ && profileDialog_->ApplyEnabled()); }

void CTavrelDlg::ProfileSwitchedQuietly(int profile) {
  if (profileDialog_) profileDialog_->ShowActiveProfile(profile);
}

// The profile dialog's Apply: the file first, then the switch, each a keyboard
// job, so the window keeps answering while the keyboard takes them.
void CTavrelDlg::RunProfileApply(const std::wstring& file, int profile, std::function<void(bool)> done) {
  if (switcher_) switcher_->UserChoseProfile();
  auto switchTo = [this, profile, done] {
    jobs_->Run(
        [this, profile] {
          jobs_->Store().SetActiveProfile(profile);
          // Not quiet: the main window becomes unmodified, as it now shows the keyboard.
          jobs_->Store().ReloadFromKeyboard(false);
        },
        [this, done] {
          commands_->RefreshProfileCaption();
          done(true);
        });
  };
  if (file.empty()) return switchTo();
  commands_->ApplyCommand().RestoreFile(file, [switchTo, done](bool restored) {
    if (restored) {
      switchTo();
    } else {
      done(false);
    }
  });
}

void CTavrelDlg::OpenProfileDialog() {
  if (!profileDialog_) return;
  profileDialog_->Open();
  AskForDecision();
}

// ---- per-application profiles ----

void CTavrelDlg::LoadAppRules() {
  const autoprofile::ReadRules read = autoprofile::ParseRuleSet(ToU16(ReadAppRulesText()));
  if (read.state == autoprofile::StoredRules::kDamaged) {
    // Told once, after the start; the set is not used until the user sets rules again.
    PostWindowTask(m_hWnd, [this] { jobs_->Notice().Show(LoadText("APPRULES_DAMAGED"), BoxCaption::kAppTitle); });
  }
  switcher_->SetRules(read.set);
}

void CTavrelDlg::OpenAppProfiles() {
  if (rulesDialog_) return;
  CAppRulesDlg dialog(m_hWnd, switcher_->Rules());
  rulesDialog_ = &dialog;
  const bool taken = dialog.DoModal() == IDOK;
  rulesDialog_ = nullptr;
  if (taken) {
    WriteAppRulesText(ToWide(autoprofile::FormatRuleSet(dialog.Rules())));
    switcher_->SetRules(dialog.Rules());
  }
  AskForDecision();
}

void CTavrelDlg::ToggleAppProfiles() {
  autoprofile::AppRuleSet rules = switcher_->Rules();
  rules.enabled = !rules.enabled;
  WriteAppRulesText(ToWide(autoprofile::FormatRuleSet(rules)));
  switcher_->SetRules(std::move(rules));
}

autoprofile::SwitchConditions CTavrelDlg::SwitchConditions() {
  return {state_.mirror.attachState.load() != 0, EditingDialogOpen() || rulesDialog_ != nullptr, HasUnsavedChanges(),
          state_.activeProfile.load()};
}

// Decided once the keyboard jobs are done, so the decision sees the profile
// they left; one waiting decision does for all that asked meanwhile.
void CTavrelDlg::AskForDecision() {
  static const char kDecision = 0;
  if (jobs_ && switcher_ && view_) jobs_->WhenIdle([this] { switcher_->DecideNow(); }, &kDecision);
}

// The store's switch, as a profile button does it, without a message when the
// keyboard refuses (the buttons show what it uses; the next change tries again).
void CTavrelDlg::SwitchProfile(int profile) { view_->SwitchProfile(profile, false); }

void CTavrelDlg::ChooseLanguage(DWORD languageId) {
  StoreLanguageChoice(languageId);
  SendLanguage(m_hWnd);
  // What only the window's initialisation sets otherwise, so that nothing
  // stays in the language left behind.
  SetWindowTextW(m_hWnd, LoadText("MAIN_CAPTION").c_str());
  commands_->ApplyLanguageChoice();
  tray_.RetitleTooltip();
  view_->RefreshSummaries();
}

void CTavrelDlg::OpenModal(int keySlot, int controlId, bool macroMode) {
  RECT key{};
  GetWindowRect(GetDlgItem(controlId), &key);
  composite_->Open(keySlot, controlId, macroMode, key);
}

void CTavrelDlg::AssignmentApplied() {
  view_->Refresh();
  SetModified(true);
}

void CTavrelDlg::AssignmentClosed(int controlId) {
  view_->RestoreKeyLook(controlId);
  AskForDecision();
}

// ---- MainWindowPort: may be called from device threads ----

// Posted: a device worker never waits for the window.
void CTavrelDlg::CloseChildDialogs() { PostMessageW(m_hWnd, kMsgCloseChildren, 0, 0); }

void CTavrelDlg::RefreshFromKeyboard() { PostMessageW(m_hWnd, kMsgProfileRefresh, kTagProf, 0); }

void CTavrelDlg::OpenWindow() { PostMessageW(m_hWnd, kMsgOpen, kTagOpen, 0); }

// A timer, so that the work runs on the user-interface thread.
void CTavrelDlg::StartLightingRefresh() { SetTimer(m_hWnd, kTimerLightingRefresh, 0, nullptr); }

void CTavrelDlg::ShowAttached(bool attached) { tray_.ShowAttached(attached); }

void CTavrelDlg::ShowSignal(bool on) { tray_.ShowSignal(on); }

void CTavrelDlg::HideWindow() { ShowWindowAsync(m_hWnd, SW_HIDE); }

void CTavrelDlg::ShowGKeyBank() {
  // The bank indicator's pictures change with the G-key refresh on the
  // user-interface thread; this thread must not wait for it.
  PostMessageW(m_hWnd, kMsgGKeyRefresh, kTagDel, 0);
}

// Shown on the window's thread, one box at a time; the worker goes on.
void CTavrelDlg::Tell(device::LinkNotice notice) {
  const char* key = nullptr;
  switch (notice) {
    case device::LinkNotice::kDefaultKeyMapUnread: key = "MAIN_DEFAULT_MATRIX_PROMPT"; break;
  }
  if (!key) return;
  const int arrival = state_.mirror.presenceEvents.load();
  PostWindowTask(m_hWnd, [this, key, arrival] { jobs_->TellOfArrival(LoadText(key), BoxCaption::kNone, arrival); });
}

// ---- StoreUi ----

void CTavrelDlg::ShowMessage(std::string_view, const std::u16string& text) {
  AppMessageBox(m_hWnd, ToWide(text), MB_OK, BoxCaption::kAppTitle);
}

bool CTavrelDlg::AskYesNo(std::string_view, const std::u16string& text) {
  return AppMessageBox(m_hWnd, ToWide(text), MB_YESNO | MB_DEFBUTTON2, BoxCaption::kAppTitle) == IDYES;
}

void CTavrelDlg::RefreshKeyView(int) {
  if (!view_) return;
  view_->Refresh();
  view_->FollowActiveProfile();
}

// The store goes on with its next step (the switch) once this returns.
void CTavrelDlg::RunApply() {
  if (commands_) commands_->ApplyCommand().ApplyAndWait();
}

void CTavrelDlg::RefreshProfileCaption() {
  if (commands_) commands_->RefreshProfileCaption();
}

// ---- messages ----

bool CTavrelDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (OnPrivateMessage(message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_TIMER:
      if (wParam == kTimerLightingRefresh && lighting_) {
        lighting_->OnLightingTimer();
        return true;
      }
      if (wParam == kTimerBuildAhead) {
        if (!composite_ || composite_->BuildAhead()) KillTimer(m_hWnd, kTimerBuildAhead);
        return true;
      }
      if (wParam == kTimerApplyProgress && commands_) {
        commands_->ApplyCommand().OnProgressTimer();
        return true;
      }
      break;
    case WM_HELP:
      if (commands_) commands_->Help();
      result = TRUE;
      return true;
    case WM_WINDOWPOSCHANGING: {
      // The dialog manager shows the window when its queue first runs dry,
      // which may come after an opening and a removal: only Open shows it. A
      // show refused activates nothing either, so that a start into the tray
      // leaves the program in front where it was.
      auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
      if ((position->flags & SWP_SHOWWINDOW) != 0 && !opening_) {
        position->flags = (position->flags & ~SWP_SHOWWINDOW) | SWP_NOACTIVATE;
      }
      break;
    }
    case WM_PAINT:
      if (view_ && commands_ && !IsIconic(m_hWnd)) {
        const GdiObject<HRGN> waiting(CreateRectRgn(0, 0, 0, 0));
        GetUpdateRgn(m_hWnd, waiting.Get(), FALSE);
        CBaseDialog::OnMessage(message, wParam, lParam, result);  // the background
        // The skinned buttons waiting to be painted are drawn with it, in one
        // pass: each painting itself cost a round of window-server requests,
        // under Wine 70 ms for the hundred-odd buttons of a whole window.
        const WindowDc children(m_hWnd, DCX_CACHE | DCX_CLIPSIBLINGS);
        const ParentDrawing drawing{children.Get(), waiting.Get()};
        view_->PaintButtonsFromParent(drawing);
        commands_->PaintButtonsFromParent(drawing);
        return true;
      }
      if (IsIconic(m_hWnd)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        RECT client;
        GetClientRect(m_hWnd, &client);
        DrawIcon(dc, (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2,
                 (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2, appIcon_);
        EndPaint(m_hWnd, &paint);
        return true;
      }
      break;
    case WM_QUERYDRAGICON: result = reinterpret_cast<LRESULT>(appIcon_); return true;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == IDM_ABOUTBOX && commands_) {
        commands_->ShowAbout();
        return true;
      }
      break;
    default: break;
  }
  return CBaseDialog::OnMessage(message, wParam, lParam, result);
}

// Each private message carries its tag in wParam; any other value is ignored.
// Device threads may send before the parts exist: those messages find nothing to do.
bool CTavrelDlg::OnPrivateMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const auto tag = static_cast<uint32_t>(wParam);
  const bool built = view_ && commands_ && lighting_;
  result = 0;
  switch (message) {
    case kMsgBusyQuery:
      // Whether the keyboard is still at work for the window: the progress
      // picture shows only once work lasts, so another program asks here.
      if (tag == kTagBusy && built) result = jobs_->Busy() || commands_->ApplyCommand().ProgressActive();
      return true;
    case kMsgOpen:
      if (tag == kTagOpen && built) arrivalShowing_ && !IsWindowVisible(m_hWnd) ? OpenWhenSettled() : Open();
      return true;
    case kMsgKill:
      if (tag == kTagKill && built) jobs_->WhenIdle([this] { Exit(); });
      return true;
    case kMsgInit:
      if (tag == kTagInit && built) OnInit();
      return true;
    case kMsgProfileRefresh:
      if (tag == kTagProf && built) {
        arrivalShowing_ = true;
        view_->OnKeyboardRefresh();
        AskForDecision();  // the keyboard that arrived follows the program in front
      }
      return true;
    case kMsgGKeyRefresh:
      if (tag == kTagDel && built) jobs_->WhenIdle([this] { view_->RefreshGKeys(); }, &WindowJobs::kGKeyRefresh);
      return true;
    case kMsgLanguage:
      if (tag == kTagLang && built) OnLanguage(lParam);
      return true;
    case kMsgCloseChildren:
      if (built) OnKeyboardRemoved();
      return true;
    case kMsgTrayCallback: tray_.OnNotification(lParam); return true;
    case kMsgLightingSlider:
      if (built) jobs_->WhenIdle([this, wParam, lParam] { lighting_->OnSliderMoved(wParam, lParam); });
      return true;
    case kMsgWindowTask: RunWindowTask(message, wParam, lParam); return true;
    default: return false;
  }
}

void CTavrelDlg::OnInit() {
  tray_.SetAppProfilesCheck([this] { return AppProfilesOn(); });
  tray_.Create(m_hWnd);
  commands_->RefreshProfileCaption();
  ready_ = true;
  link_->WindowReady();
  // Every key names itself in its tooltip before the keyboard is read; an
  // arrival read under way refreshes them with what the keyboard holds.
  if (!jobs_->ArrivalReadInFlight()) view_->Refresh();
  ShowWindow(m_hWnd, SW_HIDE);
  switcher_ = std::make_unique<CAppProfileSwitcher>(*this, GetCurrentProcessId());
  LoadAppRules();
}

void CTavrelDlg::OnKeyboardRemoved() {
  jobs_->Notice().DropStale();  // what an earlier arrival found no longer holds
  commands_->CloseAbout();
  composite_->CloseIfOpen();
  profileDialog_->CloseIfOpen();
  SetFocus(GetDlgItem(IDC_MODE_COMBO));
  SetFocus(GetDlgItem(IDC_REPORT_1));
}

void CTavrelDlg::OnLanguage(LPARAM languageIndex) {
  commands_->ApplyLanguage(languageIndex);
  view_->ApplyLanguage();
  lighting_->ApplyLanguage();
}

bool CTavrelDlg::OnCommand(WORD id, WORD notifyCode, HWND control) {
  // Commands that need the keyboard or the record wait for the keyboard jobs, in order.
  if (jobs_ && jobs_->Busy() && !CMainCommands::RunsWhileBusy(id)) {
    jobs_->WhenIdle([this, id, notifyCode, control] { OnCommand(id, notifyCode, control); });
    return true;
  }
  if (notifyCode != BN_CLICKED && control) return lighting_ && lighting_->OnControlNotify(id, notifyCode);
  if (switcher_ && (id == IDC_PROFILE_1 || id == IDC_PROFILE_2 || id == IDC_PROFILE_3)) switcher_->UserChoseProfile();
  if (!view_) return CBaseDialog::OnCommand(id, notifyCode, control);
  if (commands_->OnCommand(id) || view_->OnCommand(id) || lighting_->OnCommand(id)) return true;
  return CBaseDialog::OnCommand(id, notifyCode, control);
}

bool CTavrelDlg::PreTranslateMessage(MSG& message) { return commands_ && commands_->PreTranslateMessage(message); }

void CTavrelDlg::OnOK() {
  if (commands_) commands_->OnOK();
}
void CTavrelDlg::OnCancel() {
  if (commands_) commands_->OnCancel();
}

void CTavrelDlg::Open() {
  if (state_.mirror.attachState.load() != 0) {
    LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
    SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, (exStyle & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW);
    pictures_.TakeDecodedAhead();  // the first drawing shows them
    opening_ = true;
    ShowPainted();
    opening_ = false;
    SetForegroundWindow(m_hWnd);
    // The assignment dialog is made ahead, once its pictures are decoded, so
    // that the first click on a key finds it; the window answers meanwhile.
    // Decoded after the show, they leave the two processors to the opening.
    composite_->PrepareNextShowing(m_hWnd);
    SetTimer(m_hWnd, kTimerBuildAhead, kBuildAheadPollMs, nullptr);
  } else if (!link_ || !link_->OpenOnArrival()) {  // a keyboard on its way opens the window when read
    // Posted, so that a second copy handing over to this one is answered at once.
    PostWindowTask(m_hWnd, [this] { jobs_->Notice().Show(LoadText("MAIN_NO_DEVICE_PROMPT"), BoxCaption::kNone); });
  }
}

// An open asked for after the keyboard arrived waits until what the arrival's
// jobs read (the key tables, then the lighting) is shown: the window is then
// drawn once, as the keyboard holds it. Each job leaves refreshes behind it;
// a wait that finds more waiting goes on behind them.
void CTavrelDlg::OpenWhenSettled() {
  static const char kOpening = 0;
  if (!jobs_->Settled()) return jobs_->WhenIdle([this] { OpenWhenSettled(); }, &kOpening);
  arrivalShowing_ = false;
  Open();
}

// A window that is not on the screen yet is shown layered without its
// attributes, which keeps it off the screen while it and every control paint,
// and appears whole when the attributes are set: shown plainly, its hundred-odd
// controls would paint one by one in front of the user, the unpainted ones black.
// It stays layered: without the style the system drops what was drawn and the
// window must paint again. The style is set anew at each showing, as only a
// window whose style was just set waits for its attributes.
void CTavrelDlg::ShowPainted() {
  if (IsWindowVisible(m_hWnd)) {
    ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return;
  }
  const LONG_PTR exStyle = GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE);
  SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
  SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
  ShowWindow(m_hWnd, SW_SHOWNORMAL);
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SetLayeredWindowAttributes(m_hWnd, 0, 255, LWA_ALPHA);
  // Wine then asks for the whole window again, though the layered window
  // keeps what was drawn (the screen shows the same pixels either way):
  // painted again, the window would take as long again to answer.
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
}

void CTavrelDlg::Exit() {
  ShowWindow(m_hWnd, SW_HIDE);
  if (rulesDialog_) rulesDialog_->CloseWithoutSaving();
  commands_->CloseAbout();
  profileDialog_->CloseIfOpen();
  if (composite_) composite_->CloseIfOpen();
  switcher_.reset();  // no more foreground events
  instance_objects_.Close();
  tray_.Remove();
  SetModified(false);
  state_.record.Edit([](ProfileRecord& record) { FreeRecord(record); });
  {
    std::lock_guard<std::recursive_mutex> lock(state_.uploadLock);
    state_.uploadCopy = UploadCopy{};
  }
  ReleasePictures();
  EndDialog(IDOK);
}

}  // namespace tavrel
