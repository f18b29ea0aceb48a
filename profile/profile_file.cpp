#include "profile/profile_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "model/file_io.h"
#include "model/fresh_memory.h"
#include "model/little_endian.h"
#include "model/text_format.h"

namespace tavrel {
namespace {

constexpr size_t kFileHeaderBytes = sizeof(FileHeader);

// Where the bytes of a profile file come from, in order: the file itself, or
// bytes already in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies the next `count` bytes to `destination`; false when fewer were there.
  virtual bool Read(void* destination, size_t count) = 0;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(FileReader& in) : in_(in) {}
  bool Read(void* destination, size_t count) override { return in_.Read(destination, count); }

 private:
  FileReader& in_;
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, size_t size) : bytes_(bytes), left_(size) {}
  bool Read(void* destination, size_t count) override {
    if (count > left_) return false;
    if (count != 0) std::memcpy(destination, bytes_, count);
    bytes_ += count;
    left_ -= count;
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t left_;
};

// Opens a profile file and reads its file header; the result and fault as the
// validator gives them. Nothing beyond the header is read.
Validation OpenProfileFile(const std::string& path, FileReader& in, uint64_t& size, FileHeader& header) {
  if (!FileExists(path)) return {kFileInvalid, {"PROFILE_FILE_NOT_FOUND"}};
  if (!in.Open(path)) return {kFileUnreadable, {"PROFILE_FILE_CANNOT_OPEN"}};
  if (!in.Size(size)) return {kFileUnreadable, {"PROFILE_FILE_CANNOT_READ"}};
  if (size > std::numeric_limits<uint32_t>::max()) return {kFileInvalid, {"PROFILE_FILE_TOO_LARGE"}};
  if (size < kHeaderAreaSize) return {kFileInvalid, {"PROFILE_FILE_TOO_SHORT"}};
  if (!FileSource(in).Read(&header, kFileHeaderBytes)) return {kFileUnreadable, {"PROFILE_FILE_CANNOT_READ"}};
  if (const char* fault = FileHeaderFault(reinterpret_cast<const uint8_t*>(&header))) return {kFileInvalid, {fault}};
  return {kFileValid, {}};
}

// The first entry the keyboard would get another key or macro for than the
// file names (profile counted from 1, as the user counts them); no fault when
// there is none.
FileFault OversizedEntry(const HeaderArea& area) {
  for (int i = 0; i < kProfileCount * kEntriesPerBlock; ++i) {
    const KeyEntry& e = area.entries[i];
    if ((e.kind == kKindSingleKey || e.kind == kKindMacro) && e.value > 0xFFFF) {
      return {"PROFILE_FILE_VALUE_TOO_LARGE", {i / kEntriesPerBlock + 1, i % kEntriesPerBlock, e.value}};
    }
  }
  return {};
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

// Reads the rest of a file of `size` bytes whose file header is already in
// `header`: the key-table header and key blocks, the macro records straight
// into the record's table, then the string block.
int LoadAfterFileHeader(ByteSource& source, uint64_t size, std::unique_ptr<HeaderArea> header, ProfileRecord& record,
                        FileFault& fault) {
  if (size < kHeaderAreaSize) {
    fault = {"PROFILE_FILE_TOO_SHORT"};
    return 0;
  }
  try {
    ProfileRecord loaded;
    loaded.header = std::move(header);
    if (!source.Read(reinterpret_cast<uint8_t*>(loaded.header.get()) + kFileHeaderBytes,
                     kHeaderAreaSize - kFileHeaderBytes)) {
      fault = {"PROFILE_FILE_CANNOT_READ"};
      return 0;
    }
    fault = OversizedEntry(*loaded.header);
    if (!fault.key.empty()) return 0;
    const size_t macroCount = loaded.header->file.macroCount;
    const uint64_t macroBytes = uint64_t{macroCount} * kMacroRecordSize;
    if (size - kHeaderAreaSize < macroBytes) {
      fault = {"PROFILE_FILE_CUT_IN_MACROS"};
      return 0;
    }
    // The table is zeroed and then read over: its fresh storage is mapped in
    // one go first, which costs less than the faults of the zeroing alone.
    loaded.macros.reserve(macroCount);
    MapForWriting(loaded.macros.data(), static_cast<size_t>(macroBytes));
    loaded.macros.resize(macroCount);
    if (!source.Read(loaded.macros.data(), static_cast<size_t>(macroBytes))) {
      fault = {"PROFILE_FILE_CANNOT_READ"};
      return 0;
    }
    // Validation does not look inside macro records; the record never holds more
    // actions than it has room for.
    for (MacroRecord& macro : loaded.macros) {
      if (macro.actionCount > kMaxActions) macro.actionCount = kMaxActions;
    }
    // The string block is what the header says, as far as the file reaches.
    std::vector<uint8_t> block(
        static_cast<size_t>(std::min<uint64_t>(loaded.header->file.stringBytes, size - kHeaderAreaSize - macroBytes)));
    if (!source.Read(block.data(), block.size())) {
      fault = {"PROFILE_FILE_CANNOT_READ"};
      return 0;
    }
    loaded.strings.assign(kEntryCount, std::nullopt);
    const bool blockCut = block.size() < loaded.header->file.stringBytes;
    long long textsCut = 0;  // texts the header's block holds but the file lost
    std::u16string text;
    for (int i = 0; i < kEntryCount; ++i) {
      const KeyEntry& entry = loaded.header->entries[i];
      if (!KindCarriesText(entry.kind)) continue;
      const uint32_t offset = entry.value & ~1u;
      if (TextAt(block.data(), block.size(), offset, text)) {
        loaded.strings[i] = text;
      } else if (blockCut && offset < loaded.header->file.stringBytes) {
        ++textsCut;
      }
    }
    // Keys would lose their texts without a word: the user keeps what he had.
    if (textsCut > 0) {
      fault = {"PROFILE_FILE_CUT_IN_TEXTS", {textsCut}};
      return 0;
    }
    record = std::move(loaded);
    return 1;
  } catch (const std::bad_alloc&) {
    fault = {"PROFILE_FILE_NO_MEMORY"};
    return 0;
  }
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
  FileReader in;
  uint64_t size = 0;
  FileHeader header;
  return OpenProfileFile(path, in, size, header);
}

std::u16string FaultText(const FileFault& fault, const TextSource& texts) {
  std::u16string text = texts.Text(fault.key);
  const std::u16string separator = GroupSeparator(texts);
  for (const long long number : fault.numbers) text = FormatNumber(text, number, separator);
  return text;
}

int LoadProfileBytes(const uint8_t* bytes, size_t size, ProfileRecord& record, FileFault* fault) {
  FileFault why{"PROFILE_FILE_TOO_SHORT"};
  int loaded = 0;
  try {
    auto header = std::make_unique<HeaderArea>();
    MemorySource source(bytes, size);
    if (source.Read(&header->file, kFileHeaderBytes)) {
      loaded = LoadAfterFileHeader(source, size, std::move(header), record, why);
    }
  } catch (const std::bad_alloc&) {
    why = {"PROFILE_FILE_NO_MEMORY"};
  }
  if (fault) *fault = why;
  return loaded;
}

Validation LoadProfileFile(const std::string& path, ProfileRecord& record) {
  std::unique_ptr<HeaderArea> header;
  try {
    header.reset(new HeaderArea);  // not zeroed: the file fills it, or it is dropped
  } catch (const std::bad_alloc&) {
    return {kFileNoMemory, {"PROFILE_FILE_NO_MEMORY"}};
  }
  FileReader in;
  uint64_t size = 0;
  Validation validation = OpenProfileFile(path, in, size, header->file);
  if (validation.result != kFileValid) return validation;
  FileSource rest(in);
  if (LoadAfterFileHeader(rest, size, std::move(header), record, validation.fault) != 1) {
    validation.result = kFileInvalid;
  }
  return validation;
}

}  // namespace tavrel
