// The profile file: file header, key-table header, four key blocks, the macro
// records and a string block with the texts of kinds 3 and 6.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/profile_record.h"
#include "model/text_source.h"

namespace tavrel {

enum ValidateResult : int { kFileValid = 1, kFileInvalid = 0, kFileUnreadable = -2, kFileNoMemory = -3 };

// Writes the record as a profile file. Refills the record's file header and the
// string offsets of its kind-3 and kind-6 entries, as the file holds them. The
// previous file at the path survives any failure.
bool WriteProfileFile(ProfileRecord& record, const std::string& path);

// Writes a profile file with the default key entries, no macros and no texts.
bool WriteDefaultProfileFile(const std::string& path);

// Why a file is not valid, not loaded or not restored: a language text
// ("PROFILE_FILE_...") and the numbers its "%d"s take, in order. The window and
// tavrelctl say the same.
struct FileFault {
  std::string key;  // empty when there is no fault
  std::vector<long long> numbers = {};
};
std::u16string FaultText(const FileFault& fault, const TextSource& texts);

struct Validation {
  int result;       // ValidateResult
  FileFault fault;  // why the file is not valid or not loaded
};
// Checks a file's size and its 32-byte header.
Validation CheckProfileFile(const std::string& path);

// Replaces the record with the contents of a file whose header was checked;
// 1 on success, 0 otherwise (the record is then unchanged, `fault` says why).
// Reads only the bytes given: a text whose offset lies outside the string block
// or that has no terminator inside it is dropped, the entry keeping its kind
// without a text; but a file cut short inside its string block, losing a text
// the block was to hold, is refused. A macro's action count above 2,000 is cut
// to 2,000. A file whose key codes or macro ids (kinds 2 and 4 of profiles 0 to 2) go beyond
// 16 bits is refused: the program never writes one, and the keyboard would
// get another key than the file names.
int LoadProfileBytes(const uint8_t* bytes, size_t size, ProfileRecord& record, FileFault* fault = nullptr);
// Checks the file as CheckProfileFile does and loads it, reading it once and
// straight into the record.
Validation LoadProfileFile(const std::string& path, ProfileRecord& record);

}  // namespace tavrel
