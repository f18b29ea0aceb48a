// The in-memory profile record: key assignments of the on-board profiles, the
// macro table and the texts some assignments carry. The header area is laid out
// byte for byte as in profile files, so it is written and read unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavrel {

static_assert(sizeof(char16_t) == 2, "texts are UTF-16 code units");

constexpr int kKeyBlocks = 4;  // block b = on-board profile b; block 3 stays zero
constexpr int kEntriesPerBlock = 512;
constexpr int kEntryCount = kKeyBlocks * kEntriesPerBlock;  // 2,048
constexpr int kProfileCount = 3;
constexpr int kMaxMacros = 100;
constexpr int kMaxActions = 2000;
constexpr int kMacroNameUnits = 250;

enum AssignKind : uint16_t {
  kKindDefault = 0,
  kKindDisabled = 1,
  kKindSingleKey = 2,
  kKindProgram = 3,
  kKindMacro = 4,
  kKindMacroStop = 5,
  kKindText = 6,
  kKindMultimedia = 7,
  kKindFunction = 8,
};
inline bool KindCarriesText(uint16_t kind) { return kind == kKindProgram || kind == kKindText; }

struct FileHeader {
  uint16_t magic;         // 0x4446, the bytes 'F' 'D'
  uint16_t headerLength;  // 32
  uint16_t version;       // 3
  uint16_t one;           // 1
  uint32_t totalLength;   // 32,832 + 16,512 * macroCount + stringBytes
  uint16_t entryCount;    // 2,048
  uint16_t macroCount;
  uint32_t stringBytes;
  uint32_t reserved20;
  uint32_t reserved24;
  uint16_t reserved28;
  uint8_t flag;
  uint8_t checksum;  // sum of bytes 0..30 modulo 256
};

struct KeyTableHeader {
  uint8_t tag[2];            // 'K', 'H'
  uint16_t headerLength;     // 32
  uint32_t tableLength;      // 32,800
  uint16_t blocks;           // 4
  uint16_t entriesPerBlock;  // 512
  uint32_t reserved12;
  uint16_t vendorId;   // 0x0C45
  uint16_t productId;  // 0x7505
  uint32_t signature;  // 0x000E1C4F
  uint32_t reserved24;
  uint32_t reserved28;
};

struct KeyEntry {
  uint16_t kind;
  uint16_t code;  // G-key identifier, or the cycle count typed for a macro
  uint32_t value;
  uint32_t reserved8;
  uint32_t reserved12;
};

struct MacroAction {
  uint32_t delayMs;
  uint16_t keyCode;
  uint16_t release;  // 0 press, 1 release
};

struct MacroRecord {
  char16_t name[kMacroNameUnits];
  uint8_t cycles;
  uint8_t reserved501;
  uint16_t isNew;
  uint16_t reserved504;
  uint16_t id;
  uint16_t actionCount;
  uint16_t reserved510;
  MacroAction actions[kMaxActions];
};

struct HeaderArea {
  FileHeader file;
  KeyTableHeader keyTable;
  KeyEntry entries[kEntryCount];
};

constexpr size_t kHeaderAreaSize = 32832;
constexpr size_t kMacroRecordSize = 16512;

static_assert(sizeof(FileHeader) == 32 && sizeof(KeyTableHeader) == 32, "file headers");
static_assert(offsetof(FileHeader, totalLength) == 8 && offsetof(FileHeader, macroCount) == 14 &&
                  offsetof(FileHeader, stringBytes) == 16 && offsetof(FileHeader, flag) == 30 &&
                  offsetof(FileHeader, checksum) == 31,
              "file header fields");
static_assert(offsetof(KeyTableHeader, tableLength) == 4 && offsetof(KeyTableHeader, vendorId) == 16 &&
                  offsetof(KeyTableHeader, signature) == 20,
              "key-table header fields");
static_assert(sizeof(KeyEntry) == 16 && offsetof(KeyEntry, value) == 4, "key entry");
static_assert(sizeof(MacroAction) == 8 && offsetof(MacroAction, keyCode) == 4 && offsetof(MacroAction, release) == 6,
              "macro action");
static_assert(offsetof(MacroRecord, cycles) == 500 && offsetof(MacroRecord, isNew) == 502 &&
                  offsetof(MacroRecord, id) == 506 && offsetof(MacroRecord, actionCount) == 508 &&
                  offsetof(MacroRecord, actions) == 512 && sizeof(MacroRecord) == kMacroRecordSize,
              "macro record");
static_assert(offsetof(HeaderArea, entries) == 64 && sizeof(HeaderArea) == kHeaderAreaSize, "header area");

// One text slot per key entry: a copy of the text, or nothing.
using TextSlot = std::optional<std::u16string>;
inline uint32_t TextBytes(const TextSlot& slot) {
  return slot ? static_cast<uint32_t>((slot->size() + 1) * sizeof(char16_t)) : 0;
}

struct ProfileRecord {
  std::unique_ptr<HeaderArea> header;  // null only after FreeRecord
  std::vector<MacroRecord> macros;     // table order; size() is the macro count
  std::vector<TextSlot> strings;       // kEntryCount slots, indexed like the entries

  uint16_t MacroCount() const { return static_cast<uint16_t>(macros.size()); }
  uint32_t StringBytes() const;  // sum of the byte sizes of all texts (terminators included)
};

inline int EntryIndex(int block, int slot) { return block * kEntriesPerBlock + slot; }
KeyEntry& EntryAt(ProfileRecord& record, int block, int slot);
const KeyEntry& EntryAt(const ProfileRecord& record, int block, int slot);

// G-key identifier of entries 256..273 (bank A 0x0301.., bank B 0x1301..).
uint16_t DefaultGKeyIdentifier(int gKeyIndex);

// Fills a header area with the fixed headers (macro count 0, string total 0) and
// the default key entries.
void BuildDefaultHeaderArea(HeaderArea& area);
// Makes the record the default record: default header area, no macros, no texts.
void BuildDefaultRecord(ProfileRecord& record);
// Releases every part of the record.
void FreeRecord(ProfileRecord& record);

// Position in the macro table of the macro with that id; 0 when none has it
// (the keyboard then plays the first macro). The id is a key entry's value.
int MacroPositionById(const std::vector<MacroRecord>& macros, uint32_t id);

// The file header is written and checked here alone. FillFileHeader sets its
// fixed fields, the counts, the flag and the checksum; FileHeaderFault gives the
// language key ("PROFILE_FILE_...") of the first check that a header's 32 bytes,
// as read from a file, fail (in the order the checks are made), or null when
// every check passes.
void FillFileHeader(HeaderArea& area, uint16_t macroCount, uint32_t stringBytes, uint8_t flag);
const char* FileHeaderFault(const uint8_t* bytes);

}  // namespace tavrel
