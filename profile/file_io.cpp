/*
 * Thin wrappers over std::filesystem for UTF-8 paths: a regular-file test, a write that goes
 * through a temporary file renamed over the target, and one-level folder creation. Each reports
 * failure as false through error codes instead of throwing.
 */
#include "profile/file_io.h"

#include <filesystem>
#include <fstream>

namespace tavrel {
namespace fs = std::filesystem;

namespace {
fs::path PathOf(const std::string& utf8) { return fs::u8path(utf8); }
}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(PathOf(path), error);
}

bool WriteFileReplacing(const std::string& path, const std::vector<FilePiece>& pieces) {
  const fs::path target = PathOf(path);
  fs::path temporary = target;
  temporary += ".tmp";
  {
    // The truncating open makes a ".tmp" left by an earlier failed write start over empty.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const FilePiece& piece : pieces) {
      // Writing stops after the first failure; the check after close catches it, so the partial
      // temporary is removed.
      if (!out) break;
      out.write(static_cast<const char*>(piece.first), static_cast<std::streamsize>(piece.second));
    }
    out.close();  // flushes; a full disk shows here
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  fs::rename(temporary, target, error);  // replaces the target on every platform we build for
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

bool EnsureFolder(const std::string& path) {
  std::error_code error;
  const fs::path folder = PathOf(path);
  // The creation error is not looked at: the answer comes from is_directory, so a folder that
  // already existed also gives true.
  fs::create_directory(folder, error);
  return fs::is_directory(folder, error);
}

}  // namespace tavrel
