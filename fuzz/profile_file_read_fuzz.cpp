// The file readers on any file: the validator, which reads the header and the
// size, and the loader, which checks the header the same way and reads the
// rest once. Both agree with each other and with the loader of bytes in memory.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/profile_record.h"
#include "profile/profile_file.h"

namespace {

// The file goes when the fuzzer ends, so that its runs leave nothing behind.
struct ScratchFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("tavrel_fuzz_read_" + std::to_string(getpid()) + ".tvp")).string();
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& FilePath() {
  static const ScratchFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  {
    std::ofstream out(FilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Validation checked = CheckProfileFile(FilePath());
  const bool headerSound = size >= kHeaderAreaSize && FileHeaderFault(data) == nullptr;
  if ((checked.result == kFileValid) != headerSound) std::abort();
  // A header that fails is refused for the first check it fails.
  if (size >= kHeaderAreaSize && !headerSound && checked.fault.key != FileHeaderFault(data)) std::abort();

  ProfileRecord fromFile, fromBytes;
  const Validation loaded = LoadProfileFile(FilePath(), fromFile);
  const int bytesLoaded = LoadProfileBytes(data, size, fromBytes);
  if ((loaded.result == kFileValid) != (headerSound && bytesLoaded == 1)) std::abort();
  if (loaded.result != kFileValid && loaded.fault.key.empty()) std::abort();
  if (loaded.result == kFileValid) {
    if (std::memcmp(fromFile.header.get(), fromBytes.header.get(), kHeaderAreaSize) != 0 ||
        fromFile.macros.size() != fromBytes.macros.size() || fromFile.strings != fromBytes.strings) {
      std::abort();
    }
  }
  return 0;
}
