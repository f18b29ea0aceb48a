/*
 * Runs the profile manager dialog. Each opening builds a ProfileRows from the cache path and the
 * store's active profile, then shows its rows in the check list. CheckOnly keeps the list's check
 * boxes in step with the one row that rows_ reports as checked. Adding a row, removing a row and a
 * user's check change all enable Apply. Apply records the planned paths in the settings, then
 * hands the file to restore and the profile to the ApplyRunner. The runner's callback moves the
 * check mark to the active profile and may close the dialog. changingList_ keeps the dialog's own
 * list edits from being taken as the user's check changes.
 */
#include "profile/win/profile_dialog.h"

#include "model/text_format.h"
#include "profile/profile_file.h"
#include "profile/profile_list.h"
#include "profile/profile_store.h"
#include "profile/store_ui.h"
#include "profile/win/profile_file_dialogs.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/app_paths.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

// Gives each button its control ID, skin entry and tooltip key. PlaceControls and ApplyLanguage
// walk this table in order, so entry i and buttons_[i] are the same button in both.
struct ButtonSkin {
  int id;
  const char* skinKey;
  const char* tipKey;
};
constexpr ButtonSkin kButtons[] = {
    {IDC_PROFILE_ADD, "FUNC_ADD", "PROFILE_ADD_TIP"},
    {IDC_PROFILE_LOAD, "FUNC_LOAD", "PROFILE_LOAD_TIP"},
    {IDC_PROFILE_DELETE, "FUNC_DELETE", "PROFILE_DELETE_TIP"},
    {IDOK, "CONTROL_OK", "PROFILE_OK"},
    {IDCANCEL, "CONTROL_CANCEL", "PROFILE_CANCLE"},
    {IDC_PROFILE_APPLY, "CONTROL2_APPLY", "PROFILE_APPLY"},
};

// Check box, file name, drive and folder.
const std::vector<int> kColumnWidths = {60, 120, 230};
constexpr const char* kColumnKeys[] = {"PROFILE_COLUMN_ACTIVE", "PROFILE_COLUMN_NAME", "PROFILE_COLUMN_FOLDER"};

// The list sits in a dark well of the skin.
constexpr COLORREF kListText = RGB(226, 230, 236);
constexpr COLORREF kListBackground = RGB(22, 25, 31);
// The title is written on the background, in every state alike.
constexpr COLORREF kTitleColours[5] = {kListText, kListText, kListText, kListText, kListText};

// The folder that holds the profile skin file, given to the base dialog together with the file
// itself.
std::wstring SkinFolder() { return ToWide(FolderOf(GetProgramPaths().profileSkin)); }

}  // namespace

CTavrel_DlgProfile::CTavrel_DlgProfile(HWND owner, ProfileStore& store, ApplyRunner runApply)
    : CBaseDialog(IDD_PROFILE_DIALOG, owner, ToWide(GetProgramPaths().profileSkin), SkinFolder()),
      owner_(owner),
      store_(store),
      runApply_(std::move(runApply)) {}

void CTavrel_DlgProfile::Open() { DoModal(); }

void CTavrel_DlgProfile::CloseIfOpen() {
  if (openCount_ > 0) OnCancel();
}

BOOL CTavrel_DlgProfile::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  // Close lowers openCount_ again; IsOpen and CloseIfOpen rely on this count.
  ++openCount_;
  // The columns must exist before FillRows inserts rows into them.
  list_.Setup(GetDlgItem(IDC_PROFILE_LIST), kColumnWidths);
  list_.SetColours(kListText, kListBackground);
  if (!picturesLoaded_) LoadPictures();
  PlaceControls();
  CentreOverOwner();
  SendLanguage(m_hWnd);
  FillRows();
  return TRUE;
}

// The pictures are the dialog's for the life of the process: decoded at the
// first showing only. The pressed picture also serves as the disabled one.
void CTavrel_DlgProfile::LoadPictures() {
  pictures_[kNormal] = LoadSkinPicture(L"Skins\\Profile_normal.jpg", m_hWnd);
  pictures_[kOver] = LoadSkinPicture(L"Skins\\Profile_over.jpg", m_hWnd);
  pictures_[kDown] = LoadSkinPicture(L"Skins\\Profile_down.jpg", m_hWnd);
  pictures_[kDisable] = LoadSkinPicture(L"Skins\\Profile_down.jpg", m_hWnd);
  picturesLoaded_ = true;
}

