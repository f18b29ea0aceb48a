/*
 * The macro page's behaviour. It edits working copies, the macro table in list_ and the shown
 * macro's actions in actions_, and only Commit writes list_ into the profile record inside
 * state_.record.Edit. Changing the shown macro always runs the same way: a pending cell edit is
 * ended, the old macro's cycles and actions are saved into list_, then the new one is loaded into
 * actions_. refreshing_ is raised around every change the page makes to the macro combo or the
 * cycles field, so OnCommand ignores the notifications those changes cause. Cell edits go from the
 * view's notifications through StartCellEdit to EndCellEdit, and recorded keys come back from
 * recorder_ through AddRecorded.
 */
#include "macro/win/macro_page.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "macro/macro_capacity.h"
#include "model/key_codes.h"
#include "model/key_names.h"
#include "model/program_state.h"
#include "model/text_format.h"
#include "res/resource.h"
#include "shell/win/app_object.h"
#include "shell/win/language_tables.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_text.h"
#include "skinui/win/skin_geometry.h"

namespace tavrel {
namespace {

// The skin file section under which every button and control of the page finds its placement.
constexpr char kButtonInfo[] = "BUTTONINFO";
// The key column offers the keys of the list positions 0..110.
constexpr int kKeyChoices = 111;
// How many rows each opened drop-down list shows: the key list, then the direction list.
constexpr int kKeyChoiceRows = 20;
constexpr int kDirectionChoiceRows = 6;
// The capacity line's text colour while the selected macro does not fit, applied in
// OnControlColour.
constexpr COLORREF kTooLargeColour = RGB(255, 130, 0);

// Controls of the page besides its buttons.
constexpr int kPageControls[] = {
    IDC_MACRO_NAME_LABEL,         IDC_MACRO_LIST,   IDC_MACRO_ACTIONS,      IDC_MACRO_RECORD_DELAY,
    IDC_MACRO_RECORD_DELAY_LABEL, IDC_MACRO_CYCLES, IDC_MACRO_CYCLES_LABEL, IDC_MACRO_CAPACITY};
// The buttons that work on the selected macro's actions.
constexpr int kActionButtons[] = {IDC_MACRO_RECORD, IDC_MACRO_DELETE_ACTION, IDC_MACRO_CLEAR, IDC_MACRO_TOP,
                                  IDC_MACRO_UP,     IDC_MACRO_DOWN,          IDC_MACRO_BOTTOM};

// Milliseconds from GetTickCount, handed to the recorder as its clock.
uint32_t Now() { return GetTickCount(); }

}  // namespace

// The recorder reads time through Now and passes every action it records to AddRecorded.
MacroPage::MacroPage(ProgramState& state)
    : state_(state), recorder_(Now, [this](const MacroAction& action) { AddRecorded(action); }) {}

void MacroPage::Build(HWND dialog, const std::wstring& skinFile, const Look& look, std::function<void()> changed) {
  dialog_ = dialog;
  changed_ = std::move(changed);
  struct Placed {
    CPngButton* button;
    int id;
    const char* key;
  };
  for (const Placed& p :
       {Placed{&add_, IDC_MACRO_ADD, "FUNC_MACRO_ADD"}, Placed{&delete_, IDC_MACRO_DELETE, "FUNC_MACRO_DELETE"},
        Placed{&record_, IDC_MACRO_RECORD, "FUNC_MACRO_RECORD"},
        Placed{&deleteAction_, IDC_MACRO_DELETE_ACTION, "FUNC_MACRO_DELETE2"},
        Placed{&clear_, IDC_MACRO_CLEAR, "FUNC_MACRO_CLEAR"}, Placed{&top_, IDC_MACRO_TOP, "FUNC_MACRO_UP_TOP"},
        Placed{&up_, IDC_MACRO_UP, "FUNC_MACRO_UP"}, Placed{&down_, IDC_MACRO_DOWN, "FUNC_MACRO_DOWN"},
        Placed{&bottom_, IDC_MACRO_BOTTOM, "FUNC_MACRO_DOWN_BOTTOM"}}) {
    // Each button is bound to its dialog item first, then placed and given its pictures from the
    // skin entry named by its key.
    p.button->Attach(Item(p.id));
    PlaceSkinnedButton(*p.button, look.pictures, skinFile, kButtonInfo, p.key);
  }
  // Only the record button is centred at 8 points; the six action buttons are left-aligned at 9.
  record_.SetTextStyle(true, 8, L"Arial Unicode MS", look.textColours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  for (CPngButton* button : {&deleteAction_, &clear_, &top_, &up_, &down_, &bottom_}) {
    button->SetTextStyle(true, 9, L"Arial Unicode MS", look.textColours, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  struct Control {
    int id;
    const char* key;
  };
  for (const Control& c :
       {Control{IDC_MACRO_NAME_LABEL, "MARCO_NAME_SETTING"}, Control{IDC_MACRO_LIST, "FUNC_MACRO_LIST"},
        Control{IDC_MACRO_ACTIONS, "FUNC_MACRO_LIST2"}, Control{IDC_MACRO_CAPACITY, "FUNC_MACRO_CAPACITY"},
        Control{IDC_MACRO_CYCLES_LABEL, "FUNC_MACRO_CYCLES_PROMPT"}, Control{IDC_MACRO_CYCLES, "FUNC_MACRO_CYCLES"},
        Control{IDC_MACRO_RECORD_DELAY, "FUNC_MACRO_RECORD_DELAY"},
        Control{IDC_MACRO_RECORD_DELAY_LABEL, "FUNC_MACRO_RECORD_DELAY2"}}) {
    PlaceSkinnedControl(Item(c.id), skinFile, kButtonInfo, c.key);
  }
  SendMessageW(Item(IDC_MACRO_LIST), WM_SETFONT, reinterpret_cast<WPARAM>(look.listFont), FALSE);
  SendMessageW(Item(IDC_MACRO_CAPACITY), WM_SETFONT, reinterpret_cast<WPARAM>(look.actionFont), FALSE);
  // The view makes the two editors children of the action list, as its own header describes.
  view_.Attach(Item(IDC_MACRO_ACTIONS), Item(IDC_MACRO_CELL_EDIT), Item(IDC_MACRO_CELL_LIST), look.actionFont);
}

// A recording left from an earlier showing is stopped before anything is read.
void MacroPage::Open() {
  recorder_.Stop();
  // The option is written back as read, which turns anything but 1 into 0.
  recordDelay_ = macro::NormalisedRecordDelay(ReadRecordDelayOption());
  WriteRecordDelayOption(recordDelay_);
  SendMessageW(Item(IDC_MACRO_RECORD_DELAY), BM_SETCHECK, recordDelay_ == 1 ? BST_CHECKED : BST_UNCHECKED, 0);

  // The macro table is copied into list_ while the record is held for reading.
  state_.record.Read([&](const ProfileRecord& record) { list_.Fill(record.macros); });
  // selected_ is -1 before FillMacroList, so its CB_SETCURSEL of -1 leaves the combo with nothing
  // selected.
  selected_ = -1;
  actions_.Clear();
  FillMacroList();
  // Guarded so setting the field does not run CyclesChanged, which would call changed_ and enable
  // Apply.
  refreshing_ = true;
  SetDlgItemTextW(dialog_, IDC_MACRO_CYCLES, L"1");
  refreshing_ = false;
  view_.Refresh();
  UpdateButtons();
  UpdateCapacity();
}

// Rebuilds the combo from list_; the reset and the added strings raise notifications that
// refreshing_ makes OnCommand ignore.
void MacroPage::FillMacroList() {
  refreshing_ = true;
  HWND combo = Item(IDC_MACRO_LIST);
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < list_.Size(); ++i) {
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(list_.Name(i)).c_str()));
  }
  // With selected_ at -1 the combo shows no selection.
  SendMessageW(combo, CB_SETCURSEL, selected_, 0);
  refreshing_ = false;
}

void MacroPage::Show(bool visible) {
  // Hiding the page stops recording and drops an unfinished cell edit without applying it.
  if (!visible) {
    StopRecording();
    EndCellEdit(false);
  }
  for (int id : kPageControls) ShowWindow(Item(id), visible ? SW_SHOW : SW_HIDE);
  for (int id : {IDC_MACRO_ADD, IDC_MACRO_DELETE}) ShowWindow(Item(id), visible ? SW_SHOW : SW_HIDE);
  for (int id : kActionButtons) ShowWindow(Item(id), visible ? SW_SHOW : SW_HIDE);
}

void MacroPage::InvalidateControls() const {
  for (int id : kPageControls) InvalidateRect(Item(id), nullptr, TRUE);
}

// Gives 0 both when the first macro has the id and when no macro has it.
int MacroPage::PositionOfId(uint16_t id) const {
  for (size_t i = 0; i < list_.Size(); ++i) {
    if (list_.At(i).id == id) return static_cast<int>(i);
  }
  return 0;
}

uint16_t MacroPage::SelectedId() const {
  // 0 when no macro is selected or selected_ lies outside list_.
  return selected_ >= 0 && selected_ < static_cast<int>(list_.Size()) ? list_.At(selected_).id : 0;
}

void MacroPage::SaveSelected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(list_.Size())) return;
  MacroRecord& macro = list_.At(selected_);
  BOOL typed = FALSE;
  // A field that holds no number, or holds 0, saves as one cycle.
  const UINT cycles = GetDlgItemInt(dialog_, IDC_MACRO_CYCLES, &typed, FALSE);
  macro.cycles = static_cast<uint8_t>(typed && cycles > 0 ? cycles : 1);
  actions_.SaveInto(macro);
}

