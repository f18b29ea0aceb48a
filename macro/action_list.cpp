/*
 * Keeps the edited macro's rows in a vector and the selection in an index, and every editing call
 * updates both together so that selected_ is either -1 or a valid row. Load fills the rows through
 * Add with their waits kept, and SaveInto writes them back; Add's cap keeps the count within
 * kMaxActions.
 */
#include "macro/action_list.h"

#include <algorithm>

namespace tavrel::macro {

TypedWait WaitFromTyped(uint64_t typed) {
  const bool capped = typed > kMaxTypedWaitMs;
  const uint32_t ms = capped ? kMaxTypedWaitMs : static_cast<uint32_t>(typed);
  // For example, 12345 gives 12340, not capped, and 50000 gives 40000, capped.
  return {ms - ms % 10, capped};
}

void ActionList::Select(int row) { selected_ = Valid(row) ? row : -1; }

void ActionList::Load(const MacroRecord& macro) {
  Clear();
  const size_t count = std::min<size_t>(macro.actionCount, kMaxActions);
  for (size_t i = 0; i < count; ++i) Add(macro.actions[i], {false, true, false});
}

void ActionList::SaveInto(MacroRecord& macro) const {
  macro.actionCount = static_cast<uint16_t>(rows_.size());
  std::copy(rows_.begin(), rows_.end(), macro.actions);
}

void ActionList::Clear() {
  rows_.clear();
  selected_ = -1;
}

int ActionList::Add(MacroAction action, AddMode mode) {
  if (rows_.size() >= kMaxActions) return -1;
  // A release value other than 0 or 1 becomes 0.
  if (action.release >= 2) action.release = 0;
  const int row = mode.afterSelected && selected_ >= 0 ? selected_ + 1 : static_cast<int>(rows_.size());
  if (!mode.keepWait) {
    if (row > 0) {
      // For example, with rows A(100), B(200) and A selected, adding C with 50 after it gives
      // A(50), C(100), B(200).
      std::swap(action.delayMs, rows_[row - 1].delayMs);
    } else {
      action.delayMs = 0;
    }
  }
  rows_.insert(rows_.begin() + row, action);
  if (mode.select) {
    selected_ = row;
  } else if (selected_ >= row) {
    ++selected_;  // the selection stays on its action
  }
  return row;
}

bool ActionList::Delete(int row) {
  if (!Valid(row)) return false;
  rows_.erase(rows_.begin() + row);
  // The selection stays at the same index, which is now the next row; deleting the last of three
  // rows selects row 1.
  selected_ = rows_.empty() ? -1 : std::min(row, static_cast<int>(rows_.size()) - 1);
  return true;
}

int ActionList::Move(int row, MoveTo where) {
  if (!Valid(row)) return -1;
  const int last = static_cast<int>(rows_.size()) - 1;
  int to = row;
  switch (where) {
    case MoveTo::kTop: to = 0; break;
    case MoveTo::kUp: to = std::max(0, row - 1); break;
    case MoveTo::kDown: to = std::min(last, row + 1); break;
    case MoveTo::kBottom: to = last; break;
  }
  const MacroAction moved = rows_[row];
  rows_.erase(rows_.begin() + row);
  // After the erase the list holds last rows, so inserting at to, which is at most last, stays in
  // range.
  rows_.insert(rows_.begin() + to, moved);
  selected_ = to;
  return to;
}

void ActionList::SetWait(const std::vector<int>& rows, uint32_t ms) {
  for (int row : rows) {
    if (Valid(row)) rows_[row].delayMs = ms;
  }
}

bool ActionList::SetKey(int row, KeyCode code) {
  // Returns true only when the row exists and its key actually changed.
  if (!Valid(row) || rows_[row].keyCode == code) return false;
  rows_[row].keyCode = code;
  return true;
}

bool ActionList::SetRelease(int row, bool release) {
  if (!Valid(row) || (rows_[row].release == 1) == release) return false;
  rows_[row].release = release ? 1 : 0;
  return true;
}

}  // namespace tavrel::macro
