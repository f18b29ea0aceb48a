#include "device/upload.h"

#include <memory>
#include <new>

#include "device/active_profile.h"
#include "device/keymap_conversion.h"

namespace tavrel::device {
namespace {

// Replaces the upload copy with a snapshot of the record; false when out of memory.
bool TakeUploadCopy(ProgramState& state) {
  try {
    state.uploadCopy = UploadCopy{};
    auto header = std::make_unique<HeaderArea>(*state.record.header);
    FillFileHeader(*header, state.record.MacroCount(), state.record.StringBytes(), 0);
    state.uploadCopy.macros = state.record.macros;
    state.uploadCopy.header = std::move(header);
    return true;
  } catch (const std::bad_alloc&) {
    state.uploadCopy = UploadCopy{};
    return false;
  }
}

}  // namespace

UploadResult Upload(ProgramState& state, KeyboardCommands& commands, bool allProfiles) {
  std::lock_guard<std::recursive_mutex> uploadLock(state.uploadLock);
  if (!state.record.header || !TakeUploadCopy(state)) return {0, std::nullopt};
  const UploadCopy& copy = state.uploadCopy;

  const MacroFitDecision fit = CheckMacroFit(ComputeMacroAreaSizes(copy.macros), state.mirror.macroCapacity);
  if (fit.fit == MacroFit::kRefuse) return {0, fit.fit};
  const std::vector<uint8_t> area = EncodeMacroArea(copy.macros, fit.areaSize, fit.fit == MacroFit::kWithNames);

  int first = 0, last = kProfileCount - 1;
  if (!allProfiles) {
    first = last = GetActiveProfile(state, commands);
    // Without a known active profile there is no key table to write.
    if (first < 0 || first >= kProfileCount) return {0, std::nullopt};
  }
  const KeyMap defaults = state.mirror.DefaultKeyMap();
  KeyMap tables[kProfileCount];
  for (int p = first; p <= last; ++p) {
    tables[p] = BuildKeyTable(&copy.header->entries[EntryIndex(p, 0)], defaults, copy.macros);
  }

  commands.Begin();
  commands.WriteMacroArea(area.data(), static_cast<int>(area.size()));
  int lastWrite = kNoKeyboard;
  for (int p = first; p <= last; ++p) lastWrite = commands.WriteKeyMap(tables[p].data(), p);
  commands.End();
  return {lastWrite == kDone ? 1 : 0, fit.fit, lastWrite};
}

}  // namespace tavrel::device
