// The macro page's list of macros: copies of the profile record's macros that
// the user adds, renames and deletes while the dialog is shown. Only Commit
// changes the record, so Cancel loses nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/profile_record.h"

namespace tavrel::macro {

constexpr size_t kMaxMacros = 100;

// The smallest id of 1..100 that no macro of the list has; 0 when all are taken.
uint16_t SmallestFreeId(const std::vector<std::unique_ptr<MacroRecord>>& macros);
// The name a record holds, up to its terminator (at most 249 units).
std::u16string NameOf(const MacroRecord& macro);
// Whether `name` begins with `prefix`, ignoring case as the list's search does.
bool BeginsWithIgnoringCase(const std::u16string& name, const std::u16string& prefix);

// How many key entries of the record play the macro `id`, in every block.
int KeysUsingMacro(const ProfileRecord& record, uint16_t id);

class MacroList {
 public:
  enum class AddResult { kAdded, kFull, kNoMemory };

  // Copies of the table's macros, as not new; nothing selected.
  void Fill(const std::vector<MacroRecord>& table);
  // Drops every copy; the name counter stays for the next showing.
  void Release();

  size_t Size() const { return macros_.size(); }
  const MacroRecord& At(size_t position) const { return *macros_[position]; }
  MacroRecord& At(size_t position) { return *macros_[position]; }
  std::u16string Name(size_t position) const { return NameOf(*macros_[position]); }

  // Appends a new macro with a generated name (`prefix` and the counter); it
  // is at the end of the list when added.
  AddResult Add(const std::u16string& prefix);
  // The user typed `typed` as the name of the macro at `position`: the name
  // it keeps (a generated one when another name begins with the text, or
  // when the text is empty). On an empty list the typed name makes a macro.
  std::u16string Rename(int position, const std::u16string& typed, const std::u16string& prefix);
  // Deletes a macro; the position to select next (-1 when the list is empty).
  int Delete(int position);

  // The list becomes the record's macro table; key entries of macros that
  // are gone (or whose id went to a macro made in this showing) return to
  // their keys' own function, and entries with no macro get the first one.
  // The caller holds the record (RecordStore::Edit). False, with the record as it was, when
  // there is no memory for the new table.
  bool Commit(ProfileRecord& record);

 private:
  std::u16string NextGeneratedName(const std::u16string& prefix);
  bool AnyNameBeginsWith(const std::u16string& text, int except) const;
  static void SetName(MacroRecord& macro, const std::u16string& name);
  std::unique_ptr<MacroRecord> NewMacro(const std::u16string& name) const;

  std::vector<std::unique_ptr<MacroRecord>> macros_;
  int nameCounter_ = 0;
};

}  // namespace tavrel::macro
