/*
 * Uploads the profile record to the keyboard. It first snapshots the record into state.uploadCopy
 * while holding the record's read lock and then the upload lock. It then checks the macros against
 * the keyboard's capacity, encodes the macro area and builds one key table per profile written.
 * The writes run between Begin and End: the macro area first, then each key table in profile
 * order. With verification on, CheckWritten reads everything back, and the first difference turns
 * a success into a failure.
 */
#include "device/upload.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "device/active_profile.h"
#include "device/keymap_conversion.h"

namespace tavrel::device {
namespace {

// Replaces the upload copy with a snapshot of the record; false when out of memory.
bool TakeUploadCopy(const ProfileRecord& record, UploadCopy& copy) {
  try {
    // The copy is emptied first, so no old data mixes with the new snapshot; the header is stored
    // last, after every allocation that can throw.
    copy = UploadCopy{};
    auto header = std::make_unique<HeaderArea>(*record.header);
    FillFileHeader(*header, record.MacroCount(), record.StringBytes(), 0);
    copy.macros = record.macros;
    copy.header = std::move(header);
    return true;
  } catch (const std::bad_alloc&) {
    copy = UploadCopy{};
    return false;
  }
}

// The upload stopped before its writes; the fit check's verdict, when it had one.
UploadResult NotWritten(MacroFit fit) {
  // result stays 0 and lastWrite stays kNoKeyboard, which marks that nothing reached the keyboard.
  UploadResult result;
  result.macroFit = fit;
  return result;
}

// Keys named in several profiles are named once.
void AddEachOnce(const std::vector<KeyCode>& keys, std::vector<KeyCode>& into) {
  for (const KeyCode key : keys) {
    // A linear search keeps first-seen order; Upload sorts both lists afterwards.
    if (std::find(into.begin(), into.end(), key) == into.end()) into.push_back(key);
  }
}

// Returns the offset of the first of size bytes where held differs from sent, or nothing when all
// match; held must hold at least size bytes.
std::optional<size_t> FirstDifference(const uint8_t* sent, const uint8_t* held, size_t size) {
  const auto differs = std::mismatch(sent, sent + size, held);
  if (differs.first == sent + size) return std::nullopt;
  return static_cast<size_t>(differs.first - sent);
}

// Reads back the macro area and key tables that were written; the first place
// where the keyboard holds something else, or nothing when it holds it all.
std::optional<UploadMismatch> CheckWritten(KeyboardCommands& commands, const UploadCopy& copy,
                                           const std::vector<uint8_t>& area, const KeyMap& defaults,
                                           const KeyMap* tables, int first, int last) {
  std::vector<uint8_t> heldArea(area.size());
  const int areaRead = commands.ReadMacroArea(heldArea.data(), static_cast<int>(heldArea.size()));
  // A failed read carries its own result code at offset 0, while a real difference carries kDone,
  // so callers can tell the two apart.
  if (areaRead != kDone) return UploadMismatch{areaRead, kMacroAreaPage, 0};
  if (const auto at = FirstDifference(area.data(), heldArea.data(), area.size())) {
    return UploadMismatch{kDone, kMacroAreaPage, *at};
  }
  for (int p = first; p <= last; ++p) {
    KeyMap held{};
    const int read = commands.ReadKeyMap(held.data(), p);
    if (read != kDone) return UploadMismatch{read, p, 0};
    if (const auto at = FirstDifference(tables[p].data(), held.data(), held.size())) {
      return UploadMismatch{kDone, p, *at};
    }
    // Byte-equal tables can still play differently, so each entry of this profile's block is also
    // checked against what its position now does.
    const KeyEntry* block = &copy.header->entries[EntryIndex(p, 0)];
    if (const KeyCode key = FirstKeyMeaningOtherwise(block, held.data(), defaults, copy.macros)) {
      return UploadMismatch{kDone, p, 0, key};
    }
  }
  return std::nullopt;
}

}  // namespace

UploadResult Upload(ProgramState& state, KeyboardCommands& commands, bool allProfiles) {
  // The record's lock comes first, then the upload lock, which the upload keeps.
  std::unique_lock<std::recursive_mutex> uploadLock(state.uploadLock, std::defer_lock);
  // The upload lock is taken inside the record's lock, and uploadLock stays held after Read
  // returns until Upload returns, so another thread's Upload cannot replace uploadCopy while this
  // one uses it.
  const bool copied = state.record.Read([&](const ProfileRecord& record) {
    uploadLock.lock();
    return record.header && TakeUploadCopy(record, state.uploadCopy);
  });
  // With no header or no memory, the result is empty and macroFit is unset.
  if (!copied) return UploadResult{};
  const UploadCopy& copy = state.uploadCopy;

  const MacroFitDecision fit = CheckMacroFit(ComputeMacroAreaSizes(copy.macros), state.mirror.macroCapacity);
  if (fit.fit == MacroFit::kRefuse) return NotWritten(fit.fit);
  const std::vector<uint8_t> area = EncodeMacroArea(copy.macros, fit.areaSize, fit.fit == MacroFit::kWithNames);

  int first = 0, last = kProfileCount - 1;
  if (!allProfiles) {
    // For Apply, first equals last; for example, active profile 2 gives the single page 2.
    first = last = GetActiveProfile(state, commands);
    // Without a known active profile there is no key table to write.
    if (first < 0) return UploadResult{};
    if (first >= kProfileCount) {
      UploadResult unknown;
      unknown.unknownActiveProfile = first;
      return unknown;
    }
  }
  const KeyMap defaults = state.mirror.DefaultKeyMap();
  KeyMap tables[kProfileCount];
  std::vector<KeyCode> withoutPosition, withoutMacro;
  for (int p = first; p <= last; ++p) {
    const KeyEntry* block = &copy.header->entries[EntryIndex(p, 0)];
    tables[p] = BuildKeyTable(block, defaults, copy.macros);
    AddEachOnce(AssignedKeysWithoutPosition(block, defaults), withoutPosition);
    AddEachOnce(KeysWithoutTheirMacro(block, copy.macros), withoutMacro);
  }

  commands.Begin();
  commands.WriteMacroArea(area.data(), static_cast<int>(area.size()));
  // Success rests on the last key-table write alone, for example page 2's write when all profiles
  // are uploaded.
  int lastWrite = kNoKeyboard;
  for (int p = first; p <= last; ++p) lastWrite = commands.WriteKeyMap(tables[p].data(), p);
  commands.End();
  UploadResult done = NotWritten(fit.fit);
  done.result = lastWrite == kDone ? 1 : 0;
  done.lastWrite = lastWrite;
  std::sort(withoutPosition.begin(), withoutPosition.end());
  done.keysWithoutPosition = std::move(withoutPosition);
  std::sort(withoutMacro.begin(), withoutMacro.end());
  done.keysWithoutMacro = std::move(withoutMacro);
  // Verification runs only after a successful write, and any mismatch sets the result back to 0.
  if (done.result == 1 && state.verifyUploads) {
    done.mismatch = CheckWritten(commands, copy, area, defaults, tables, first, last);
    if (done.mismatch) done.result = 0;
  }
  return done;
}

}  // namespace tavrel::device
