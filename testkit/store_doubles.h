// Test doubles for the profile store: language texts, a recording window side
// and a keyboard that keeps its memory and records every command.
#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "device/keyboard_commands.h"
#include "model/keyboard_mirror.h"
#include "model/text_format.h"
#include "model/text_source.h"
#include "profile/store_ui.h"

namespace tavrel::testing {

// Returns fixed templates for the keys tests check. Any other key comes back as its own name in
// UTF-16, so a test sees which key was asked for. Several templates echo their key before the
// format markers, so one formatted message shows both key and arguments.
class FakeTexts : public TextSource {
 public:
  std::u16string Text(std::string_view key) const override {
    if (key == "MACRO_NEW_PREFIX") return u"Macro ";
    if (key == "MAIN_PROMPT_INPORT") return u"%s refused: %s";
    if (key == "PROFILE_FILE_MACROS_TOO_LARGE") return u"macros need %d of %d";
    if (key == "MAIN_APPLY_CACHE_FAILED") return u"MAIN_APPLY_CACHE_FAILED%s";
    if (key == "MAIN_APPLY_KEYBOARD_ERROR") return u"MAIN_APPLY_KEYBOARD_ERROR%d";
    if (key == "MAIN_APPLY_VERIFY_UNREADABLE") return u"MAIN_APPLY_VERIFY_UNREADABLE%d";
    if (key == "MAIN_APPLY_VERIFY_MACROS") return u"MAIN_APPLY_VERIFY_MACROS@%d";
    if (key == "MAIN_APPLY_VERIFY_KEYS") return u"MAIN_APPLY_VERIFY_KEYS%d@%d";
    if (key == "MAIN_APPLY_UNKNOWN_PROFILE") return u"MAIN_APPLY_UNKNOWN_PROFILE%d";
    if (key == "MAIN_APPLY_VERIFY_KEY_MEANING") return u"MAIN_APPLY_VERIFY_KEY_MEANING%d:%s";
    if (key == "KEYS_NOT_ON_KEYBOARD_ONE") return u"%s: not here";
    if (key == "KEYS_NOT_ON_KEYBOARD") return u"%s: none here";
    if (key == "KEYS_MACRO_MISSING") return u"%s: macro lost";
    if (key == "GKEY_NAME_A") return u"G%d";
    if (key == "GKEY_NAME_B") return u"G%d (B)";
    return Utf16FromUtf8(std::string(key));
  }
};

// Records every call in public fields for a test to inspect. Questions are answered with
// answerYes, and the unsaved and editing queries return the flags the test set. modified starts
// true so that a SetModified(false) shows.
class RecordingUi : public StoreUi {
 public:
  void ShowMessage(std::string_view key, const std::u16string& text) override {
    messages.emplace_back(key);
    texts.push_back(text);
  }
  bool AskYesNo(std::string_view key, const std::u16string&) override {
    questions.emplace_back(key);
    return answerYes;
  }
  void RefreshKeyView(int profile) override { refreshedProfiles.push_back(profile); }
  void SetModified(bool value) override { modified = value; }
  bool HasUnsavedChanges() override { return unsaved; }
  bool EditingDialogOpen() override { return editing; }
  void RunApply() override { ++applies; }
  void ProfileSwitchedQuietly(int profile) override { quietSwitches.push_back(profile); }
  void RefreshProfileCaption() override { ++captionRefreshes; }

  std::vector<std::string> messages, questions;
  std::vector<std::u16string> texts;
  std::vector<int> refreshedProfiles, quietSwitches;
  bool answerYes = false, unsaved = false, editing = false, modified = true;
  int applies = 0, captionRefreshes = 0;
};

// A keyboard in memory. `present` false makes every command return 0.
class FakeKeyboard : public device::KeyboardCommands {
 public:
  // All three key-map pages start as the built-in default. The macro capacity setting of 25 gives
  // 25*128 = 3200 bytes of macro area.
  FakeKeyboard() {
    for (auto& map : keyMaps) map = BuiltInDefaultKeyMap();
    settings[kSettingsMacroCapacity] = 25;
  }

