// The profile file: file header, key-table header, four key blocks, the macro
// records and a string block with the texts of kinds 3 and 6.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/profile_record.h"
#include "model/text_source.h"
#include "profile/store_ui.h"

namespace tavrel {

enum ValidateResult : int { kFileValid = 1, kFileInvalid = 0, kFileUnreadable = -2, kFileNoMemory = -3 };

// Writes the record as a profile file. Refills the record's file header and the
// string offsets of its kind-3 and kind-6 entries, as the file holds them. The
// previous file at the path survives any failure.
bool WriteProfileFile(ProfileRecord& record, const std::string& path);

// Writes a profile file with the default key entries, no macros and no texts.
bool WriteDefaultProfileFile(const std::string& path);

struct Validation {
  int result;          // ValidateResult
  std::string reason;  // why the file is not valid; empty when it is
};
// Checks a file without telling the user.
Validation CheckProfileFile(const std::string& path);
// Checks a file; a header that fails shows "PROFILE_FORMAT_ERROR" with the path.
int ValidateProfileFile(const std::string& path, const TextSource& texts, StoreUi& ui);

// Replaces the record with the file's contents; 1 on success, 0 otherwise (the
// record is then unchanged). Reads only the bytes given: a text whose offset
// lies outside the string block or that has no terminator inside it is dropped,
// the entry keeping its kind without a text. A macro's action count above
// 2,000 is cut to 2,000.
int LoadProfileBytes(const uint8_t* bytes, size_t size, ProfileRecord& record);
int LoadProfileFile(const std::string& path, ProfileRecord& record);

}  // namespace tavrel
