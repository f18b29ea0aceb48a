/*
 * Two modal dialogs edit a copy of the automatic profile rules. The list dialog holds the whole
 * set, shows it in a three-column list view, and rebuilds that view through ShowRules after each
 * add, edit, remove or move. Its OnOK copies the on switch and the fallback from their controls
 * into the set. The rule dialog edits one rule and hands it back through Rule() only when it ends
 * with IDOK, after its OnOK has checked the program name. The list dialog keeps a pointer to an
 * open rule dialog so that CloseWithoutSaving can end both.
 */
#include "autoprofile/win/app_rules_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <utility>

#include "autoprofile/win/window_program.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/language_tables.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

using autoprofile::AppRule;
using autoprofile::kLeaveProfile;

// These are the language keys of the three profile names, indexed by profile.
constexpr const char* kProfileKeys[] = {"PROFILE_1", "PROFILE_2", "PROFILE_3"};

std::wstring ProfileName(int profile) {
  // Any value outside 0..kProfiles-1, such as kLeaveProfile, shows as an empty name.
  return profile >= 0 && profile < autoprofile::kProfiles ? LoadText(kProfileKeys[profile]) : std::wstring();
}

std::wstring TextOf(HWND control) {
  // The extra character leaves room for the terminating null that GetWindowTextW writes. The
  // resize then drops it along with any unused tail.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

void AddColumn(HWND list, int index, const char* textKey, int width) {
  std::wstring text = LoadText(textKey);
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.pszText = text.data();
  column.cx = width;
  SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
}

void SetCell(HWND list, int row, int column, std::wstring text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = text.data();
  // Column 0 inserts the row and later columns set text on it, so column 0 must be set first for
  // each row.
  SendMessageW(list, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

// ---- the list of rules ----

CAppRulesDlg::CAppRulesDlg(HWND parent, autoprofile::AppRuleSet rules)
    : CDialog(IDD_APP_RULES, parent), rules_(std::move(rules)) {}

BOOL CAppRulesDlg::OnInitDialog() {
  HWND list = GetDlgItem(IDC_RULES_LIST);
  // Full-row selection lets a click anywhere on a rule select it.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  SendLanguage(m_hWnd);
  CheckDlgButton(m_hWnd, IDC_RULES_ENABLED, rules_.enabled ? BST_CHECKED : BST_UNCHECKED);
  // The first rule is selected when there is one, so Edit and Remove start enabled.
  ShowRules(rules_.rules.empty() ? -1 : 0);
  return TRUE;
}

bool CAppRulesDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  if (IsLangMessage(message, wParam)) {
    ApplyLanguage();
    return true;
  }
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Any change of selection, including one made by ShowRules, sets the buttons to fit.
    if (header->idFrom == IDC_RULES_LIST && header->code == LVN_ITEMCHANGED) EnableButtons();
    if (header->idFrom == IDC_RULES_LIST && header->code == NM_DBLCLK && Selected() >= 0) EditRule(Selected());
    result = 0;
    // Only notifications from the list count as handled; those from other controls fall through as
    // unhandled.
    return header->idFrom == IDC_RULES_LIST;
  }
  return CDialog::OnMessage(message, wParam, lParam, result);
}

// Texts are set when the dialog opens; the columns exist from then on.
void CAppRulesDlg::ApplyLanguage() {
  SetWindowTextW(m_hWnd, LoadText("APPRULES_TITLE").c_str());
  const struct {
    int id;
    const char* key;
  } texts[] = {{IDC_RULES_ENABLED, "APPRULES_ENABLE"},
               {IDC_RULES_ADD, "APPRULES_ADD"},
               {IDC_RULES_EDIT, "APPRULES_EDIT"},
               {IDC_RULES_REMOVE, "APPRULES_REMOVE"},
               {IDC_RULES_UP, "APPRULES_UP"},
               {IDC_RULES_DOWN, "APPRULES_DOWN"},
               {IDC_RULES_ORDER, "APPRULES_ORDER"},
               {IDC_RULES_FALLBACK_LABEL, "APPRULES_FALLBACK"},
               {IDOK, "PROFILE_OK"},
               {IDCANCEL, "PROFILE_CANCLE"}};
  for (const auto& text : texts) SetItemText(text.id, LoadText(text.key));

  HWND list = GetDlgItem(IDC_RULES_LIST);
  // Columns are added only while the header has none, so repeated calls never add them twice.
  if (SendMessageW(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0) == 0) {
    AddColumn(list, 0, "APPRULES_COLUMN_PROGRAM", 130);
    AddColumn(list, 1, "APPRULES_COLUMN_TITLE", 150);
    AddColumn(list, 2, "APPRULES_COLUMN_PROFILE", 80);
  }
  HWND fallback = GetDlgItem(IDC_RULES_FALLBACK);
  // The fallback box is refilled in the current language. Its items are leave, then profiles 0..2,
  // so the item index is the fallback minus kLeaveProfile: fallback 1 selects item 2.
  SendMessageW(fallback, CB_RESETCONTENT, 0, 0);
  SendMessageW(fallback, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText("APPRULES_LEAVE").c_str()));
  for (int profile = 0; profile < autoprofile::kProfiles; ++profile) {
    SendMessageW(fallback, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ProfileName(profile).c_str()));
  }
  SendMessageW(fallback, CB_SETCURSEL, rules_.fallback - kLeaveProfile, 0);
}

