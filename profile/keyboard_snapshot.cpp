/*
 * Reads the keyboard's key tables and macro area into a ProfileRecord, and writes that record as a
 * profile file. ReadKeyboard asks for the active profile, then each key table, then the macros
 * through ReadMacros. It builds the record in a local and moves it into the caller's only at the
 * end, so a failed table read or allocation leaves the caller's record as it was. KeyboardSnapshot
 * hands the record to WriteProfileFile only when ReadKeyboard returns kComplete.
 */
#include "profile/keyboard_snapshot.h"

#include <memory>
#include <new>
#include <vector>

#include "device/active_profile.h"
#include "device/keymap_conversion.h"
#include "macro/macro_area.h"
#include "profile/profile_file.h"

namespace tavrel {
namespace {

// The keyboard's macros; not intact when the area could not be read or is damaged.
DecodedMacroArea ReadMacros(const ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts) {
  // The header is read first, because the area's length is only known from it.
  std::vector<uint8_t> area(kMacroAreaHeaderBytes);
  if (commands.ReadMacroArea(area.data(), static_cast<int>(area.size())) != device::kDone) return {{}, false};
  if (!HasMacroAreaMarker(area.data(), area.size())) return {{}, true};  // an unmarked area holds no macros
  const size_t length = MacroAreaLengthFromHeader(area.data(), area.size());
  // A capacity of 0 skips the upper bound, and only the header-size check applies.
  const uint32_t capacity = state.mirror.macroCapacity;
  // A length the keyboard cannot hold is damage, not a reason to read 64 KiB.
  if (length < kMacroAreaHeaderBytes || (capacity != 0 && length > capacity)) return {{}, false};
  area.assign(length, 0);
  // The whole area is read again from its start, header included, into the resized buffer.
  if (commands.ReadMacroArea(area.data(), static_cast<int>(length)) != device::kDone) return {{}, false};
  return DecodeMacroArea(area.data(), area.size(), texts.Text("MACRO_NEW_PREFIX"));
}

}  // namespace

KeyboardRead ReadKeyboard(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                          ProfileRecord& record) {
  const int active = device::GetActiveProfile(state, commands);
  // A negative result becomes a large unsigned value, so this one comparison rejects failures and
  // indexes above 3 alike.
  if (static_cast<unsigned>(active) > 3) return KeyboardRead::kUnreadable;
  KeyMap tables[kProfileCount];
  for (int p = 0; p < kProfileCount; ++p) {
    if (commands.ReadKeyMap(tables[p].data(), p) != device::kDone) return KeyboardRead::kUnreadable;
  }
  DecodedMacroArea macros = ReadMacros(state, commands, texts);
  try {
    ProfileRecord read;
    read.header = std::make_unique<HeaderArea>();
    BuildDefaultHeaderArea(*read.header);
    // The mirror's default key map is what ConvertKeyTable converts each raw table against.
    const KeyMap defaults = state.mirror.DefaultKeyMap();
    for (int p = 0; p < kProfileCount; ++p) {
      device::ConvertKeyTable(tables[p].data(), defaults, &read.header->entries[EntryIndex(p, 0)]);
    }
    read.macros = std::move(macros.macros);
    // Only the macro count goes into the header: the string size is 0 because the keyboard holds
    // no texts, which is also why every entry's text is set to none below.
    FillFileHeader(*read.header, read.MacroCount(), 0, 0);
    read.strings.assign(kEntryCount, std::nullopt);
    record = std::move(read);
  } catch (const std::bad_alloc&) {
    return KeyboardRead::kUnreadable;
  }
  // Damaged macros still replace the record, keeping whatever macros were decoded before the
  // damage.
  return macros.intact ? KeyboardRead::kComplete : KeyboardRead::kMacrosUnreadable;
}

SnapshotResult KeyboardSnapshot(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                                const std::string& path) {
  ProfileRecord record;
  switch (ReadKeyboard(state, commands, texts, record)) {
    case KeyboardRead::kUnreadable: return kSnapshotUnreadable;
    case KeyboardRead::kMacrosUnreadable: return kSnapshotMacrosUnreadable;
    case KeyboardRead::kComplete: break;
  }
  return WriteProfileFile(record, path) ? kSnapshotWritten : kSnapshotNotWritten;
}

}  // namespace tavrel
