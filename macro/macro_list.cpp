/*
 * Keeps the macro page's working copies of the record's macros as separately allocated records.
 * New macros get the smallest free id and a generated name that no existing name begins with. Fill
 * loads the list marked as old, while Add, Rename and Delete edit it. Commit redirects the
 * record's key entries before clearing every new mark and writing the table back, so ids that keys
 * refer to keep their meaning across a showing.
 */
#include "macro/macro_list.h"

#include <algorithm>
#include <new>

namespace tavrel::macro {
namespace {

constexpr size_t kMaxNameUnits = kMacroNameUnits - 1;

// Case folding of the Latin letters, enough for the names users type here.
char16_t Folded(char16_t c) {
  // A..Z and the range 0xC0..0xDE other than 0xD7 are lowered by adding 32; every other unit
  // compares as it is.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

}  // namespace

// Tries each id from 1 upward against every macro, so freed ids are reused: with 1, 2 and 4 taken
// it returns 3.
uint16_t SmallestFreeId(const std::vector<std::unique_ptr<MacroRecord>>& macros) {
  for (uint16_t id = 1; id <= kMaxMacros; ++id) {
    const bool taken = std::any_of(macros.begin(), macros.end(), [&](const auto& m) { return m->id == id; });
    if (!taken) return id;
  }
  return 0;
}

std::u16string NameOf(const MacroRecord& macro) {
  size_t n = 0;
  while (n < kMaxNameUnits && macro.name[n] != 0) ++n;
  return std::u16string(macro.name, n);
}

bool BeginsWithIgnoringCase(const std::u16string& name, const std::u16string& prefix) {
  if (prefix.size() > name.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Folded(name[i]) != Folded(prefix[i])) return false;
  }
  return true;
}

int KeysUsingMacro(const ProfileRecord& record, uint16_t id) {
  if (!record.header) return 0;
  int count = 0;
  for (int i = 0; i < kEntryCount; ++i) {
    const KeyEntry& entry = record.header->entries[i];
    // Only the low 16 bits of an entry's value hold the macro id.
    if (entry.kind == kKindMacro && (entry.value & 0xFFFF) == id) ++count;
  }
  return count;
}

void MacroList::Fill(const std::vector<MacroRecord>& table) {
  Release();
  for (const MacroRecord& macro : table) {
    macros_.push_back(std::make_unique<MacroRecord>(macro));
    // Loaded macros count as old, so Commit keeps the keys that refer to them.
    macros_.back()->isNew = 0;
  }
}

void MacroList::Release() { macros_.clear(); }

std::u16string MacroList::NextGeneratedName(const std::u16string& prefix) {
  // Counting before use makes the first name of a fresh counter `prefix` followed by 1.
  ++nameCounter_;
  std::u16string name = prefix;
  for (char c : std::to_string(nameCounter_)) name += static_cast<char16_t>(c);
  return name;
}

bool MacroList::AnyNameBeginsWith(const std::u16string& text, int except) const {
  for (size_t i = 0; i < macros_.size(); ++i) {
    if (static_cast<int>(i) != except && BeginsWithIgnoringCase(NameOf(*macros_[i]), text)) return true;
  }
  return false;
}

void MacroList::SetName(MacroRecord& macro, const std::u16string& name) {
  std::fill(std::begin(macro.name), std::end(macro.name), u'\0');
  std::copy_n(name.begin(), std::min(name.size(), kMaxNameUnits), macro.name);
}

std::unique_ptr<MacroRecord> MacroList::NewMacro(const std::u16string& name) const {
  std::unique_ptr<MacroRecord> macro(new (std::nothrow) MacroRecord{});
  if (!macro) return nullptr;
  SetName(*macro, name);
  macro->cycles = 1;
  macro->isNew = 1;
  macro->id = SmallestFreeId(macros_);
  return macro;
}

MacroList::AddResult MacroList::Add(const std::u16string& prefix) {
  if (macros_.size() >= kMaxMacros) return AddResult::kFull;
  // An empty list restarts the numbering, so its first macro ends in 1 again.
  if (macros_.empty()) nameCounter_ = 0;
  std::u16string name = NextGeneratedName(prefix);
  while (AnyNameBeginsWith(name, -1)) name = NextGeneratedName(prefix);
  std::unique_ptr<MacroRecord> macro = NewMacro(name);
  if (!macro) return AddResult::kNoMemory;
  try {
    macros_.push_back(std::move(macro));
  } catch (const std::bad_alloc&) {
    return AddResult::kNoMemory;
  }
  return AddResult::kAdded;
}

std::u16string MacroList::Rename(int position, const std::u16string& typed, const std::u16string& prefix) {
  std::u16string name = typed.substr(0, kMaxNameUnits);
  if (macros_.empty()) {
    if (name.empty()) name = NextGeneratedName(prefix);
    // The macro is appended only when its allocation succeeded; the name is returned either way.
    if (std::unique_ptr<MacroRecord> macro = NewMacro(name)) macros_.push_back(std::move(macro));
    return name;
  }
  if (position < 0 || position >= static_cast<int>(macros_.size())) return name;
  // Every name begins with an empty text, so with other macros present an empty name is replaced
  // here; the next line covers a list of one.
  if (AnyNameBeginsWith(name, position)) name = NextGeneratedName(prefix);
  if (name.empty()) name = NextGeneratedName(prefix);
  SetName(*macros_[position], name);
  return name;
}

int MacroList::Delete(int position) {
  if (position < 0 || position >= static_cast<int>(macros_.size())) return -1;
  macros_.erase(macros_.begin() + position);
  if (macros_.empty()) return -1;
  // The previous row is selected next. Deleting position 3 selects 2, and deleting position 0
  // selects the new first macro.
  return std::max(0, position - 1);
}

bool MacroList::Commit(ProfileRecord& record) {
  std::vector<MacroRecord> table;
  try {
    // Reserving before any key entry is touched means a failed allocation leaves the record
    // unchanged, and the push_back calls below need no further allocation of the vector.
    table.reserve(macros_.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (record.header) {
    for (int i = 0; i < kEntryCount; ++i) {
      KeyEntry& entry = record.header->entries[i];
      if (entry.kind != kKindMacro) continue;
      const uint16_t id = entry.value & 0xFFFF;
      if (id == 0) {
        if (macros_.empty()) continue;
        // Replaces the whole value, not only its low 16 bits.
        entry.value = macros_.front()->id;
        continue;
      }
      const auto owner = std::find_if(macros_.begin(), macros_.end(), [&](const auto& m) { return m->id == id; });
      // A new macro that got a freed id is not the macro the key was given.
      if (owner != macros_.end() && !(*owner)->isNew) continue;
      // Entries whose macro is gone, or whose id now belongs to a new macro, fall back to the
      // key's default function.
      entry.kind = kKindDefault;
    }
  }
  for (const auto& macro : macros_) {
    // Clearing the marks only after the entries are checked lets a later Commit in the same
    // showing keep keys given these macros since.
    macro->isNew = 0;
    table.push_back(*macro);
  }
  record.macros = std::move(table);
  return true;
}

}  // namespace tavrel::macro
