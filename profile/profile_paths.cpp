/*
 * Builds the profile folder path and the cache file path under a base folder, joining parts with
 * the platform's separator.
 */
#include "profile/profile_paths.h"

#include "model/file_io.h"

namespace tavrel {
namespace {
#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string Join(const std::string& folder, const std::string& name) {
  // A separator is added only when one is missing: "C:\Data" joined with "X" gives "C:\Data\X" on
  // Windows, while an empty folder or one ending in "/" or "\" is joined as it stands.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') return folder + kSeparator + name;
  return folder + name;
}
}  // namespace

std::string ProfileFolder(const std::string& baseFolder) { return Join(baseFolder, "RW2270_LK118"); }

bool EnsureProfileFolder(const std::string& baseFolder) { return EnsureFolder(ProfileFolder(baseFolder)); }

std::string CachePath(const std::string& baseFolder, int /*profileIndex*/) {
  return Join(ProfileFolder(baseFolder), "$Profile0");
}

}  // namespace tavrel