  int Begin() override { return Log("Begin"); }
  int End() override { return Log("End"); }
  int ReadSettings(uint8_t* out) override {
    if (!present || failSettingsRead) return Log("ReadSettings", 0);
    std::copy(settings.begin(), settings.end(), out);
    return Log("ReadSettings");
  }
  int WriteSettings(const uint8_t* in) override {
    if (!present || failSettingsWrite) return Log("WriteSettings", 0);
    std::copy(in, in + kSettingsBytes, settings.begin());
    return Log("WriteSettings");
  }
  int ReadLighting(uint8_t*, int, int) override { return Log("ReadLighting"); }
  int WriteLighting(const uint8_t*, int, int) override { return Log("WriteLighting"); }
  // Pages above 2 return 0 like an absent keyboard; failKeyMapRead instead gives kNoAnswer without
  // copying.
  int ReadKeyMap(uint8_t* out, int page) override {
    if (!present || page > 2) return Log("ReadKeyMap " + std::to_string(page), 0);
    if (failKeyMapRead) return Log("ReadKeyMap " + std::to_string(page), device::kNoAnswer);
    std::copy(keyMaps[page].begin(), keyMaps[page].end(), out);
    return Log("ReadKeyMap " + std::to_string(page));
  }
  int WriteKeyMap(const uint8_t* in, int page) override {
    const std::string name = "WriteKeyMap " + std::to_string(page);
    if (!present || page > 2) return Log(name, 0);
    // A failing page is refused with kNoAnswer and keeps its old table.
    if (page == failKeyMapWritePage) return Log(name, device::kNoAnswer);
    // The chosen byte is saved and restored around the copy. The write answers done while that
    // byte keeps its old value, which a verify-after-write test can then catch.
    const uint8_t kept = keyMapByteNotTaken >= 0 ? keyMaps[page][keyMapByteNotTaken] : 0;
    std::copy(in, in + kKeyMapBytes, keyMaps[page].begin());
    if (keyMapByteNotTaken >= 0) keyMaps[page][keyMapByteNotTaken] = kept;
    return Log(name);
  }
  int ReadMacroArea(uint8_t* out, int count) override {
    const std::string name = "ReadMacroArea " + std::to_string(count);
    if (!present) return Log(name, 0);
    // As the keyboard: a 56-byte chunk starting past the macro capacity is refused.
    const int capacity = settings[kSettingsMacroCapacity] * 128;
    // The refusal is by the start of the last 56-byte chunk. With capacity 3200, count 3200 starts
    // its last chunk at 3199/56*56 = 3192 and passes. Count 3249 starts it at 3248 and gets
    // kStatusFF.
    if (count > 0 && (count - 1) / 56 * 56 >= capacity) return Log(name, device::kStatusFF);
    // Reads of up to 16 bytes still succeed, so only reads past the header fail.
    if (failAreaReadsAfterHeader && count > 16) return Log(name, device::kNoAnswer);
    // Bytes past what was last written read as zero.
    for (int i = 0; i < count; ++i) out[i] = size_t(i) < macroArea.size() ? macroArea[i] : 0;
    return Log(name);
  }
  int WriteMacroArea(const uint8_t* in, int count) override {
    const std::string name = "WriteMacroArea " + std::to_string(count);
    if (!present) return Log(name, 0);
    if (failMacroAreaWrite) return Log(name, device::kNoAnswer);
    // Replaces the whole area with exactly count bytes, so a shorter write drops the old tail.
    macroArea.assign(in, in + count);
    return Log(name);
  }
  // The default table is copied even when absent, but the result is then 0.
  int ReadDefaultKeyMap(uint8_t* out) override {
    std::copy(BuiltInDefaultKeyMap().begin(), BuiltInDefaultKeyMap().end(), out);
    return Log("ReadDefaultKeyMap", present ? 1 : 0);
  }
  int ReadUserSets(uint8_t*, int, int, int) override { return Log("ReadUserSets"); }
  int WriteUserSets(const uint8_t*, int, int) override { return Log("WriteUserSets"); }

  bool present = true;
  bool failSettingsRead = false;
  bool failSettingsWrite = false;
  int failKeyMapWritePage = -1;
  bool failMacroAreaWrite = false;
  bool failKeyMapRead = false;
  bool failAreaReadsAfterHeader = false;  // macro-area reads longer than its 16-byte header
  int keyMapByteNotTaken = -1;            // a key-table write answers done but leaves this byte
  SettingsBlock settings{};
  std::array<KeyMap, 3> keyMaps;
  std::vector<uint8_t> macroArea;
  std::vector<std::string> log;

 private:
  // Every command is logged, even on an absent keyboard. Absence forces the result to 0 whatever
  // the caller passed.
  int Log(const std::string& name, int result = 1) {
    log.push_back(name);
    return present ? result : 0;
  }
};

}  // namespace tavrel::testing
