#include "profile/keyboard_snapshot.h"

#include <memory>
#include <new>
#include <vector>

#include "device/active_profile.h"
#include "device/keymap_conversion.h"
#include "macro/macro_area.h"
#include "profile/file_io.h"

namespace tavrel {

int KeyboardSnapshot(ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                     const std::string& path) {
  const int active = device::GetActiveProfile(state, commands);
  if (static_cast<unsigned>(active) > 3) return 0;
  KeyMap tables[kProfileCount];
  for (int p = 0; p < kProfileCount; ++p) {
    if (commands.ReadKeyMap(tables[p].data(), p) != device::kDone) return 0;
  }
  std::vector<uint8_t> area(kMacroAreaHeaderBytes);
  if (commands.ReadMacroArea(area.data(), static_cast<int>(area.size())) != device::kDone) return 0;
  DecodedMacroArea decoded{{}, true};  // an unmarked area holds no macros
  if (HasMacroAreaMarker(area.data(), area.size())) {
    const size_t length = MacroAreaLengthFromHeader(area.data(), area.size());
    area.assign(length, 0);
    if (length != 0 && commands.ReadMacroArea(area.data(), static_cast<int>(length)) != device::kDone) return 0;
    decoded = DecodeMacroArea(area.data(), area.size(), texts.Text("MACRO_NEW_PREFIX"));
  }
  try {
    auto header = std::make_unique<HeaderArea>();
    BuildDefaultHeaderArea(*header);
    FillFileHeader(*header, static_cast<uint16_t>(decoded.macros.size()), 0, 0);
    const KeyMap defaults = state.mirror.DefaultKeyMap();
    for (int p = 0; p < kProfileCount; ++p) {
      device::ConvertKeyTable(tables[p].data(), defaults, &header->entries[EntryIndex(p, 0)]);
    }
    return WriteFileReplacing(path, {{header.get(), kHeaderAreaSize},
                                     {decoded.macros.data(), decoded.macros.size() * kMacroRecordSize}})
               ? 1
               : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace tavrel