// EndCellEdit(true) runs first so a pending edit reaches actions_, and SaveSelected stores
// actions_ into the old macro before selected_ moves; a position outside list_ selects nothing.
void MacroPage::SelectMacro(int position) {
  EndCellEdit(true);
  SaveSelected();
  selected_ = position >= 0 && position < static_cast<int>(list_.Size()) ? position : -1;
  refreshing_ = true;
  SendMessageW(Item(IDC_MACRO_LIST), CB_SETCURSEL, selected_, 0);
  refreshing_ = false;
  LoadSelected();
}

// Leaves the action list empty when no macro is selected; the cycles field then keeps its old
// text.
void MacroPage::LoadSelected() {
  actions_.Clear();
  if (selected_ >= 0) {
    const MacroRecord& macro = list_.At(selected_);
    actions_.Load(macro);
    // Like a typed count: the field's change enables Apply.
    SetDlgItemTextW(dialog_, IDC_MACRO_CYCLES, std::to_wstring(macro.cycles).c_str());
  }
  view_.Refresh();
  UpdateButtons();
  UpdateCapacity();
}

// The action buttons need a selected macro; adding, deleting and choosing macros are disabled
// while recording.
void MacroPage::UpdateButtons() {
  const bool macro = selected_ >= 0;
  for (int id : kActionButtons) EnableWindow(Item(id), macro);
  for (int id : {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_LIST}) EnableWindow(Item(id), !Recording());
}

