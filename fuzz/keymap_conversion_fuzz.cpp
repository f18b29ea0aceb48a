// The key-table conversion on any table a keyboard may return, against any
// factory map, and the upload's table built back from the result.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/keymap_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  KeyMap table{}, defaults = BuiltInDefaultKeyMap();
  std::copy(data, data + std::min(size, kKeyMapBytes), table.begin());
  if (size > kKeyMapBytes) {
    std::copy(data + kKeyMapBytes, data + std::min(size, 2 * kKeyMapBytes), defaults.begin());
  }
  std::vector<KeyEntry> block(kEntriesPerBlock);
  device::ConvertKeyTable(table.data(), defaults, block.data());
  std::vector<MacroRecord> macros(1);
  std::memset(macros.data(), 0, sizeof(MacroRecord));
  const KeyMap rebuilt = device::BuildKeyTable(block.data(), defaults, macros);
  // The bytes after the 126 positions always come from the factory map.
  if (!std::equal(rebuilt.begin() + 3 * kKeyPositions, rebuilt.end(), defaults.begin() + 3 * kKeyPositions)) {
    __builtin_trap();
  }
  return 0;
}
