#include "profile/profile_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <vector>

#include "model/little_endian.h"
#include "model/text_format.h"
#include "profile/file_io.h"

namespace tavrel {
namespace {

// Reads the whole file; 1, 0 (absent, or too short or too long for a profile),
// -2 (cannot be opened) or -3 (out of memory).
int ReadProfileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  namespace fs = std::filesystem;
  if (!FileExists(path)) {
    reason = "file not found";
    return kFileInvalid;
  }
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) {
    reason = "cannot be opened";
    return kFileUnreadable;
  }
  std::error_code error;
  const uintmax_t size = fs::file_size(fs::u8path(path), error);
  if (error || size > std::numeric_limits<uint32_t>::max() || size < kHeaderAreaSize) {
    reason = "shorter than 32832 bytes or longer than 4 GiB";
    return kFileInvalid;
  }
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    reason = "out of memory";
    return kFileNoMemory;
  }
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<size_t>(in.gcount()));
  if (bytes.size() < kHeaderAreaSize) {
    reason = "cannot be read";
    return kFileUnreadable;
  }
  return kFileValid;
}

// The text starting at `offset` in the block, up to its terminator; false when
// the offset lies outside the block or the text runs past its end.
bool TextAt(const uint8_t* block, size_t blockBytes, size_t offset, std::u16string& text) {
  text.clear();
  for (size_t at = offset; at + 1 < blockBytes; at += 2) {
    const char16_t unit = ReadU16(block + at);
    if (unit == 0) return true;
    text.push_back(unit);
  }
  return false;
}

}  // namespace

bool WriteProfileFile(ProfileRecord& record, const std::string& path) {
  if (!record.header) return false;
  const uint32_t stringBytes = record.StringBytes();
  FillFileHeader(*record.header, record.MacroCount(), stringBytes, 0);
  std::vector<uint8_t> block;
  try {
    block.assign(stringBytes, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  uint32_t offset = 0;
  for (size_t i = 0; i < record.strings.size() && i < size_t{kEntryCount}; ++i) {
    const uint32_t length = TextBytes(record.strings[i]);
    KeyEntry& entry = record.header->entries[i];
    if (!KindCarriesText(entry.kind)) continue;
    if (length == 0 || offset + length > stringBytes) {
      // No text to pack: point past the block so no other entry's text is read back.
      entry.value = stringBytes;
      continue;
    }
    std::memcpy(block.data() + offset, record.strings[i]->c_str(), length);
    entry.value = offset;
    offset += length;
  }
  return WriteFileReplacing(path, {{record.header.get(), kHeaderAreaSize},
                                   {record.macros.data(), record.macros.size() * kMacroRecordSize},
                                   {block.data(), block.size()}});
}

bool WriteDefaultProfileFile(const std::string& path) {
  auto area = std::make_unique<HeaderArea>();
  BuildDefaultHeaderArea(*area);
  return WriteFileReplacing(path, {{area.get(), kHeaderAreaSize}});
}

Validation CheckProfileFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  Validation validation{kFileValid, {}};
  validation.result = ReadProfileBytes(path, bytes, validation.reason);
  if (validation.result != kFileValid) return validation;
  if (const char* fault = FileHeaderFault(bytes.data())) validation = {kFileInvalid, fault};
  return validation;
}

int ValidateProfileFile(const std::string& path, const TextSource& texts, StoreUi& ui) {
  std::vector<uint8_t> bytes;
  std::string reason;
  const int result = ReadProfileBytes(path, bytes, reason);
  if (result != kFileValid) return result;
  if (FileHeaderFault(bytes.data()) != nullptr) {
    ui.ShowMessage("PROFILE_FORMAT_ERROR",
                   FormatText(texts.Text("PROFILE_FORMAT_ERROR"), Utf16FromUtf8(path)));
    return kFileInvalid;
  }
  return kFileValid;
}

int LoadProfileBytes(const uint8_t* bytes, size_t size, ProfileRecord& record) {
  if (size < kHeaderAreaSize) return 0;
  try {
    ProfileRecord loaded;
    loaded.header = std::make_unique<HeaderArea>();
    std::memcpy(loaded.header.get(), bytes, kHeaderAreaSize);
    const size_t macroCount = loaded.header->file.macroCount;
    const size_t macroBytes = macroCount * kMacroRecordSize;
    // A file cut short inside its macro records cannot be used.
    if (size - kHeaderAreaSize < macroBytes) return 0;
    loaded.macros.resize(macroCount);
    if (macroBytes != 0) std::memcpy(loaded.macros.data(), bytes + kHeaderAreaSize, macroBytes);
    // Validation does not look inside macro records; the record never holds more
    // actions than it has room for.
    for (MacroRecord& macro : loaded.macros) {
      if (macro.actionCount > kMaxActions) macro.actionCount = kMaxActions;
    }
    const uint8_t* block = bytes + kHeaderAreaSize + macroBytes;
    // The string block is what the header says, as far as the file reaches.
    const size_t blockBytes = std::min<size_t>(loaded.header->file.stringBytes, size - kHeaderAreaSize - macroBytes);
    loaded.strings.assign(kEntryCount, std::nullopt);
    std::u16string text;
    for (int i = 0; i < kEntryCount; ++i) {
      const KeyEntry& entry = loaded.header->entries[i];
      if (!KindCarriesText(entry.kind)) continue;
      if (TextAt(block, blockBytes, entry.value & ~1u, text)) loaded.strings[i] = text;
    }
    record = std::move(loaded);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int LoadProfileFile(const std::string& path, ProfileRecord& record) {
  std::vector<uint8_t> bytes;
  std::string reason;
  if (ReadProfileBytes(path, bytes, reason) != kFileValid) return 0;
  return LoadProfileBytes(bytes.data(), bytes.size(), record);
}

}  // namespace tavrel
