// The program's copies of the keyboard's own memory. They are read from the
// keyboard, never stored in files.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace tavrel {

constexpr int kKeyPositions = 126;  // matrix codes in one key table
constexpr size_t kKeyMapBytes = 512;
constexpr size_t kSettingsBytes = 48;
constexpr size_t kLightingRecordBytes = 42;
constexpr size_t kUserSetsPageBytes = 256;
constexpr size_t kUserSetsReadBytes = 216;

using KeyMap = std::array<uint8_t, kKeyMapBytes>;
using SettingsBlock = std::array<uint8_t, kSettingsBytes>;

enum : int { kSettingsActiveProfile = 10, kSettingsMacroCapacity = 11, kSettingsModeList = 16 };

// The keyboard's factory key table the program assumes until it reads the real one.
const KeyMap& BuiltInDefaultKeyMap();

class KeyboardMirror {
 public:
  KeyboardMirror();

  // The default key map is written by the connection worker and read by uploads;
  // both hold the mirror's lock while they touch it.
  KeyMap DefaultKeyMap() const;
  void SetDefaultKeyMap(const KeyMap& map);

  SettingsBlock Settings() const;
  void SetSettings(const SettingsBlock& settings);

  std::array<uint8_t, 3 * kLightingRecordBytes> Lighting() const;
  void SetLighting(const std::array<uint8_t, 3 * kLightingRecordBytes>& lighting);

  // Profiles 0..2; another profile reads as all zero and is never written.
  std::array<uint8_t, kUserSetsPageBytes> UserSets(int profile) const;
  void SetUserSets(int profile, const std::array<uint8_t, kUserSetsPageBytes>& sets);

  std::atomic<uint32_t> macroCapacity{0};  // bytes; 0 until the keyboard was attached
  std::atomic<int> attachState{0};         // presence count last handled; 0 = absent
  // Presence changes the service has told of so far: what was found at one
  // arrival is stale once a later change came.
  std::atomic<int> presenceEvents{0};
  // Bank report bytes 0x05, 0x02; bit 0 of the second byte set = bank B.
  std::atomic<uint8_t> bankReportFlags{0x02};
  static constexpr uint8_t kBankReportId = 0x05;
  bool BankB() const { return (bankReportFlags.load() & 1) != 0; }

 private:
  mutable std::mutex lock_;
  KeyMap defaultKeyMap_;
  SettingsBlock settings_{};
  std::array<uint8_t, 3 * kLightingRecordBytes> lighting_{};
  std::array<std::array<uint8_t, kUserSetsPageBytes>, 3> userSets_{};
};

}  // namespace tavrel
