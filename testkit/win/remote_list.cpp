/*
 * Reads and changes one list view of another process. The list's messages carry pointers, so each
 * call writes its LVITEMW or RECT into a single block allocated in the program's memory, sends the
 * message, and reads the answer back from that block. The block holds an LVITEMW followed by room
 * for kTextChars wide characters. It is made by the constructor and released by the destructor,
 * and every call reuses it.
 */
#include "testkit/win/remote_list.h"

namespace tavrel::test {
namespace {

constexpr int kTextChars = 512;
// The item sits at the start of the block and its text area right after it, so one allocation
// serves both.
constexpr size_t kBytes = sizeof(LVITEMW) + kTextChars * sizeof(wchar_t);

}  // namespace

RemoteList::RemoteList(HANDLE process, HWND list) : process_(process), list_(list) {
  // Committed once in the program's process and kept for the object's life; each call below writes
  // into this same block.
  remote_ = static_cast<uint8_t*>(VirtualAllocEx(process_, nullptr, kBytes, MEM_COMMIT, PAGE_READWRITE));
}

RemoteList::~RemoteList() { VirtualFreeEx(process_, remote_, 0, MEM_RELEASE); }

int RemoteList::Rows() const { return static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }

bool RemoteList::Checked(int row) const {
  // State image 2 is the checked box and 1 the unchecked one, the same pair Check sets.
  return (SendMessageW(list_, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) ==
         INDEXTOSTATEIMAGEMASK(2);
}

std::wstring RemoteList::Text(int row, int column) const {
  LVITEMW item{};
  item.iSubItem = column;
  // The text pointer must be an address in the program, so it points just past the item inside the
  // remote block.
  item.pszText = reinterpret_cast<wchar_t*>(remote_ + sizeof item);
  item.cchTextMax = kTextChars;
  wchar_t text[kTextChars] = {};
  WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
  // The zeroed text is written first, so a row or column that yields nothing reads back as an
  // empty string.
  WriteProcessMemory(process_, remote_ + sizeof item, text, sizeof text, nullptr);
  SendMessageW(list_, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote_));
  ReadProcessMemory(process_, remote_ + sizeof item, text, sizeof text, nullptr);
  // Keeps the copy terminated when the text fills all kTextChars characters.
  text[kTextChars - 1] = 0;
  return text;
}

std::vector<std::wstring> RemoteList::Column(int column) const {
  std::vector<std::wstring> texts;
  // Rows() is asked again on each turn, so the loop follows the count the list reports at that
  // moment.
  for (int row = 0; row < Rows(); ++row) texts.push_back(Text(row, column));
  return texts;
}

void RemoteList::Check(int row, bool checked) {
  SetState(row, INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK);
}

void RemoteList::Select(int row, bool addToSelection) {
  // Row -1 makes LVM_SETITEMSTATE clear selection and focus on every row before the one row is
  // set.
  if (!addToSelection) SetState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

RECT RemoteList::CellOnScreen(int row, int column) const {
  RECT cell{};
  // LVM_GETSUBITEMRECT takes the subitem in top and the kind of rectangle in left, and returns
  // client coordinates.
  cell.top = column;
  cell.left = LVIR_BOUNDS;
  WriteProcessMemory(process_, remote_, &cell, sizeof cell, nullptr);
  SendMessageW(list_, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(remote_));
  ReadProcessMemory(process_, remote_, &cell, sizeof cell, nullptr);
  // The rectangle is two points, which are mapped from the list's client area to the screen.
  MapWindowPoints(list_, nullptr, reinterpret_cast<POINT*>(&cell), 2);
  return cell;
}

void RemoteList::SetState(int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  WriteProcessMemory(process_, remote_, &item, sizeof item, nullptr);
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote_));
}

}  // namespace tavrel::test
