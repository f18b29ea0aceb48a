// Whole-file writes that never leave half a file in place: profile files, the
// profile cache and the simulated keyboard's state all go through them; and a
// plain reader for files read once, straight into place. Paths are UTF-8.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

bool FileExists(const std::string& path);

// The file a path names, through any symbolic links; empty when the links
// loop. Two names of one file give the same path.
std::string ResolvedPath(const std::string& path);

// Writes the pieces, in order, to a temporary file with a name of its own
// beside the target (beside the file a symbolic link names, so the link stays
// a link), flushes it to disk and renames it over the target; then the folder
// is flushed where the platform allows. The temporary has the target's
// permissions, owner and group (as far as the writer may give them) before it
// holds a byte, and is private to its owner when there is no target yet. Any
// failure removes the temporary and leaves the target as it was; links that
// loop, and targets a plain write could not change (read-only), are refused.
// A done write also removes its target's leftovers.
using FilePiece = std::pair<const void*, size_t>;
bool WriteFileReplacing(const std::string& path, const std::vector<FilePiece>& pieces);

// A save takes milliseconds: a temporary this old has no live writer.
constexpr std::chrono::seconds kLeftoverAge{60};

// Removes what writers killed between their temporary file and the rename left
// beside the target ("<name>.<hex digits>.new"), when older than `olderThan`,
// so a temporary of a writer still at work, in this process or another, stays.
void RemoveLeftoverTemporaries(const std::string& path, std::chrono::seconds olderThan = kLeftoverAge);

// A file opened for reading with the platform's own calls: the bytes go
// straight to where they are asked for, with no stream buffer or locale in
// between (the first stream of a process costs more than reading a profile).
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool Open(const std::string& path);
  // The size of the open file; false when it cannot be told.
  bool Size(uint64_t& size) const;
  // Reads exactly `count` bytes; false when the file ends or a read fails first.
  bool Read(void* destination, size_t count);

 private:
  int fd_ = -1;
};

// Creates one folder level when missing; true when the folder exists afterwards.
bool EnsureFolder(const std::string& path);

}  // namespace tavrel
