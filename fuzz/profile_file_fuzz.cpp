// Validation and loading of profile files from untrusted bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "model/little_endian.h"
#include "model/profile_record.h"
#include "profile/profile_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  if (size >= kHeaderAreaSize) FileHeaderFault(data);
  ProfileRecord record;
  const int loaded = LoadProfileBytes(data, size, record);
  const size_t macroCount = size >= kHeaderAreaSize ? ReadU16(data + offsetof(FileHeader, macroCount)) : 0;
  const bool complete = size >= kHeaderAreaSize + macroCount * kMacroRecordSize;
  bool beyond16Bits = false;  // a key code or macro id the keyboard would get cut
  for (int i = 0; size >= kHeaderAreaSize && i < kProfileCount * kEntriesPerBlock; ++i) {
    const uint8_t* entry = data + offsetof(HeaderArea, entries) + sizeof(KeyEntry) * i;
    const uint16_t kind = ReadU16(entry);
    beyond16Bits |= (kind == kKindSingleKey || kind == kKindMacro) && ReadU32(entry + 4) > 0xFFFF;
  }
  // A file cut short before its texts, or one naming more than 16 bits, is
  // refused; so is one cut inside texts that program or text keys would lose.
  if (loaded == 1 && (!complete || beyond16Bits)) std::abort();
  if (loaded == 1) {
    if (record.strings.size() != size_t{kEntryCount} || record.MacroCount() != macroCount) std::abort();
    // Every text, with its terminator, came from inside the file's string block.
    const size_t block = size - kHeaderAreaSize - macroCount * kMacroRecordSize;
    for (const TextSlot& text : record.strings) {
      if (TextBytes(text) > block) std::abort();
    }
  }
  return 0;
}