void CAppRulesDlg::ShowRules(int select) {
  HWND list = GetDlgItem(IDC_RULES_LIST);
  // The list is rebuilt whole, and row r shows rules_.rules[r]. This keeps the list's selection
  // index usable as an index into the rules.
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const std::wstring anyWindow = LoadText("APPRULES_ANY_TITLE");
  for (size_t row = 0; row < rules_.rules.size(); ++row) {
    const AppRule& rule = rules_.rules[row];
    const int r = static_cast<int>(row);
    SetCell(list, r, 0, ToWide(rule.program));
    SetCell(list, r, 1, rule.title.empty() ? anyWindow : ToWide(rule.title));
    SetCell(list, r, 2, ProfileName(rule.profile));
  }
  if (select >= 0) {
    ListView_SetItemState(list, select, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, select, FALSE);
  }
  EnableButtons();
}

void CAppRulesDlg::EnableButtons() {
  const int selected = Selected();
  const int count = static_cast<int>(rules_.rules.size());
  EnableWindow(GetDlgItem(IDC_RULES_EDIT), selected >= 0);
  EnableWindow(GetDlgItem(IDC_RULES_REMOVE), selected >= 0);
  EnableWindow(GetDlgItem(IDC_RULES_UP), selected > 0);
  // Up needs a rule above the selection and Down needs one below. Add is disabled once the list
  // holds kMaxRules, the most that ParseRuleSet accepts.
  EnableWindow(GetDlgItem(IDC_RULES_DOWN), selected >= 0 && selected + 1 < count);
  EnableWindow(GetDlgItem(IDC_RULES_ADD), count < static_cast<int>(autoprofile::kMaxRules));
}

