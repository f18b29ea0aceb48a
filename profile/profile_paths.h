// The profile folder inside the user's local application-data folder, and the
// profile cache file in it. The base folder comes from the shell on Windows.
#pragma once
#include <string>

namespace tavrel {

std::string ProfileFolder(const std::string& baseFolder);
// Creates the profile folder when missing (one level); true when it exists.
bool EnsureProfileFolder(const std::string& baseFolder);
// One cache file holds every on-board profile, so the index does not matter.
std::string CachePath(const std::string& baseFolder, int profileIndex);

}  // namespace tavrel
