// Reading the keyboard whose macro area holds anything: its marker and length
// field as read back, then the blocks. The first input byte is the keyboard's
// macro capacity in 128-byte units, the rest its macro area.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "macro/macro_area.h"
#include "profile/keyboard_snapshot.h"
#include "testkit/store_doubles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  if (size == 0) return 0;
  testing::FakeKeyboard keyboard;
  testing::FakeTexts texts;
  keyboard.settings[kSettingsMacroCapacity] = data[0];
  keyboard.macroArea.assign(data + 1, data + size);
  keyboard.keyMaps[1][3 * 19 + 2] = 0x05;  // A gives B on profile 1
  ProgramState state;
  state.mirror.macroCapacity = data[0] * 128u;

  ProfileRecord record;
  const KeyboardRead read = ReadKeyboard(state, keyboard, texts, record);
  if (read == KeyboardRead::kUnreadable) std::abort();  // the key tables are always there
  // The key tables are kept whatever the macro area holds.
  if (EntryAt(record, 1, 0x1E).value != 0x030 || record.macros.size() > size_t{kMaxMacros}) std::abort();
  // Nothing is read beyond the keyboard's capacity, however long the area says it is.
  for (const std::string& command : keyboard.log) {
    if (command.rfind("ReadMacroArea ", 0) == 0 && std::stoul(command.substr(14)) > std::max(16u, data[0] * 128u)) {
      std::abort();
    }
  }
  // Complete means an unmarked area, or a marked one whose length the keyboard
  // can hold. The header as read back: the area's first 16 bytes, zeros past its end.
  uint8_t header[kMacroAreaHeaderBytes] = {};
  std::copy_n(keyboard.macroArea.begin(), std::min(keyboard.macroArea.size(), sizeof header), header);
  if (read == KeyboardRead::kComplete && HasMacroAreaMarker(header, sizeof header)) {
    const size_t length = MacroAreaLengthFromHeader(header, sizeof header);
    if (length < kMacroAreaHeaderBytes || length > data[0] * 128u) std::abort();
  }
  return 0;
}
