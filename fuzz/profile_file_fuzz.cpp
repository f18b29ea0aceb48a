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
  // Only a file cut short before its texts is refused.
  if ((loaded == 1) != complete) std::abort();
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