void MacroPage::UpdateCapacity() {
  const macro::MacroCapacity capacity =
      macro::CapacityOf(list_, selected_, actions_.Rows().size(), state_.mirror.macroCapacity.load());
  // A refusal counts as not fitting only when the reported capacity is nonzero.
  capacityFits_ = capacity.fit != MacroFit::kRefuse || capacity.capacityBytes == 0;
  HWND line = Item(IDC_MACRO_CAPACITY);
  SetWindowTextW(line, ToWide(macro::CapacityLine(LanguageTextSource(), capacity)).c_str());
  // The line is drawn transparently: what lies under it is drawn again first.
  RECT area{};
  // The line's screen rectangle is mapped to dialog client coordinates, both corners at once.
  GetWindowRect(line, &area);
  MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&area), 2);
  RedrawWindow(dialog_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Every change of the actions shows the rows again, updates the capacity line and enables Apply.
void MacroPage::ActionsChanged() {
  view_.Refresh();
  UpdateCapacity();
  changed_();
}

int MacroPage::Ask(const char* key) const {
  // No is the default button; the caller compares the result with IDYES.
  return AppMessageBox(dialog_, LoadText(key), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, BoxCaption::kAppTitle);
}

bool MacroPage::OnCommand(WORD id, WORD notifyCode, HWND control) {
  switch (id) {
    case IDC_MACRO_LIST:
      // Notifications caused by the page's own combo changes are swallowed here.
      if (refreshing_) return true;
      if (notifyCode == CBN_SELCHANGE) {
        SelectMacro(static_cast<int>(SendMessageW(Item(IDC_MACRO_LIST), CB_GETCURSEL, 0, 0)));
        changed_();
      } else if (notifyCode == CBN_EDITCHANGE) {
        RenameMacro();
      }
      return true;
    case IDC_MACRO_CYCLES:
      if (notifyCode == EN_CHANGE && !refreshing_) CyclesChanged();
      return true;
    case IDC_MACRO_CELL_EDIT:
      // Leaving the wait field confirms what was typed.
      if (notifyCode == EN_KILLFOCUS) EndCellEdit(true);
      return true;
    case IDC_MACRO_CELL_LIST:
      // Picking an entry applies it; closing the list without one drops the edit.
      if (notifyCode == CBN_SELENDOK) EndCellEdit(true);
      if (notifyCode == CBN_SELENDCANCEL) EndCellEdit(false);
      return true;
    default: break;
  }
  // Notifications other than clicks from a control go back to the caller; a command with no
  // control handle reaches the button switch whatever its code.
  if (notifyCode != BN_CLICKED && control) return false;
  switch (id) {
    case IDC_MACRO_ADD: AddMacro(); return true;
    case IDC_MACRO_DELETE: DeleteMacro(); return true;
    case IDC_MACRO_RECORD: ToggleRecording(); return true;
    case IDC_MACRO_DELETE_ACTION: DeleteAction(); return true;
    case IDC_MACRO_CLEAR: ClearActions(); return true;
    case IDC_MACRO_TOP: MoveAction(macro::MoveTo::kTop); return true;
    case IDC_MACRO_UP: MoveAction(macro::MoveTo::kUp); return true;
    case IDC_MACRO_DOWN: MoveAction(macro::MoveTo::kDown); return true;
    case IDC_MACRO_BOTTOM: MoveAction(macro::MoveTo::kBottom); return true;
    case IDC_MACRO_RECORD_DELAY: ToggleRecordDelay(); return true;
    default: return false;
  }
}

void MacroPage::AddMacro() {
  // A full list warns with kMaxMacros; a failed allocation returns silently.
  switch (list_.Add(LanguageTextSource().Text("MACRO_NEW_PREFIX"))) {
    case macro::MacroList::AddResult::kFull:
      AppMessageBox(dialog_, ToWide(FormatNumber(ToU16(LoadText("MACRO_ERR_MAX")), macro::kMaxMacros)),
                    MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
      return;
    case macro::MacroList::AddResult::kNoMemory: return;
    case macro::MacroList::AddResult::kAdded: break;
  }
  // The pending edit and the shown macro are saved before the new macro, already last in list_,
  // gets its combo entry.
  EndCellEdit(true);
  SaveSelected();
  const int added = static_cast<int>(list_.Size()) - 1;
  refreshing_ = true;
  SendMessageW(Item(IDC_MACRO_LIST), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(list_.Name(added)).c_str()));
  refreshing_ = false;
  // SelectMacro must not save the shown macro a second time.
  selected_ = -1;  // saved already
  SelectMacro(added);
  changed_();
}

void MacroPage::RenameMacro() {
  HWND combo = Item(IDC_MACRO_LIST);
  // The buffer holds the terminating null, then is cut to the text's length.
  const int length = GetWindowTextLengthW(combo);
  std::wstring typed(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(combo, typed.data(), length + 1);
  typed.resize(static_cast<size_t>(length));
  // When the list was empty, the rename may leave one macro, at position 0, which is then selected
  // and loaded.
  const bool wasEmpty = list_.Size() == 0;
  const std::u16string name = list_.Rename(selected_, ToU16(typed), LanguageTextSource().Text("MACRO_NEW_PREFIX"));
  const int position = wasEmpty ? 0 : selected_;
  // Nothing to update when no macro is selected or the list is still empty.
  if (position < 0 || list_.Size() == 0) return;
  refreshing_ = true;
  // The combo entry is replaced in place: deleted, inserted again at the same position and
  // reselected.
  if (!wasEmpty) SendMessageW(combo, CB_DELETESTRING, position, 0);
  SendMessageW(combo, CB_INSERTSTRING, position, reinterpret_cast<LPARAM>(ToWide(name).c_str()));
  SendMessageW(combo, CB_SETCURSEL, position, 0);
  // The caret stays at the end of the name, so typing goes on.
  const auto end = static_cast<WORD>(name.size());
  SendMessageW(combo, CB_SETEDITSEL, 0, MAKELPARAM(end, end));
  refreshing_ = false;
  if (wasEmpty) {
    selected_ = 0;
    LoadSelected();
  }
  UpdateCapacity();
  changed_();
}

void MacroPage::DeleteMacro() {
  if (selected_ < 0 || selected_ >= static_cast<int>(list_.Size())) return;
  const MacroRecord& macro = list_.At(selected_);
  // Only a macro already in the record, used by at least one key, needs confirmation.
  if (!macro.isNew) {
    const int users =
        state_.record.Read([&](const ProfileRecord& record) { return macro::KeysUsingMacro(record, macro.id); });
    if (users > 0 && Ask("MACRO_DELETE_CONFIRM_OF_KEYS") != IDYES) return;
  }
  // An unfinished cell edit belongs to the macro being deleted and is dropped.
  EndCellEdit(false);
  const int deleted = selected_;
  // list_.Delete gives the position to show next; out-of-range values make SelectMacro select
  // nothing.
  const int next = list_.Delete(deleted);
  refreshing_ = true;
  SendMessageW(Item(IDC_MACRO_LIST), CB_DELETESTRING, deleted, 0);
  refreshing_ = false;
  // SelectMacro's save must not write into the deleted position.
  selected_ = -1;  // nothing to save into
  SelectMacro(next);
  changed_();
}

void MacroPage::DeleteAction() {
  EndCellEdit(true);
  // Only a real deletion refreshes the page and enables Apply.
  if (actions_.Delete(actions_.Selected())) ActionsChanged();
}

void MacroPage::ClearActions() {
  EndCellEdit(false);
  // Nothing happens for an empty macro or a declined confirmation.
  if (actions_.Rows().empty() || Ask("MACRO_ACTION_CLEAR_CONFIRM") != IDYES) return;
  actions_.Clear();
  ActionsChanged();
}

void MacroPage::MoveAction(macro::MoveTo where) {
  EndCellEdit(true);
  // A negative result means no row moved, and nothing is refreshed.
  if (actions_.Move(actions_.Selected(), where) < 0) return;
  ActionsChanged();
  // Keyboard focus goes back to the action list after the button click.
  SetFocus(Item(IDC_MACRO_ACTIONS));
}

void MacroPage::ToggleRecording() {
  if (Recording()) {
    StopRecording();
    return;
  }
  // Recording needs a selected macro to add to.
  if (selected_ < 0) return;
  EndCellEdit(true);
  recorder_.Start(recordDelay_);
  // When the hooks cannot be installed, the recorder started just before is stopped again and a
  // warning is shown.
  if (!hooks_.Install(*this)) {
    recorder_.Stop();
    AppMessageBox(dialog_, LoadText("MACRO_RECORD_FAILED"), MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
    return;
  }
  SetWindowTextW(record_, LoadText("MACRO_ACTION_STOP_RECORD").c_str());
  // The record button shows its stop text and stays drawn pressed while recording.
  record_.SetSelected(true, true);
  UpdateButtons();
}

void MacroPage::StopRecording() {
  // Does nothing when no recording runs, so every hiding and closing may call it.
  if (!Recording()) return;
  recorder_.Stop();
  hooks_.Remove();
  SetWindowTextW(record_, LoadText("MACRO_ACTION_RECORD").c_str());
  record_.SetSelected(false, true);
  UpdateButtons();
}

bool MacroPage::OnThreadKey(KeyCode code, bool press, bool wasDown) {
  // The hooks' key events go to the recorder, and its answer goes back to the hooks.
  return recorder_.OnKeyMessage(code, press, wasDown);
}

bool MacroPage::OnSystemKey(DWORD virtualKey, bool press) { return recorder_.OnSystemKey(virtualKey, press); }

void MacroPage::AddRecorded(const MacroAction& action) {
  // A full macro swallows further keys and keeps none.
  if (actions_.Add(action, {true, false, true}) >= 0) ActionsChanged();
}

// A typed 0 becomes 1 and a typed 300 becomes 255; the rewrite is guarded so it does not run this
// method again.
void MacroPage::CyclesChanged() {
  BOOL typed = FALSE;
  const UINT value = GetDlgItemInt(dialog_, IDC_MACRO_CYCLES, &typed, FALSE);
  // An emptied field is left for the user to type into; it counts as 1.
  if (typed && (value < 1 || value > 255)) {
    refreshing_ = true;
    SetDlgItemInt(dialog_, IDC_MACRO_CYCLES, value < 1 ? 1 : 255, FALSE);
    refreshing_ = false;
  }
  changed_();
}

void MacroPage::ToggleRecordDelay() {
  // The option flips between 0 and 1 and is stored at once.
  recordDelay_ = recordDelay_ == 1 ? 0 : 1;
  WriteRecordDelayOption(recordDelay_);
  SendMessageW(Item(IDC_MACRO_RECORD_DELAY), BM_SETCHECK, recordDelay_ == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MacroPage::OnNotify(const NMHDR& header, LRESULT& result) {
  bool selectionChanged = false;
  ActionListView::Cell clicked{-1, -1};
  // Notifications that are not the action list's go back to the caller.
  if (!view_.OnNotify(header, result, selectionChanged, clicked)) return false;
  // The ActionList's selected row follows the list's focused row.
  if (selectionChanged) actions_.Select(view_.FocusedRow());
  if (clicked.row >= 0) StartCellEdit(clicked);
  return true;
}

// Any edit still open is confirmed before another starts, and recording is stopped before any
// editor opens.
void MacroPage::StartCellEdit(const ActionListView::Cell& cell) {
  EndCellEdit(true);
  const MacroAction& action = actions_.Rows()[cell.row];
  switch (cell.column) {
    case ActionListView::kWaitColumn:
      StopRecording();
      view_.EditWait(cell);
      return;
    case ActionListView::kKeyColumn: {
      StopRecording();
      std::vector<std::wstring> names;
      const LanguageTextSource texts;
      // The key list offers the names of list positions 0 to 110, preset to the current key's
      // position.
      for (int position = 0; position < kKeyChoices; ++position) {
        names.push_back(ToWide(NameOfListPosition(texts, static_cast<uint16_t>(position))));
      }
      view_.EditChoice(cell, names, ListPositionOfCode(action.keyCode), kKeyChoiceRows);
      return;
    }
    case ActionListView::kDirectionColumn:
      StopRecording();
      // Direction position 1 is release; every other release value presets press.
      view_.EditChoice(cell, {kDirectionTexts[0], kDirectionTexts[1]}, action.release == 1 ? 1 : 0,
                       kDirectionChoiceRows);
      return;
    // A column with no editor only gives a warning.
    default: AppMessageBox(dialog_, LoadText("MACRO_ACTION_ERR_MODIFY"), MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
  }
}

void MacroPage::EndCellEdit(bool confirmed) {
  if (!view_.Editing()) return;
  const ActionListView::Cell cell = view_.EditedCell();
  // The editor's value is read before EndEdit hides it.
  const std::wstring typed = view_.TypedWait();
  const int chosen = view_.ChosenPosition();
  view_.EndEdit();
  // A dropped edit, or a row no longer among the actions, only hides the editor.
  if (!confirmed || cell.row >= static_cast<int>(actions_.Rows().size())) return;
  bool changed = false;
  if (cell.column == ActionListView::kWaitColumn) {
    // An empty field counts as a wait of 0; a capped value keeps the cap and warns with
    // kMaxTypedWaitMs.
    const macro::TypedWait wait = macro::WaitFromTyped(typed.empty() ? 0 : std::wcstoull(typed.c_str(), nullptr, 10));
    if (wait.capped) {
      AppMessageBox(dialog_,
                    ToWide(FormatNumber(ToU16(LoadText("MACRO_ACTION_ERR_DELAY_MAX")), macro::kMaxTypedWaitMs,
                                        GroupSeparator(LanguageTextSource()))),
                    MB_OK | MB_ICONWARNING, BoxCaption::kAppTitle);
    }
    // Several selected rows, the edited one among them, all take the wait.
    std::vector<int> rows = view_.SelectedRows();
    // With rows 2, 3 and 5 selected, editing row 3 sets all three; editing row 7 sets only row 7.
    if (std::find(rows.begin(), rows.end(), cell.row) == rows.end()) rows = {cell.row};
    actions_.SetWait(rows, wait.ms);
    changed = true;
  } else if (chosen >= 0 && cell.column == ActionListView::kKeyColumn) {
    changed = actions_.SetKey(cell.row, CodeOfListPosition(static_cast<uint16_t>(chosen)));
  } else if (chosen >= 0) {
    changed = actions_.SetRelease(cell.row, chosen == 1);
  }
  // The list is repainted whether or not a value changed.
  InvalidateRect(Item(IDC_MACRO_ACTIONS), nullptr, FALSE);
  if (changed) changed_();
}

bool MacroPage::PreTranslateMessage(const MSG& message) {
  // Only key presses in the open editor, or in a child window of it, are looked at.
  if (!view_.Editing() || message.message != WM_KEYDOWN) return false;
  const HWND editor = view_.EditedCell().column == ActionListView::kWaitColumn ? view_.CellEdit() : view_.CellList();
  if (message.hwnd != editor && GetParent(message.hwnd) != editor) return false;
  if (message.wParam == VK_RETURN || message.wParam == VK_ESCAPE) {
    // Enter confirms and Escape drops the edit; either key is then taken.
    EndCellEdit(message.wParam == VK_RETURN);
    return true;
  }
  return false;
}

bool MacroPage::OnControlColour(HWND control, HDC dc, LRESULT& result) {
  // Every other control, and a capacity line that fits, keeps the dialog's own colours.
  if (control != Item(IDC_MACRO_CAPACITY) || capacityFits_) return false;  // the dialog's label colours
  SetTextColor(dc, kTooLargeColour);
  SetBkMode(dc, TRANSPARENT);
  // The null brush with transparent text lets the page picture show under the line.
  result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  return true;
}

void MacroPage::ApplyLanguage() {
  // The record button's text follows whether a recording is running.
  SetWindowTextW(record_, LoadText(Recording() ? "MACRO_ACTION_STOP_RECORD" : "A_RECORD").c_str());
  struct Text {
    CPngButton* button;
    const char* key;
  };
  for (const Text& t : {Text{&top_, "A_TOP"}, Text{&up_, "A_UP"}, Text{&down_, "A_DOWN"}, Text{&bottom_, "A_BOTTOM"},
                        Text{&deleteAction_, "A_DELETE"}, Text{&clear_, "A_CLEAR"}}) {
    SetWindowTextW(*t.button, LoadText(t.key).c_str());
    // Each action button's tooltip repeats its caption in the new language.
    t.button->SetTooltipText(LoadText(t.key), true);
    t.button->Invalidate();
  }
  record_.Invalidate();
  view_.SetHeadings(LoadText("MACRO_KEYS_TISHI"), LoadText("MACRO_ACTION_TISHI"), LoadText("MACRO_DELAY_MS"));
  // Each language keeps its own record-delay option.
  recordDelay_ = macro::NormalisedRecordDelay(ReadRecordDelayOption());
  SendMessageW(Item(IDC_MACRO_RECORD_DELAY), BM_SETCHECK, recordDelay_ == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
  InvalidateRect(Item(IDC_MACRO_ACTIONS), nullptr, TRUE);
  UpdateCapacity();
}

bool MacroPage::Commit() {
  // The order matters: the open edit reaches actions_, recording stops, the shown macro is saved,
  // and only then is list_ written into the record.
  EndCellEdit(true);
  StopRecording();
  SaveSelected();
  return state_.record.Edit([&](ProfileRecord& record) { return list_.Commit(record); });
}

// Stops recording, drops any edit, releases the copies and empties the combo without reacting to
// its notifications.
void MacroPage::Close() {
  StopRecording();
  EndCellEdit(false);
  actions_.Clear();
  list_.Release();
  selected_ = -1;
  refreshing_ = true;
  SendMessageW(Item(IDC_MACRO_LIST), CB_RESETCONTENT, 0, 0);
  refreshing_ = false;
}

}  // namespace tavrel