int CAppRulesDlg::Selected() const {
  // Starting from -1 asks for the first selected row. The answer is -1 when no row is selected.
  return static_cast<int>(
      SendMessageW(GetDlgItem(IDC_RULES_LIST), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

bool CAppRulesDlg::OnCommand(WORD id, WORD notifyCode, HWND control) {
  switch (id) {
    case IDC_RULES_ADD: EditRule(-1); return true;
    case IDC_RULES_EDIT:
      if (Selected() >= 0) EditRule(Selected());
      return true;
    case IDC_RULES_REMOVE:
      if (const int selected = Selected(); selected >= 0) {
        rules_.rules.erase(rules_.rules.begin() + selected);
        // This selects the row now at the removed place, or the new last row. Removing the only
        // rule gives -1, so nothing is selected.
        ShowRules(std::min(selected, static_cast<int>(rules_.rules.size()) - 1));
      }
      return true;
    case IDC_RULES_UP: MoveSelected(-1); return true;
    case IDC_RULES_DOWN: MoveSelected(1); return true;
    default: return CDialog::OnCommand(id, notifyCode, control);
  }
}

void CAppRulesDlg::EditRule(int index) {
  const bool adding = index < 0;
  // The rule dialog works on a copy, and the set changes only when that dialog returns IDOK.
  AppRule start = adding ? AppRule{} : rules_.rules[static_cast<size_t>(index)];
  CAppRuleDlg dialog(m_hWnd, start);
  // The pointer is held only while the rule dialog runs modally, so that CloseWithoutSaving can
  // reach it.
  editing_ = &dialog;
  const bool taken = dialog.DoModal() == IDOK;
  editing_ = nullptr;
  if (!taken) return;
  if (adding) {
    const int selected = Selected();
    // A new rule goes right below the selected one, or at the end when nothing is selected, and is
    // then selected itself.
    index = selected >= 0 ? selected + 1 : static_cast<int>(rules_.rules.size());
    rules_.rules.insert(rules_.rules.begin() + index, dialog.Rule());
  } else {
    rules_.rules[static_cast<size_t>(index)] = dialog.Rule();
  }
  ShowRules(index);
}

void CAppRulesDlg::CloseWithoutSaving() {
  // An open rule dialog is cancelled as well as this one, so neither dialog's changes are kept.
  if (editing_) editing_->EndDialog(IDCANCEL);
  EndDialog(IDCANCEL);
}

void CAppRulesDlg::MoveSelected(int delta) {
  const int selected = Selected();
  if (selected >= 0 && autoprofile::MoveRule(rules_.rules, static_cast<size_t>(selected), delta)) {
    // MoveRule has swapped the two rules, so the moved rule now sits at selected+delta and stays
    // selected.
    ShowRules(selected + delta);
  }
}

void CAppRulesDlg::OnOK() {
  rules_.enabled = IsDlgButtonChecked(m_hWnd, IDC_RULES_ENABLED) == BST_CHECKED;
  const LRESULT fallback = SendMessageW(GetDlgItem(IDC_RULES_FALLBACK), CB_GETCURSEL, 0, 0);
  // Item 0 is leave and item n is profile n-1. No selection (-1) also gives leave.
  rules_.fallback = fallback > 0 ? static_cast<int>(fallback) - 1 : kLeaveProfile;
  EndDialog(IDOK);
}

// ---- one rule ----

CAppRuleDlg::CAppRuleDlg(HWND parent, AppRule rule) : CDialog(IDD_APP_RULE, parent), rule_(std::move(rule)) {}

BOOL CAppRuleDlg::OnInitDialog() {
  SetWindowTextW(m_hWnd, LoadText("APPRULE_TITLE").c_str());
  const struct {
    int id;
    const char* key;
  } texts[] = {{IDC_RULE_PROGRAM_LABEL, "APPRULE_PROGRAM"},
               {IDC_RULE_BROWSE, "APPRULE_BROWSE"},
               {IDC_RULE_RUNNING_LABEL, "APPRULE_RUNNING"},
               {IDC_RULE_TITLE_LABEL, "APPRULE_WINDOW_TITLE"},
               {IDC_RULE_PROFILE_LABEL, "APPRULE_PROFILE"},
               {IDOK, "PROFILE_OK"},
               {IDCANCEL, "PROFILE_CANCLE"}};
  for (const auto& text : texts) SetItemText(text.id, LoadText(text.key));
  SetItemText(IDC_RULE_PROGRAM, ToWide(rule_.program));
  SetItemText(IDC_RULE_TITLE, ToWide(rule_.title));
  // The program field takes a whole path of up to MAX_PATH characters, since OnOK cuts it to the
  // file name. The title field is held to the length that IsTitlePart allows.
  SendMessageW(GetDlgItem(IDC_RULE_PROGRAM), EM_SETLIMITTEXT, MAX_PATH, 0);
  SendMessageW(GetDlgItem(IDC_RULE_TITLE), EM_SETLIMITTEXT, autoprofile::kMaxNameLength, 0);

  HWND running = GetDlgItem(IDC_RULE_RUNNING);
  // The box offers the programs that have windows now. Picking one copies its name into the
  // program field.
  for (const std::u16string& program : ProgramsWithWindows()) {
    SendMessageW(running, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(program).c_str()));
  }
  HWND profile = GetDlgItem(IDC_RULE_PROFILE);
  for (int p = 0; p < autoprofile::kProfiles; ++p) {
    SendMessageW(profile, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ProfileName(p).c_str()));
  }
  // rule_.profile indexes the box directly, because its items are profiles 0..2 in order.
  SendMessageW(profile, CB_SETCURSEL, rule_.profile, 0);
  return TRUE;
}

bool CAppRuleDlg::OnCommand(WORD id, WORD notifyCode, HWND control) {
  if (id == IDC_RULE_BROWSE) {
    Browse();
    return true;
  }
  if (id == IDC_RULE_RUNNING && notifyCode == CBN_SELCHANGE) {
    SetItemText(IDC_RULE_PROGRAM, TextOf(control));
    return true;
  }
  return CDialog::OnCommand(id, notifyCode, control);
}

void CAppRuleDlg::Browse() {
  wchar_t path[MAX_PATH] = L"";
  // The filter is "description\0pattern\0\0".
  std::wstring filter = LoadText("APPRULE_FILTER") + L'\0' + L"*.exe" + L'\0';
  OPENFILENAMEW choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = m_hWnd;
  choice.lpstrFilter = filter.c_str();
  choice.lpstrFile = path;
  choice.nMaxFile = MAX_PATH;
  // OFN_NOCHANGEDIR leaves the program's current folder unchanged.
  choice.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Only the file name of the chosen path is kept, because rules match on file names.
  if (GetOpenFileNameW(&choice)) SetItemText(IDC_RULE_PROGRAM, ToWide(autoprofile::ProgramFileName(ToU16(path))));
}

// A path typed or pasted keeps only its file name; anything else that is no
// file name is refused with a word on what to enter.
void CAppRuleDlg::OnOK() {
  // A typed path is cut to its file name: "C:\Games\game.exe" becomes "game.exe".
  const std::u16string program = autoprofile::ProgramFileName(ToU16(TextOf(GetDlgItem(IDC_RULE_PROGRAM))));
  std::u16string title = ToU16(TextOf(GetDlgItem(IDC_RULE_TITLE)));
  if (!autoprofile::IsProgramName(program)) {
    AppMessageBox(m_hWnd, LoadText("APPRULE_BAD_PROGRAM"), MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
    SetFocus(GetDlgItem(IDC_RULE_PROGRAM));
    return;
  }
  // A title part with control characters is dropped without a word, which leaves a rule for any
  // window of the program.
  if (!autoprofile::IsTitlePart(title)) title.clear();
  rule_.program = program;
  rule_.title = std::move(title);
  const LRESULT profile = SendMessageW(GetDlgItem(IDC_RULE_PROFILE), CB_GETCURSEL, 0, 0);
  // With no selection, the rule falls back to profile 0.
  rule_.profile = profile >= 0 && profile < autoprofile::kProfiles ? static_cast<int>(profile) : 0;
  EndDialog(IDOK);
}

}  // namespace tavrel
