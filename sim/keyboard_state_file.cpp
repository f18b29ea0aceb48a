/*
 * Saves and restores the simulated keyboard's memory as one binary file: a four-byte tag, a
 * version number, then each area as a 32-bit length followed by its bytes, in the order of the
 * memory's areas. Loading builds a separate memory and moves it over the caller's only after every
 * check has passed, so a rejected file leaves the caller's memory as it was.
 */
#include "sim/keyboard_state_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/file_io.h"
#include "model/little_endian.h"
#include "sim/factory_key_map.h"

namespace tavrel::sim {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'K', 'B'};
constexpr uint32_t kVersion = 1;

void PutU32(std::vector<uint8_t>* out, uint32_t value) {
  uint8_t bytes[4];
  WriteU32(bytes, value);
  out->insert(out->end(), bytes, bytes + sizeof bytes);
}

// Fails rather than reading past the end; callers keep position at or below the size, so the
// subtraction cannot wrap.
bool GetU32(const std::vector<uint8_t>& in, size_t* position, uint32_t* value) {
  if (in.size() - *position < 4) return false;
  *value = ReadU32(&in[*position]);
  *position += 4;
  return true;
}

size_t ExpectedSize(Area area, const KeyboardMemory& memory) {
  switch (area) {
    case Area::kSettings: return kSettingsBytes;
    case Area::kLighting: return kLightingAreaBytes;
    case Area::kUserSets: return kUserSetsAreaBytes;
    case Area::kKeyTables: return kKeyTablesBytes;
    case Area::kDefaultKeyMap: return kKeyMapBytes;
    // The macro area has no fixed size: it follows the capacity byte of the settings already in
    // the memory passed in, so when loading, the settings area must come before the macro area in
    // the area order.
    case Area::kMacros: return memory[Area::kSettings][kSettingsMacroCapacity] * kMacroCapacityUnit;
  }
  return 0;
}

}  // namespace

std::string DefaultKeyboardStatePath(const std::string& moduleFolder) {
  const char* chosen = std::getenv("TAVREL_KEYBOARD_STATE");
  // An empty variable counts as unset.
  if (chosen != nullptr && *chosen != '\0') return chosen;
  return (std::filesystem::path(moduleFolder) / "keyboard-state.bin").string();
}

bool SaveKeyboardState(const KeyboardMemory& memory, const std::string& path) {
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  PutU32(&bytes, kVersion);
  for (const auto& area : memory.areas) {
    PutU32(&bytes, static_cast<uint32_t>(area.size()));
    bytes.insert(bytes.end(), area.begin(), area.end());
  }
  return WriteFileReplacing(path, {{bytes.data(), bytes.size()}});
}

bool LoadKeyboardState(const std::string& path, KeyboardMemory* memory) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (bytes.size() < 8 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) return false;
  size_t position = 4;
  uint32_t version = 0;
  if (!GetU32(bytes, &position, &version) || version != kVersion) return false;

  KeyboardMemory loaded;
  for (size_t index = 0; index < kAreaCount; ++index) {
    uint32_t size = 0;
    // Comparing the length with the bytes left, rather than computing position + size, keeps a
    // huge stored length from overflowing.
    if (!GetU32(bytes, &position, &size) || bytes.size() - position < size) return false;
    loaded.areas[index].assign(bytes.begin() + position, bytes.begin() + position + size);
    position += size;
    if (size != ExpectedSize(static_cast<Area>(index), loaded)) return false;
  }
  // Trailing bytes after the last area make the file invalid too.
  if (position != bytes.size()) return false;
  AddMissingGKeys(&loaded);
  *memory = std::move(loaded);
  return true;
}

}  // namespace tavrel::sim
