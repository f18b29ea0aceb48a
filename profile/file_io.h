// Whole-file reads and writes for profile files. Paths are UTF-8.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrel {

bool FileExists(const std::string& path);

// Writes the pieces, in order, to "<path>.tmp" beside the target and replaces
// the target only when every byte is written: a failed write leaves the
// previous file as it was.
using FilePiece = std::pair<const void*, size_t>;
bool WriteFileReplacing(const std::string& path, const std::vector<FilePiece>& pieces);

// Creates one folder level when missing; true when the folder exists afterwards.
bool EnsureFolder(const std::string& path);

}  // namespace tavrel
