// Whole-file writes that never leave half a file in place: profile files, the
// profile cache and the simulated keyboard's state all go through them. Paths
// are UTF-8.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

bool FileExists(const std::string& path);

// Writes the pieces, in order, to a temporary file with a name of its own
// beside the target (beside the file a symbolic link names, so the link stays
// a link), flushes it to disk, gives it the target's permissions and renames it
// over the target; then the folder is flushed where the platform allows. Any
// failure removes the temporary and leaves the target as it was.
using FilePiece = std::pair<const void*, size_t>;
bool WriteFileReplacing(const std::string& path, const std::vector<FilePiece>& pieces);

// Removes what writers killed between their temporary file and the rename left
// beside the target ("<name>.<hex digits>.new"). Only the target's one writer
// may call it: a temporary of another writer still at work would go too.
void RemoveLeftoverTemporaries(const std::string& path);

// Creates one folder level when missing; true when the folder exists afterwards.
bool EnsureFolder(const std::string& path);

}  // namespace tavrel
