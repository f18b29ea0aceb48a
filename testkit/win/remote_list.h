// A list view of the program, read and changed from the test: the list's
// messages carry pointers, so they point into the program's memory.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tavrel::test {

class RemoteList {
 public:
  RemoteList(HANDLE process, HWND list);
  ~RemoteList();
  RemoteList(const RemoteList&) = delete;
  RemoteList& operator=(const RemoteList&) = delete;

  int Rows() const;
  bool Checked(int row) const;
  std::wstring Text(int row, int column) const;
  // The texts of a column, row by row.
  std::vector<std::wstring> Column(int column) const;
  // What a click on the row's check box does.
  void Check(int row, bool checked);
  // Selects the row alone, or adds it to the selection.
  void Select(int row, bool addToSelection = false);
  // Where a cell is on the screen.
  RECT CellOnScreen(int row, int column) const;

 private:
  void SetState(int row, UINT state, UINT mask);

  HANDLE process_;
  HWND list_;
  uint8_t* remote_ = nullptr;
};

}  // namespace tavrel::test