void CTavrel_DlgProfile::PlaceControls() {
  const StatePictures states{&pictures_[kNormal], &pictures_[kOver], &pictures_[kDown], &pictures_[kDisable],
                             &pictures_[kNormal]};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    Bind(kButtons[i].id, buttons_[i]);
    PlaceSkinnedButton(buttons_[i], states, SkinFile(), "BUTTONINFO", kButtons[i].skinKey);
  }
  PlaceSkinnedControl(GetDlgItem(IDC_PROFILE_LIST), SkinFile(), "BUTTONINFO", "PROGRAM_LIST");

  // Every state points at the normal picture, so the title always looks like the background behind
  // it.
  const StatePictures background{&pictures_[kNormal], &pictures_[kNormal], &pictures_[kNormal], &pictures_[kNormal],
                                 &pictures_[kNormal]};
  Bind(IDC_PROFILE_TITLE, title_);
  PlaceSkinnedButton(title_, background, SkinFile(), "BUTTONINFO", "PROFILE_TITLE");
  title_.SetTextStyle(true, 12, L"Arial Unicode MS", kTitleColours, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

// A popup template places the dialog at its owner's corner; the middle of the
// owner is where the user looks.
void CTavrel_DlgProfile::CentreOverOwner() {
  RECT owner{};
  RECT self{};
  if (!owner_ || !GetWindowRect(owner_, &owner) || !GetWindowRect(m_hWnd, &self)) return;
  const int width = self.right - self.left;
  const int height = self.bottom - self.top;
  // Example: an owner spanning 100 to 900 (800 wide) and a 400-wide dialog give x = 100 + (800 -
  // 400) / 2 = 300. A dialog wider than its owner gets a negative offset and overhangs both sides
  // equally.
  const int x = owner.left + (owner.right - owner.left - width) / 2;
  const int y = owner.top + (owner.bottom - owner.top - height) / 2;
  SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CTavrel_DlgProfile::ApplyLanguage() {
  const std::wstring title = LoadText("PROFILE_TITLE");
  SetWindowTextW(m_hWnd, title.c_str());
  // The same text serves as the window caption and as the title painted on the skin; Invalidate
  // makes the skinned title repaint with it.
  SetWindowTextW(title_, title.c_str());
  title_.Invalidate();
  for (size_t column = 0; column < std::size(kColumnKeys); ++column) {
    list_.SetColumnText(static_cast<int>(column), LoadText(kColumnKeys[column]));
  }
  for (size_t i = 0; i < std::size(kButtons); ++i) buttons_[i].SetTooltipText(LoadText(kButtons[i].tipKey), true);
}

void CTavrel_DlgProfile::FillRows() {
  // The rows are rebuilt at each opening, because Close drops them.
  rows_.emplace(Utf16FromUtf8(store_.CachePath()), store_.GetActiveProfile());
  // Inserting rows sends item-change notifications, and the flag makes OnCheckChanged ignore them.
  changingList_ = true;
  for (size_t row = 0; row < rows_->Rows().size(); ++row) ShowRow(static_cast<int>(row));
  changingList_ = false;
  CheckOnly(rows_->Checked());
  // Nothing has changed yet when the dialog opens, so Apply starts disabled.
  EnableApply(false);
}

void CTavrel_DlgProfile::ShowRow(int row) {
  const PathColumns& columns = rows_->Rows()[row].columns;
  // Column 0 gets no text; it only carries the check box.
  list_.InsertRow(row, {L"", ToWide(columns.name), ToWide(columns.folder)});
}

void CTavrel_DlgProfile::AddNew() {
  CreateProfileFolder();
  const std::wstring initialName = ToWide(GetProgramPaths().profileFolder) + LoadText("PROFILE_NEW");
  const auto path = ChooseNewProfileFile(m_hWnd, initialName);
  if (!path) return;
  // The row is the user's choice even when the file could not be written;
  // they are told, and a restore from it would say so again.
  if (!WriteDefaultProfileFile(Utf8FromUtf16(ToU16(*path)))) {
    AppMessageBox(m_hWnd, ToWide(FormatText(ToU16(LoadText("MAIN_BACKUP_FAILED")), ToU16(*path))),
                  MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
  }
  AddRow(*path);
}

void CTavrel_DlgProfile::AddExisting() {
  CreateProfileFolder();
  const auto path = ChooseExistingProfileFile(m_hWnd, ToWide(GetProgramPaths().profileFolder) + L"\\*.tvp");
  if (path) AddRow(*path);
}

void CTavrel_DlgProfile::AddRow(const std::wstring& path) {
  // Add returns the new row's index, and ShowRow inserts the list item at that same index, so the
  // list and rows_ stay aligned.
  const int row = rows_->Add(ToU16(path));
  changingList_ = true;
  ShowRow(row);
  changingList_ = false;
  EnableApply(true);
}

void CTavrel_DlgProfile::RemoveSelected() {
  const int row = list_.SelectedRow();
  // When rows_ refuses the removal, for example because nothing is selected, the list and Apply
  // are left as they were.
  if (!rows_->Remove(row)) return;
  changingList_ = true;
  list_.DeleteRow(row);
  changingList_ = false;
  EnableApply(true);
}

void CTavrel_DlgProfile::Apply(bool closeWhenApplied) {
  // While the runner's callback is pending, a second Apply or OK does nothing.
  if (applying_) return;
  const ProfileApplyPlan plan = rows_->PlanApply();
  // The rows are recorded before any keyboard work starts, so they stay recorded even when the
  // runner later refuses the file.
  RecordProfileList(settings_, plan.recordedPaths);
  applying_ = true;
  // Keeps the button's previous state, so a refused Apply can restore it as the user left it.
  const bool wasEnabled = applyEnabled_;
  EnableApply(false);
  runApply_(ToWide(plan.fileToRestore), plan.activeProfile, [this, closeWhenApplied, wasEnabled](bool applied) {
    applying_ = false;
    if (!IsOpen()) return;  // closed meanwhile: the keyboard left
    if (!applied) {
      // The user was told why; the rows, the check mark and Apply stay as
      // they left them, to uncheck the file or try again.
      EnableApply(wasEnabled);
      return;
    }
    // The check mark shows the profile the keyboard uses now; a restored file
    // went into the keyboard's profiles, so its row gives the mark back.
    CheckOnly(ProfileRows::RowOfProfile(store_.GetActiveProfile()));
    if (closeWhenApplied) Close(IDOK);
  });
}

void CTavrel_DlgProfile::OnOK() { Apply(true); }

void CTavrel_DlgProfile::OnCancel() { Close(IDCANCEL); }

void CTavrel_DlgProfile::Close(INT_PTR result) {
  EnableApply(false);
  --openCount_;
  // Notifications that arrive while the dialog closes find no rows; OnCheckChanged tests rows_ for
  // this.
  rows_.reset();
  ReleasePictures();
  EndDialog(result);
}

void CTavrel_DlgProfile::ShowActiveProfile(int profile) {
  if (!IsOpen()) return;
  CheckOnly(ProfileRows::RowOfProfile(profile));
  EnableApply(false);
}

void CTavrel_DlgProfile::OnCheckChanged(int row, bool checked) {
  // After rows_ accepts the change, CheckOnly redraws every box from the single row rows_ reports
  // as checked, so the list never shows more than that one mark.
  if (changingList_ || !rows_ || !rows_->SetChecked(row, checked)) return;
  CheckOnly(rows_->Checked());
  EnableApply(true);
}

void CTavrel_DlgProfile::CheckOnly(int row) {
  // A row of -1 clears the mark: whichever row rows_ reports as checked is unchecked.
  if (row >= 0) {
    rows_->SetChecked(row, true);
  } else if (rows_->Checked() >= 0) {
    rows_->SetChecked(rows_->Checked(), false);
  }
  // Setting the boxes raises item-change notifications, which must not come back through
  // OnCheckChanged as user changes.
  changingList_ = true;
  for (size_t i = 0; i < rows_->Rows().size(); ++i) {
    list_.SetChecked(static_cast<int>(i), static_cast<int>(i) == rows_->Checked());
  }
  changingList_ = false;
}

void CTavrel_DlgProfile::EnableApply(bool enable) {
  // The flag is kept even when the button cannot be found, so ApplyEnabled still answers.
  applyEnabled_ = enable;
  if (HWND apply = GetDlgItem(IDC_PROFILE_APPLY)) EnableWindow(apply, enable);
}

// The manual is the main window's to open: one Help command for every window.
void CTavrel_DlgProfile::Help() {
  if (owner_) SendMessageW(owner_, WM_COMMAND, IDC_HELP_BUTTON, 0);
}

bool CTavrel_DlgProfile::OnCommand(WORD id, WORD notifyCode, HWND control) {
  // Clicks are handled, and so are commands that come with no control handle, such as menu or
  // accelerator commands. Any other notification from a control is left to the caller.
  if (notifyCode != BN_CLICKED && control) return false;
  switch (id) {
    case IDC_PROFILE_ADD: AddNew(); return true;
    case IDC_PROFILE_LOAD: AddExisting(); return true;
    case IDC_PROFILE_DELETE: RemoveSelected(); return true;
    case IDC_PROFILE_APPLY: Apply(false); return true;
    default: return CBaseDialog::OnCommand(id, notifyCode, control);
  }
}

bool CTavrel_DlgProfile::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Language-change messages are handled before any other message.
  if (IsLangMessage(message, wParam)) {
    ApplyLanguage();
    result = 0;
    return true;
  }
  switch (message) {
    case WM_NOTIFY: {
      const auto& notification = *reinterpret_cast<const NMHDR*>(lParam);
      if (notification.idFrom == IDC_PROFILE_LIST) {
        // The function returns false even after a check change, so the notification still goes on
        // to default handling.
        if (auto change = CheckListView::CheckChangeOf(notification)) OnCheckChanged(change->row, change->checked);
      }
      return false;
    }
    case WM_HELP:
      Help();
      result = TRUE;
      return true;
    default: return CBaseDialog::OnMessage(message, wParam, lParam, result);
  }
}

}  // namespace tavrel
