// The macro page of the key assignment dialog: the macro list (add, rename,
// delete), the selected macro's actions (insert, delete, move, waits edited in
// place, several at once), its cycle count, recording from the keyboard and the
// capacity line. It edits copies; only Commit changes the profile record.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "macro/action_list.h"
#include "macro/macro_list.h"
#include "macro/macro_recorder.h"
#include "macro/win/action_list_view.h"
#include "shell/win/keyboard_hooks.h"
#include "skinui/win/png_button.h"

namespace tavrel {
struct ProgramState;

class MacroPage : private KeyboardHookClient {
 public:
  explicit MacroPage(ProgramState& state);

  // Once, when the dialog's window is made: binds and places the page's
  // controls (buttons with the macro set's pictures and the dialog's five
  // text colours). `changed` enables Apply.
  struct Look {
    StatePictures pictures;
    const COLORREF* textColours;
    HFONT listFont;
    HFONT actionFont;
  };
  void Build(HWND dialog, const std::wstring& skinFile, const Look& look, std::function<void()> changed);
  // Each showing: fills the macro list from the record and reads the
  // record-delay option.
  void Open();
  void Show(bool visible);
  // The page picture was repainted: the controls over it paint again.
  void InvalidateControls() const;
  // Saves the shown macro's actions and shows the macro at `position`.
  void SelectMacro(int position);
  // The macro of a key entry's value (0 when none has it).
  int PositionOfId(uint16_t id) const;
  int Selected() const { return selected_; }
  bool Empty() const { return list_.Size() == 0; }
  uint16_t SelectedId() const;

  bool OnCommand(WORD id, WORD notifyCode, HWND control);
  bool OnNotify(const NMHDR& header, LRESULT& result);
  // The capacity line's warning colour; false for every other case.
  bool OnControlColour(HWND control, HDC dc, LRESULT& result);
  // Enter and Escape in a cell being edited; true when taken.
  bool PreTranslateMessage(const MSG& message);
  void ApplyLanguage();

  bool Recording() const { return recorder_.Recording(); }
  void StopRecording();
  // Ends edits and recording and makes the list the record's macro table
  // (an edit of the record); false when there was no memory for it.
  bool Commit();
  // The dialog closes: recording stops, the copies go.
  void Close();

 private:
  bool OnThreadKey(KeyCode code, bool press, bool wasDown) override;
  bool OnSystemKey(DWORD virtualKey, bool press) override;

  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  void FillMacroList();
  void SaveSelected();
  void LoadSelected();
  void AddMacro();
  void RenameMacro();
  void DeleteMacro();
  void DeleteAction();
  void ClearActions();
  void MoveAction(macro::MoveTo where);
  void ToggleRecording();
  void AddRecorded(const MacroAction& action);
  void CyclesChanged();
  void ToggleRecordDelay();
  void StartCellEdit(const ActionListView::Cell& cell);
  void EndCellEdit(bool confirmed);
  void ActionsChanged();
  void UpdateButtons();
  void UpdateCapacity();
  int Ask(const char* key) const;

  ProgramState& state_;
  HWND dialog_ = nullptr;
  std::function<void()> changed_;
  macro::MacroList list_;  // the name counter lives as long as the dialog object
  macro::ActionList actions_;
  ActionListView view_{actions_};
  macro::MacroRecorder recorder_;
  KeyboardHooks hooks_;
  int selected_ = -1;
  int recordDelay_ = 0;
  bool refreshing_ = false;  // the page itself changes the macro list or a field
  bool capacityFits_ = true;
  CPngButton add_, delete_, record_, deleteAction_, clear_, top_, up_, down_, bottom_;
};

}  // namespace tavrel
