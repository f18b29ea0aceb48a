/*
 * Builds, checks and addresses the in-memory profile record. FillFileHeader and FileHeaderFault
 * share the marker, version, length formula and checksum, so a header written by the one passes
 * the other. BuildDefaultRecord relies on BuildDefaultHeaderArea, which zeroes the area and then
 * writes the file header for an empty record, the key-table header and the G-key identifiers.
 */
#include "model/profile_record.h"

#include <cassert>
#include <cstring>

#include "model/key_codes.h"

namespace tavrel {

uint32_t ProfileRecord::StringBytes() const {
  uint32_t total = 0;
  for (const TextSlot& slot : strings) total += TextBytes(slot);
  return total;
}

KeyEntry& EntryAt(ProfileRecord& record, int block, int slot) {
  assert(record.header && block >= 0 && block < kKeyBlocks && slot >= 0 && slot < kEntriesPerBlock);
  return record.header->entries[EntryIndex(block, slot)];
}

const KeyEntry& EntryAt(const ProfileRecord& record, int block, int slot) {
  assert(record.header && block >= 0 && block < kKeyBlocks && slot >= 0 && slot < kEntriesPerBlock);
  return record.header->entries[EntryIndex(block, slot)];
}

uint16_t DefaultGKeyIdentifier(int gKeyIndex) {
  const int perBank = kGKeyCount / 2;
  // Index 0 gives 0x0301, index 8 gives 0x0309, and index 9, the first of bank B, gives 0x1301.
  return gKeyIndex < perBank ? uint16_t(0x0301 + gKeyIndex) : uint16_t(0x1301 + gKeyIndex - perBank);
}

namespace {

constexpr uint16_t kFileMarker = 0x4446;
constexpr uint16_t kFileVersion = 3;

uint64_t FileTotalLength(uint64_t macroCount, uint64_t stringBytes) {
  // Kept in 64 bits because the 32-bit string total plus the macro bytes can pass 32 bits.
  // Example: two macros and 100 text bytes give 32,832 + 33,024 + 100 = 65,956.
  return kHeaderAreaSize + kMacroRecordSize * macroCount + stringBytes;
}

uint8_t FileHeaderChecksum(const FileHeader& header) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&header);
  uint8_t sum = 0;
  // Sums bytes 0..30, every byte before the checksum itself, wrapping modulo 256.
  for (size_t i = 0; i < offsetof(FileHeader, checksum); ++i) sum = uint8_t(sum + bytes[i]);
  return sum;
}

}  // namespace

void FillFileHeader(HeaderArea& area, uint16_t macroCount, uint32_t stringBytes, uint8_t flag) {
  FileHeader& h = area.file;
  // Zeroing first leaves the reserved fields at 0, and the checksum is taken last, over the
  // finished bytes.
  h = FileHeader{};
  h.magic = kFileMarker;
  h.headerLength = sizeof(FileHeader);
  h.version = kFileVersion;
  h.one = 1;
  h.totalLength = uint32_t(FileTotalLength(macroCount, stringBytes));
  h.entryCount = kEntryCount;
  h.macroCount = macroCount;
  h.stringBytes = stringBytes;
  h.flag = flag;
  h.checksum = FileHeaderChecksum(h);
}

const char* FileHeaderFault(const uint8_t* bytes) {
  FileHeader h;
  std::memcpy(&h, bytes, sizeof h);  // the file's bytes need no alignment
  if (h.magic != kFileMarker) return "PROFILE_FILE_BAD_MARKER";
  if (h.headerLength != sizeof(FileHeader)) return "PROFILE_FILE_BAD_HEADER_LENGTH";
  if (h.version != kFileVersion) return "PROFILE_FILE_BAD_VERSION";
  if (h.one != 1) return "PROFILE_FILE_BAD_FIELD_6";
  // The checks run in a fixed order, so when several fail the first one here decides which
  // language key is returned.
  if (h.totalLength < kHeaderAreaSize) return "PROFILE_FILE_TOTAL_TOO_SMALL";
  if (h.entryCount != kEntryCount) return "PROFILE_FILE_BAD_ENTRY_COUNT";
  if (h.macroCount > kMaxMacros) return "PROFILE_FILE_TOO_MANY_MACROS";
  if (h.flag > 1) return "PROFILE_FILE_BAD_FLAG";
  // The computed total is compared only once macroCount is known to be at most 100.
  if (h.totalLength != FileTotalLength(h.macroCount, h.stringBytes)) return "PROFILE_FILE_TOTAL_MISMATCH";
  if (h.checksum != FileHeaderChecksum(h)) return "PROFILE_FILE_BAD_CHECKSUM";
  return nullptr;
}

void BuildDefaultHeaderArea(HeaderArea& area) {
  std::memset(&area, 0, sizeof area);
  FillFileHeader(area, 0, 0, 0);
  KeyTableHeader& k = area.keyTable;
  k.tag[0] = 0x4B;
  k.tag[1] = 0x48;
  k.headerLength = sizeof(KeyTableHeader);
  k.tableLength = uint32_t(sizeof(KeyTableHeader) + sizeof(area.entries));
  k.blocks = kKeyBlocks;
  k.entriesPerBlock = kEntriesPerBlock;
  k.vendorId = 0x0C45;
  k.productId = 0x7505;
  k.signature = 0x000E1C4F;
  // Only block 0 gets G-key identifiers; the G-key entries of the other blocks stay zero from the
  // memset.
  for (int g = 0; g < kGKeyCount; ++g) area.entries[EntryIndex(0, kFirstGKeySlot + g)].code = DefaultGKeyIdentifier(g);
}

void BuildDefaultRecord(ProfileRecord& record) {
  // A record passed through FreeRecord has no header area, so one is allocated before it is
  // filled.
  if (!record.header) record.header = std::make_unique<HeaderArea>();
  BuildDefaultHeaderArea(*record.header);
  record.macros.clear();
  // One empty slot per entry keeps the texts indexed like the entries.
  record.strings.assign(kEntryCount, std::nullopt);
}

void FreeRecord(ProfileRecord& record) {
  record.header.reset();
  // Swapping with an empty vector gives the storage back, which clear() would keep.
  std::vector<MacroRecord>().swap(record.macros);
  std::vector<TextSlot>().swap(record.strings);
}

int MacroPositionById(const std::vector<MacroRecord>& macros, uint32_t id) {
  for (size_t i = 0; i < macros.size(); ++i) {
    if (macros[i].id == id) return int(i);
  }
  // Position 0 is also the first macro's, so the result cannot tell a missing id from the first
  // macro.
  return 0;
}

}  // namespace tavrel
