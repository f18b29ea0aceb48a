// The platform's list view as the profile dialog uses it: a report with
// left-aligned columns, grid lines, full-row select and a check box in the
// first column; its column headers do not act as buttons.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tavrel {

class CheckListView {
 public:
  // Takes the dialog's list control and gives it columns of these widths.
  void Setup(HWND list, const std::vector<int>& columnWidths);
  void SetColours(COLORREF text, COLORREF background);
  void SetColumnText(int column, const std::wstring& text);

  // Inserts a row at `row` with these texts from column 0 on.
  void InsertRow(int row, const std::vector<std::wstring>& texts);
  void DeleteRow(int row);
  // The first selected row, or -1.
  int SelectedRow() const;
  void SetChecked(int row, bool checked);

  struct CheckChange {
    int row;
    bool checked;
  };
  // A change notification of the list that changed a row's check box.
  static std::optional<CheckChange> CheckChangeOf(const NMHDR& notification);

 private:
  HWND list_ = nullptr;
};

}  // namespace tavrel
