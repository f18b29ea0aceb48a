// A fresh folder per test, removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavrel::testing {

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins suite and test, so suite Profile with test Saves gives tavrel_Profile_Saves
    // under the test temp dir.
    path_ = std::filesystem::u8path(::testing::TempDir()) /
            (std::string("tavrel_") + info->test_suite_name() + "_" + info->name());
    // Clearing first means a folder left by an earlier run of the same test starts empty; this
    // overload throws if removal fails.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string Path() const { return path_.u8string(); }
  std::string File(const std::string& name) const { return (path_ / name).u8string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  // Reads the whole file; a file that cannot be opened gives an empty vector.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A temporary a writer left long ago (a live writer's is seconds old at most).
inline void WriteLeftover(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteBytes(path, bytes);
  // Backdates the modification time by five minutes, well past a live writer's age.
  std::filesystem::last_write_time(std::filesystem::u8path(path),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
}

}  // namespace tavrel::testing
