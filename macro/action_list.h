// The action rows of the macro being edited: what the action list of the
// macro page shows, with the editor's rules for inserting, deleting, moving
// and timing actions. The window shows these rows; it keeps no copy.
#pragma once
#include <cstdint>
#include <vector>

#include "model/key_codes.h"
#include "model/profile_record.h"

namespace tavrel::macro {

// A wait typed in the list: at most 40,000 ms (the keyboard counts waits in
// tens of milliseconds in 12 bits), rounded down to a multiple of 10.
constexpr uint32_t kMaxTypedWaitMs = 40000;
struct TypedWait {
  uint32_t ms;
  bool capped;  // the value was above the limit: the user is told
};
TypedWait WaitFromTyped(uint64_t typed);

enum class MoveTo { kTop, kUp, kDown, kBottom };

class ActionList {
 public:
  // How an action joins the list.
  struct AddMode {
    bool afterSelected;  // after the selected row (else at the end)
    bool keepWait;       // the row keeps the action's own wait (loading a macro)
    bool select;         // the new row becomes the selected one
  };

  const std::vector<MacroAction>& Rows() const { return rows_; }
  int Selected() const { return selected_; }
  // -1 (or a row outside the list) selects none.
  void Select(int row);

  // The macro's actions in order, each keeping its wait; nothing selected.
  void Load(const MacroRecord& macro);
  // The rows into the macro's action count and actions.
  void SaveInto(MacroRecord& macro) const;
  void Clear();

  // Adds a row; its position, or -1 when the list already holds the most a
  // macro can. Unless the wait is kept, the given wait belongs to the gap
  // before the new action: the row before takes it and the new row takes the
  // wait that row had (a new first row waits 0).
  int Add(MacroAction action, AddMode mode);
  // Deletes a row; the next row (the previous one for the last) becomes selected.
  bool Delete(int row);
  // Moves a row with its action and wait; the row's new position, -1 when none.
  int Move(int row, MoveTo where);
  // Sets the wait of each of the rows.
  void SetWait(const std::vector<int>& rows, uint32_t ms);
  bool SetKey(int row, KeyCode code);
  bool SetRelease(int row, bool release);

 private:
  bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

  std::vector<MacroAction> rows_;
  int selected_ = -1;
};

}  // namespace tavrel::macro
