#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tavrel {
namespace fs = std::filesystem;

namespace {

constexpr const char* kTemporaryEnding = ".new";
constexpr int kMaxLinkHops = 40;  // as the system's own limit on links to follow

fs::path PathOf(const std::string& utf8) { return fs::u8path(utf8); }

// The file the path names, through any symbolic links; empty when they loop.
fs::path LinkTarget(const fs::path& path) {
  fs::path target = path;
  std::error_code error;
  for (int hop = 0; fs::is_symlink(target, error); ++hop) {
    if (hop == kMaxLinkHops) return fs::path();
    const fs::path next = fs::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Temporaries of two writers, in one process or in two, never share a name.
std::string UniqueHex() {
  static std::mutex lock;
  static std::mt19937_64 numbers{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
  uint64_t value;
  {
    std::lock_guard<std::mutex> hold(lock);
    value = numbers();
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

fs::path TemporaryBeside(const fs::path& target) {
  return target.parent_path() / fs::u8path(target.filename().u8string() + "." + UniqueHex() + kTemporaryEnding);
}

bool IsTemporaryOf(const std::string& name, const std::string& targetName) {
  const size_t ending = std::char_traits<char>::length(kTemporaryEnding);
  if (name.size() <= targetName.size() + 1 + ending || name.compare(0, targetName.size(), targetName) != 0 ||
      name[targetName.size()] != '.' || name.compare(name.size() - ending, ending, kTemporaryEnding) != 0) {
    return false;
  }
  return std::all_of(name.begin() + targetName.size() + 1, name.end() - ending,
                     [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Low-level file calls: only they can flush a file to the disk.
#ifdef _WIN32
// A new file takes the folder's inherited access rules, as the file it replaces did.
int CreateNew(const fs::path& path, const fs::path&) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
bool WriteSome(int fd, const char* bytes, size_t count, size_t* written) {
  const int result = _write(fd, bytes, static_cast<unsigned>(std::min<size_t>(count, 1u << 30)));
  *written = result > 0 ? size_t(result) : 0;
  return result > 0;
}
bool FlushFile(int fd) { return _commit(fd) == 0; }
int CloseFile(int fd) { return _close(fd); }
int OpenForReading(const fs::path& path) { return _wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
bool ReadSome(int fd, char* bytes, size_t count, size_t* got) {
  const int result = _read(fd, bytes, static_cast<unsigned>(std::min<size_t>(count, 1u << 30)));
  *got = result > 0 ? size_t(result) : 0;
  return result > 0;
}
bool SizeOf(int fd, uint64_t& size) {
  struct _stat64 status;
  if (_fstat64(fd, &status) != 0 || status.st_size < 0) return false;
  size = uint64_t(status.st_size);
  return true;
}
void FlushFolder(const fs::path&) {}  // a folder cannot be opened for flushing here
// The read-only attribute: the rename would replace such a file, a plain write not.
bool WriteRefused(const fs::path& target) {
  return _waccess(target.c_str(), 0) == 0 && _waccess(target.c_str(), 2) != 0;
}
#else
// The target's owner and group, as far as the writer may give them; a writer
// who may give neither keeps the new file as its own, as a copy would be.
void TakeOwner(int fd, const struct stat& target) {
  if (fchown(fd, target.st_uid, target.st_gid) == 0) return;
  const int groupOnly = fchown(fd, static_cast<uid_t>(-1), target.st_gid);
  static_cast<void>(groupOnly);
}

// Owner-only from its first moment; the target's mode, owner and group before
// a byte is written.
int CreateNew(const fs::path& path, const fs::path& target) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  struct stat existing;
  if (fd < 0 || stat(target.c_str(), &existing) != 0) return fd;
  TakeOwner(fd, existing);
  if (fchmod(fd, existing.st_mode & 07777) != 0) {
    close(fd);
    unlink(path.c_str());
    return -1;
  }
  return fd;
}
bool WriteSome(int fd, const char* bytes, size_t count, size_t* written) {
  const ssize_t result = write(fd, bytes, count);
  *written = result > 0 ? size_t(result) : 0;
  return result > 0;
}
bool FlushFile(int fd) { return fsync(fd) == 0; }
int CloseFile(int fd) { return close(fd); }
int OpenForReading(const fs::path& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }
bool ReadSome(int fd, char* bytes, size_t count, size_t* got) {
  ssize_t result;
  do {
    result = read(fd, bytes, count);
  } while (result < 0 && errno == EINTR);
  *got = result > 0 ? size_t(result) : 0;
  return result > 0;
}
bool SizeOf(int fd, uint64_t& size) {
  struct stat status;
  if (fstat(fd, &status) != 0 || status.st_size < 0) return false;
  size = uint64_t(status.st_size);
  return true;
}
void FlushFolder(const fs::path& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
// The rename needs only the folder's permission: the file's own is asked here.
bool WriteRefused(const fs::path& target) {
  return access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0;
}
#endif

bool WritePieces(int fd, const std::vector<FilePiece>& pieces) {
  for (const FilePiece& piece : pieces) {
    const char* bytes = static_cast<const char*>(piece.first);
    for (size_t left = piece.second, written = 0; left > 0; bytes += written, left -= written) {
      if (!WriteSome(fd, bytes, left, &written)) return false;
    }
  }
  return true;
}

}  // namespace

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(PathOf(path), error);
}

std::string ResolvedPath(const std::string& path) {
  const fs::path target = LinkTarget(PathOf(path));
  if (target.empty()) return std::string();
  std::error_code error;
  const fs::path absolute = fs::absolute(target, error);
  return (error ? target : absolute).lexically_normal().u8string();
}

bool WriteFileReplacing(const std::string& path, const std::vector<FilePiece>& pieces) {
  const fs::path target = LinkTarget(PathOf(path));
  if (target.empty() || WriteRefused(target)) return false;  // links that loop name no file
  const fs::path temporary = TemporaryBeside(target);
  const int fd = CreateNew(temporary, target);
  if (fd < 0) return false;
  const bool written = WritePieces(fd, pieces) && FlushFile(fd);
  std::error_code error;
  if (CloseFile(fd) != 0 || !written) {
    fs::remove(temporary, error);
    return false;
  }
  fs::rename(temporary, target, error);  // replaces the target on every platform we build for
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return false;
  }
  FlushFolder(target.parent_path());
  RemoveLeftoverTemporaries(target.u8string());
  return true;
}

void RemoveLeftoverTemporaries(const std::string& path, std::chrono::seconds olderThan) {
  const fs::path target = LinkTarget(PathOf(path));
  if (target.empty()) return;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().u8string();
  const fs::file_time_type before = fs::file_time_type::clock::now() - olderThan;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    if (IsTemporaryOf(it->path().filename().u8string(), name) && it->is_regular_file(ignored) &&
        it->last_write_time(ignored) < before && !ignored) {
      fs::remove(it->path(), ignored);
    }
  }
}

FileReader::~FileReader() {
  if (fd_ >= 0) CloseFile(fd_);
}

bool FileReader::Open(const std::string& path) {
  if (fd_ >= 0) CloseFile(fd_);
  fd_ = OpenForReading(PathOf(path));
  return fd_ >= 0;
}

bool FileReader::Size(uint64_t& size) const { return fd_ >= 0 && SizeOf(fd_, size); }

bool FileReader::Read(void* destination, size_t count) {
  char* bytes = static_cast<char*>(destination);
  for (size_t got = 0; count > 0; bytes += got, count -= got) {
    if (fd_ < 0 || !ReadSome(fd_, bytes, count, &got)) return false;
  }
  return true;
}

bool EnsureFolder(const std::string& path) {
  std::error_code error;
  const fs::path folder = PathOf(path);
  fs::create_directory(folder, error);
  return fs::is_directory(folder, error);
}

}  // namespace tavrel
