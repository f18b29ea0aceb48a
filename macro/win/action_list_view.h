// The macro page's action list: a virtual report list that shows the rows of
// an ActionList (key, direction, wait) with grid lines, and the cells the user
// edits in place: a digits field for the wait, a drop-down list for the key
// or the direction. The rows live in the ActionList alone.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "macro/action_list.h"
#include "shell/win/win32_control.h"

namespace tavrel {

// The editors are children of the list, so its painting never covers them;
// the list passes their notifications on to the dialog.
class ActionListView : private CControl {
 public:
  enum Column { kKeyColumn = 0, kDirectionColumn = 1, kWaitColumn = 2 };
  // A cell the user asked to edit by double-clicking it.
  struct Cell {
    int row;
    int column;
  };

  explicit ActionListView(const macro::ActionList& rows) : rows_(rows) {}

  // From the dialog's initialisation: the list, the two in-place editors
  // (made the list's children) and the font.
  void Attach(HWND list, HWND cellEdit, HWND cellList, HFONT font);
  void SetHeadings(const std::wstring& key, const std::wstring& direction, const std::wstring& wait);

  // The rows changed: shows their number and contents again, and the
  // ActionList's selected row as the one selected and in view.
  void Refresh();
  // The rows the user selected, in order; the focused selected row.
  std::vector<int> SelectedRows() const;
  int FocusedRow() const;

  // The list's notifications. A selection change sets `selectionChanged`; a
  // double-click on a cell gives it in `toEdit`, and so does F2 for the wait
  // of the focused row (the selection stays, so several rows take one wait).
  bool OnNotify(const NMHDR& header, LRESULT& result, bool& selectionChanged, Cell& toEdit);

  // In-place editing: the digits field over a wait cell, or the drop-down list
  // over a key or direction cell, filled with `choices`, preset and opened.
  void EditWait(const Cell& cell);
  void EditChoice(const Cell& cell, const std::vector<std::wstring>& choices, int preset, int visibleRows);
  bool Editing() const { return editing_.row >= 0; }
  const Cell& EditedCell() const { return editing_; }
  // The text typed into the field, or the position chosen in the list (-1: none).
  std::wstring TypedWait() const;
  int ChosenPosition() const;
  // Hides the editor; the list takes the focus back.
  void EndEdit();
  HWND CellEdit() const { return cellEdit_; }
  HWND CellList() const { return cellList_; }

 private:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  RECT CellRect(const Cell& cell) const;
  std::wstring TextOf(int row, int column) const;
  void Place(HWND editor, const Cell& cell, int extraHeight);
  // The colours of one cell as it is drawn, and the direction's arrow.
  LRESULT DrawCell(NMLVCUSTOMDRAW& draw) const;

  const macro::ActionList& rows_;
  HWND list_ = nullptr;
  HWND cellEdit_ = nullptr;
  HWND cellList_ = nullptr;
  Cell editing_{-1, -1};
  mutable std::wstring text_;  // the text handed to the list for a cell
};

// Texts of the direction column: press, release.
extern const wchar_t* const kDirectionTexts[2];

}  // namespace tavrel
