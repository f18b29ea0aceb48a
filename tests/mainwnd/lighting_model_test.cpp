// The lighting panel's rules and the writes each change sends, against a
// keyboard that keeps its lighting memory and records every command.
#include "mainwnd/lighting_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mainwnd/key_button_ids.h"
#include "mainwnd/key_buttons.h"
#include "model/program_state.h"
#include "res/resource.h"

namespace tavrel::mainwnd {
namespace {

using device::kDone;

// One command as the keyboard saw it; reads and brackets carry no data.
struct Sent {
  // Offset and data default to 0 and empty, so Begin, End and ReadSettings are built from their
  // name alone and still compare equal with the logged ones.
  Sent(std::string command, int offset = 0, std::vector<uint8_t> data = {})
      : command(std::move(command)), offset(offset), data(std::move(data)) {}
  std::string command;
  int offset;
  std::vector<uint8_t> data;
  // All three fields take part, so a write at the right offset with the wrong bytes fails the
  // comparison.
  bool operator==(const Sent& other) const {
    return command == other.command && offset == other.offset && data == other.data;
  }
};

// Lets gtest print a mismatching log: the command, the offset after @, then each byte in hex, with
// the stream set back to decimal after each byte.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  out << sent.command << " @" << sent.offset;
  for (uint8_t byte : sent.data) out << ' ' << std::hex << int(byte) << std::dec;
  return out;
}

// A keyboard's lighting memory behind the command set. The user-set write
// lands in the panel profile's page, as the real command set addresses it.
class LightingKeyboard : public device::KeyboardCommands {
 public:
  // Keeps a reference to the program state's panel profile so WriteUserSets reads it at the moment
  // of each write; the state must outlive the keyboard.
  explicit LightingKeyboard(const std::atomic<int>& panelProfile) : panelProfile_(panelProfile) { Factory(); }

  // Effects 1 to 28 and the user effect, the default record and user sets everywhere.
  void Factory() {
    // Mode list slots 0 to 27 hold effects 1 to 28 and slot 28 holds the user effect. Each of the
    // three profiles gets the factory lighting record at a 42-byte stride and the factory user
    // sets at a 256-byte stride.
    settings.fill(0);
    for (int effect = 1; effect <= 28; ++effect) settings[kSettingsModeList + effect - 1] = uint8_t(effect);
    settings[kSettingsModeList + 28] = kUserEffect;
    for (int p = 0; p < 3; ++p) {
      std::copy(FactoryLightingRecord().begin(), FactoryLightingRecord().end(), lighting.begin() + p * 42);
      std::copy(FactoryUserSets().begin(), FactoryUserSets().end(), userSets.begin() + p * 256);
    }
  }

  int Begin() override { return Log({"Begin"}, kDone); }
  int End() override { return Log({"End"}, kDone); }
  int ReadSettings(uint8_t* settings48) override {
    // Copies only on success, so a failing read leaves the caller's buffer as it was; the result
    // code still goes through Log.
    if (settingsResult == kDone) std::copy(settings.begin(), settings.end(), settings48);
    return Log({"ReadSettings"}, settingsResult);
  }
  int ReadLighting(uint8_t* destination56, int, int offset) override {
    // Always hands over 56 bytes, and those past the 126-byte memory read as zero, so the read at
    // 84 gets the third profile's 42 bytes followed by 14 zeros.
    for (int i = 0; i < 56; ++i) destination56[i] = offset + i < int(lighting.size()) ? lighting[offset + i] : 0;
    return Log({"ReadLighting", offset}, kDone);
  }
  int WriteLighting(const uint8_t* data, int length, int offset) override {
    // A write is kept when it succeeds and ignoreWrites is off, or whenever keepFailedWrites is
    // on. The offset is an absolute address in the three-profile memory, so 84 is the third
    // profile's byte 0.
    if ((writeResult == kDone && !ignoreWrites) || keepFailedWrites)
      std::copy_n(data, length, lighting.begin() + offset);
    return Log({"WriteLighting", offset, {data, data + length}}, writeResult);
  }
  // The caller names the profile, and the log records the absolute address profile * 256 + offset.
  int ReadUserSets(uint8_t* destination56, int length, int offset, int profile) override {
    std::copy_n(userSets.begin() + profile * 256 + offset, length, destination56);
    return Log({"ReadUserSets", profile * 256 + offset}, kDone);
  }
  int WriteUserSets(const uint8_t* data, int length, int offset) override {
    // Unlike the read, the caller passes no profile; the address comes from the panel profile, so
    // a write made while the panel shows profile 2 lands at 512 plus its offset.
    const int address = panelProfile_.load() * 256 + offset;
    if (writeResult == kDone) std::copy_n(data, length, userSets.begin() + address);
    return Log({"WriteUserSets", address, {data, data + length}}, writeResult);
  }
  // The lighting panel must never send these. Each one fails the running test but answers kDone,
  // so the model carries on and later checks still run.
  int WriteSettings(const uint8_t*) override { return Unexpected("WriteSettings"); }
  int ReadKeyMap(uint8_t*, int) override { return Unexpected("ReadKeyMap"); }
  int WriteKeyMap(const uint8_t*, int) override { return Unexpected("WriteKeyMap"); }
  int ReadMacroArea(uint8_t*, int) override { return Unexpected("ReadMacroArea"); }
  int WriteMacroArea(const uint8_t*, int) override { return Unexpected("WriteMacroArea"); }
  int ReadDefaultKeyMap(uint8_t*) override { return Unexpected("ReadDefaultKeyMap"); }

  // Returns the log and leaves it empty, so each check sees only the commands sent since the last
  // call.
  std::vector<Sent> TakeSent() { return std::exchange(sent_, {}); }

  // The 48 bytes ReadSettings hands out; the mode list starts at kSettingsModeList.
  std::array<uint8_t, 48> settings{};
  // Three profiles' lighting records of 42 bytes each, profile p starting at p * 42.
  std::array<uint8_t, 3 * 42> lighting{};
  // Three profiles' user-set areas of 256 bytes each, profile p starting at p * 256.
  std::array<uint8_t, 3 * 256> userSets{};
  int settingsResult = kDone;
  int writeResult = kDone;        // a failing write changes nothing
  bool keepFailedWrites = false;  // ...unless only its answer was lost
  bool ignoreWrites = false;      // writes answered as done, and not kept

 private:
  // Records the command whatever its result, so failing commands show in the log too.
  int Log(Sent sent, int result) {
    sent_.push_back(std::move(sent));
    return result;
  }
  int Unexpected(const char* command) {
    ADD_FAILURE() << "the panel sent " << command;
    return kDone;
  }
  const std::atomic<int>& panelProfile_;
  std::vector<Sent> sent_;
};

// The log one lighting change should produce: a single write bracketed by Begin and End.
std::vector<Sent> LightingWrite(int offset, std::vector<uint8_t> data) {
  return {{"Begin"}, {"WriteLighting", offset, std::move(data)}, {"End"}};
}
std::vector<Sent> UserSetWrite(int address, std::vector<uint8_t> data) {
  return {{"Begin"}, {"WriteUserSets", address, std::move(data)}, {"End"}};
}

constexpr int kEsc = IDC_KEY_ESC, kRightWin = IDC_KEY_RIGHT_WIN, kUp = IDC_KEY_UP, kNum6 = IDC_KEY_NUM_6,
              kA = IDC_KEY_A;
constexpr int kFn = IDC_FN, kG1 = IDC_GKEY_1, kG9 = IDC_GKEY_9, kD1 = IDC_D1;

class LightingModelTest : public testing::Test {
 protected:
  // Shows `profile`, read from the keyboard, with nothing sent yet.
  void Show(int profile) {
    // The panel profile must be set before the read, which fetches that profile's user sets; the
    // log is then cleared so the test sees only its own commands.
    state_.panelProfile = profile;
    ASSERT_EQ(model_.Read(false), kDone);
    keyboard_.TakeSent();
  }

  // Members are built in declaration order, and the keyboard keeps a reference into state_ while
  // the model takes both, so this order must stay.
  ProgramState state_;
  LightingKeyboard keyboard_{state_.panelProfile};
  LightingModel model_{keyboard_, state_};
};

TEST_F(LightingModelTest, ReadTakesTheModeListAndThePanelProfilesRecordAsThePanelReadsIt) {
  keyboard_.settings.fill(0);
  // Slot 1 holds 0, and slots 3, 4 and 6 to 30 stay 0. The read skips all of them and keeps the
  // order of the rest. Slot 31 shows the list is read past the 29 slots Factory fills.
  for (auto [slot, effect] : std::map<int, uint8_t>{{0, 3}, {1, 0}, {2, 254}, {5, 12}, {31, 7}}) {
    keyboard_.settings[kSettingsModeList + slot] = effect;
  }
  // Profile 1's record: byte 0 is the effect, 1 brightness, 2 speed, 3 user set, 4 direction with
  // 255 as left, 15 report rate (9 reads as 3) and 16 the tool (7 reads as the pen).
  const uint8_t record[17] = {12, 4, 1, 6, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 7};
  std::copy(std::begin(record), std::end(record), keyboard_.lighting.begin() + 42);
  keyboard_.userSets[256 + 5] = 0xA5;
  state_.panelProfile = 1;

  EXPECT_EQ(model_.Read(false), kDone);
  EXPECT_EQ(model_.Modes(), (std::vector<int>{3, 254, 12, 7})) << "empty slots skipped, order kept";
  EXPECT_EQ(model_.Effect(), 12);
  EXPECT_EQ(model_.Brightness(), 4);
  EXPECT_EQ(model_.Speed(), 1);
  EXPECT_EQ(model_.UserSet(), 6);
  EXPECT_EQ(model_.Direction(), kDirectionLeft);
  EXPECT_EQ(model_.ReportRate(), 3) << "a report rate above 3 reads as 3";
  EXPECT_EQ(model_.ToolInUse(), kPen) << "a tool above 1 reads as the pen";
  EXPECT_EQ(state_.mirror.UserSets(1)[5], 0xA5);
  // Settings are read before Begin. Inside the bracket, only the panel profile's user sets are
  // read, at steps of 54 from 256, while all three lighting pages are read at 0, 42 and 84.
  const std::vector<Sent> expected = {{"ReadSettings"},
                                      {"Begin"},
                                      {"ReadUserSets", 256},
                                      {"ReadUserSets", 256 + 54},
                                      {"ReadUserSets", 256 + 108},
                                      {"ReadUserSets", 256 + 162},
                                      {"ReadLighting", 0},
                                      {"ReadLighting", 42},
                                      {"ReadLighting", 84},
                                      {"End"}};
  EXPECT_EQ(keyboard_.TakeSent(), expected);
}

// At an arrival the panel follows the profile the keyboard uses; an unknown
// one (-1: not read) leaves the panel profile as it was.
TEST_F(LightingModelTest, FollowingTheActiveProfileReadsItsRecord) {
  keyboard_.lighting[2 * 42 + 15] = 2;  // the third profile's report rate
  // Each pair is an active profile and the panel profile expected after following it. 2 and 0 are
  // followed, while -1 and 3 leave the panel where it was (2, then 0). Only profile 2 has report
  // rate 2, so the read shows which page the panel now uses.
  for (const auto& [active, panel] : std::vector<std::pair<int, int>>{{2, 2}, {-1, 2}, {0, 0}, {3, 0}}) {
    state_.activeProfile = active;
    model_.FollowActiveProfile();
    EXPECT_EQ(state_.panelProfile.load(), panel) << "active " << active;
    ASSERT_EQ(model_.Read(false), kDone);
    EXPECT_EQ(model_.ReportRate(), panel == 2 ? 2 : 0) << "active " << active;
  }
}

TEST_F(LightingModelTest, QuickReadKeepsReportRateAndToolAndSkipsTheUserSets) {
  Show(0);
  ASSERT_EQ(model_.SetReportRate(2), kDone);
  ASSERT_EQ(model_.SetTool(kEraser), kDone);
  keyboard_.lighting[0] = 9;  // effect changed on the keyboard
  keyboard_.lighting[device::kLightingReportRate] = 1;
  keyboard_.lighting[device::kLightingTool] = kPen;
  keyboard_.userSets[0] = 0xFF;
  keyboard_.TakeSent();

  // A quick read takes the effect from the keyboard but keeps the report rate and tool the model
  // already holds. It sends no ReadUserSets, so the mirror keeps the factory byte although the
  // keyboard changed it.
  EXPECT_EQ(model_.Read(true), kDone);
  EXPECT_EQ(model_.Effect(), 9);
  EXPECT_EQ(model_.ReportRate(), 2);
  EXPECT_EQ(model_.ToolInUse(), kEraser);
  EXPECT_EQ(state_.mirror.UserSets(0)[0], FactoryUserSets()[0]);
  for (const Sent& sent : keyboard_.TakeSent()) EXPECT_NE(sent.command, "ReadUserSets");
}

TEST_F(LightingModelTest, KeyboardWithoutTheUserEffectNeverReadsOrWritesUserSets) {
  // Clearing mode list slot 28 removes the user effect, and then neither a full read nor a reset
  // sends any user-set command.
  keyboard_.settings[kSettingsModeList + 28] = 0;
  Show(0);
  EXPECT_FALSE(model_.OffersUserEffect());
  ASSERT_EQ(model_.Read(false), kDone);
  EXPECT_EQ(model_.Reset(), kDone);
  for (const Sent& sent : keyboard_.TakeSent()) EXPECT_EQ(sent.command.find("UserSets"), std::string::npos) << sent;
}

TEST_F(LightingModelTest, UnreadableSettingsEmptyTheModeListAndChangeNothingElse) {
  Show(2);
  ASSERT_EQ(model_.SetBrightness(1), kDone);
  keyboard_.TakeSent();
  // With the settings unreadable, the read stops after ReadSettings and returns its code. The mode
  // list is emptied, but the brightness set earlier stays.
  keyboard_.settingsResult = device::kNoAnswer;
  EXPECT_EQ(model_.Read(false), device::kNoAnswer);
  EXPECT_TRUE(model_.Modes().empty());
  EXPECT_EQ(model_.Brightness(), 1);
  EXPECT_EQ(keyboard_.TakeSent(), (std::vector<Sent>{{"ReadSettings"}}));
}

struct ChangeCase {
  const char* name;
  std::function<void(LightingModel&)> scene;  // what comes before, not checked
  std::function<int(LightingModel&)> change;
  std::vector<Sent> sent;  // with the panel on profile 2
};

void UserEffect(LightingModel& m) { m.SelectEffect(kUserEffect); }
void UserEffectSet1(LightingModel& m) {
  m.SelectEffect(kUserEffect);
  m.SelectUserSet(1);
}

TEST_F(LightingModelTest, EachChangeWritesItsBytesIntoThePanelProfilesArea) {
  const auto none = [](LightingModel&) {};
  // The panel is on profile 2, so lighting writes land from 84 and user-set writes from 512. Byte
  // 84 is the effect, 85 brightness, 86 speed, 87 user set, 88 direction (255 left, 0 right), 99
  // report rate and 100 tool. Slider positions 0 and 5 give speeds 5 and 0. A change that keeps
  // the current value, names effect 30 (absent from the mode list) or asks for user set 10 sends
  // nothing, as do key edits outside the user effect and keys without an LED.
  const ChangeCase cases[] = {
      {"effect", none, [](LightingModel& m) { return m.SelectEffect(7); }, LightingWrite(84, {7})},
      {"user effect", none, [](LightingModel& m) { return m.SelectEffect(254); }, LightingWrite(84, {254})},
      {"unknown effect", none, [](LightingModel& m) { return m.SelectEffect(30); }, {}},
      {"brightness", none, [](LightingModel& m) { return m.SetBrightness(2); }, LightingWrite(85, {2})},
      {"brightness unchanged", none, [](LightingModel& m) { return m.SetBrightness(5); }, {}},
      {"speed slider at the left end", none, [](LightingModel& m) { return m.SetSpeed(SpeedOfPosition(0)); },
       LightingWrite(86, {5})},
      {"speed slider at the right end", none, [](LightingModel& m) { return m.SetSpeed(SpeedOfPosition(5)); },
       LightingWrite(86, {0})},
      {"speed unchanged", none, [](LightingModel& m) { return m.SetSpeed(3); }, {}},
      {"direction left", none, [](LightingModel& m) { return m.SetDirection(kDirectionLeft); },
       LightingWrite(88, {255})},
      {"direction right", none, [](LightingModel& m) { return m.SetDirection(kDirectionRight); },
       LightingWrite(88, {0})},
      {"user set", none, [](LightingModel& m) { return m.SelectUserSet(4); }, LightingWrite(87, {4})},
      {"no such user set", none, [](LightingModel& m) { return m.SelectUserSet(10); }, {}},
      {"report rate, then what the keyboard keeps", none, [](LightingModel& m) { return m.SetReportRate(2); },
       [] {
         // A report-rate write is followed by a read of the profile's page, so the model can show
         // the rate the keyboard kept.
         std::vector<Sent> sent = LightingWrite(99, {2});
         sent.push_back({"ReadLighting", 84});
         return sent;
       }()},
      {"eraser", none, [](LightingModel& m) { return m.SetTool(kEraser); }, LightingWrite(100, {1})},
      {"clear set", [](LightingModel& m) { m.SelectUserSet(3); }, [](LightingModel& m) { return m.FillUserSet(false); },
       UserSetWrite(512 + 63, std::vector<uint8_t>(21, 0x00))},
      {"fill set", [](LightingModel& m) { m.SelectUserSet(3); }, [](LightingModel& m) { return m.FillUserSet(true); },
       UserSetWrite(512 + 63, std::vector<uint8_t>(21, 0xFF))},
      // LED 132: byte 16 of set 1, bit 4.
      {"pen on Num 6", UserEffectSet1, [](LightingModel& m) { return m.EditKey(kNum6); },
       UserSetWrite(512 + 21 + 16, {0x10})},
      // LED 0 of set 1, whose first byte is 0x35.
      {"eraser on Esc",
       [](LightingModel& m) {
         UserEffectSet1(m);
         m.SetTool(kEraser);
       },
       [](LightingModel& m) { return m.EditKey(kEsc); }, UserSetWrite(512 + 21, {0x34})},
      // LED 61: byte 7 of set 0, bit 5.
      {"pen on Fn", UserEffect, [](LightingModel& m) { return m.EditKey(kFn); }, UserSetWrite(512 + 7, {0x20})},
      {"key while another effect is shown", none, [](LightingModel& m) { return m.EditKey(kA); }, {}},
      {"G-key", UserEffect, [](LightingModel& m) { return m.EditKey(kG1); }, {}},
      {"D button", UserEffect, [](LightingModel& m) { return m.EditKey(kD1); }, {}},
  };
  // SCOPED_TRACE names the case in any failure. Factory and Show reset the memory and the model
  // before each case, so no case sees another's writes, and the scene's commands are dropped
  // before the change is logged.
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    keyboard_.Factory();
    Show(2);
    c.scene(model_);
    keyboard_.TakeSent();
    // User sets are 21 bytes each, so set 3 starts 63 into the page. Filling or clearing writes
    // all 21 bytes, while a key edit writes only the byte that holds its LED's bit, e.g. 0x35 with
    // bit 0 erased gives 0x34.
    EXPECT_EQ(c.change(model_), kDone);
    EXPECT_EQ(keyboard_.TakeSent(), c.sent);
  }
}

TEST_F(LightingModelTest, PenAndEraserChangeTheBitsThatKeysShowInTheSelectedSet) {
  keyboard_.userSets.fill(0);
  Show(0);
  model_.SelectEffect(kUserEffect);
  model_.SelectUserSet(7);
  // The pen on Up, A and Fn, then the eraser on A, leaves Up's LED 132 and Fn's LED 61 set, and
  // every key sharing either LED lights as well.
  for (int key : {kUp, kA, kFn}) ASSERT_EQ(model_.EditKey(key), kDone);
  model_.SetTool(kEraser);
  ASSERT_EQ(model_.EditKey(kA), kDone);

  std::set<int> lit;
  for (const KeyButton& key : kKeyButtons) {
    if (model_.Lit(key.controlId)) lit.insert(key.controlId);
  }
  if (model_.Lit(kFn)) lit.insert(kFn);
  EXPECT_EQ(lit, (std::set<int>{kUp, kNum6, kFn, kRightWin})) << "Num 6 shares Up's LED, Fn Right Win's";
  std::array<uint8_t, 21> set7{};
  std::copy_n(keyboard_.userSets.begin() + 7 * 21, 21, set7.begin());
  std::array<uint8_t, 21> expected{};
  // The keyboard's set 7 must hold exactly those two bits: byte 16 bit 4 and byte 7 bit 5.
  expected[132 / 8] = 1 << (132 % 8);
  expected[61 / 8] = 1 << (61 % 8);
  EXPECT_EQ(set7, expected) << "the keyboard holds the same bits";

  // G-keys have no LED of their own and follow bit 0, which the Esc key edits: unlit before the
  // pen touches Esc and lit after.
  EXPECT_FALSE(model_.Lit(kG9));
  model_.SetTool(kPen);
  model_.EditKey(kEsc);
  for (int gKey : kGKeyButtons) EXPECT_TRUE(model_.Lit(gKey)) << "G-keys show the Esc key's bit";
}

TEST_F(LightingModelTest, EveryKeyButtonHasAnLedOfItsOwnButThreeSharedPairs) {
  std::map<int, std::vector<int>> keysOfLed;
  for (const KeyButton& key : kKeyButtons) {
    // Each key button's LED must lie within the 168 bits of a 21-byte set. Grouping buttons by LED
    // must leave exactly three groups of two. Fn is checked apart from kKeyButtons, since
    // otherwise its pair with Right Win would make a fourth group.
    const int led = LedIndexOfKey(key.controlId);
    ASSERT_TRUE(led >= 0 && led < 21 * 8) << key.controlId;
    keysOfLed[led].push_back(key.controlId);
  }
  std::set<std::set<int>> shared;
  for (const auto& [led, keys] : keysOfLed) {
    if (keys.size() > 1) shared.insert(std::set<int>(keys.begin(), keys.end()));
  }
  EXPECT_EQ(shared, (std::set<std::set<int>>{
                        {kUp, kNum6}, {IDC_KEY_LEFT, IDC_KEY_NUM_ENTER}, {IDC_KEY_DOWN, IDC_KEY_NUM_PLUS}}));
  EXPECT_EQ(LedIndexOfKey(kFn), 61);
  EXPECT_EQ(LedIndexOfKey(kG1), -1);
  EXPECT_EQ(LedIndexOfKey(kD1), -1);
}

TEST_F(LightingModelTest, ResetWritesEffectOneTheDefaultUserSetsAndTheDefaultRecord) {
  keyboard_.lighting.fill(0x44);
  keyboard_.userSets.fill(0x44);
  Show(1);
  ASSERT_EQ(model_.Reset(), kDone);

  // Reset on profile 1 first writes effect 1 alone at 42. It then writes the factory user sets in
  // one bracket, 45 bytes at a time over the first 210 bytes (offsets 0, 45, 90, 135 and 180, the
  // last 30 bytes long). Last, it writes the whole factory record at 42.
  std::vector<Sent> expected = LightingWrite(42, {1});
  expected.push_back({"Begin"});
  for (int offset = 0; offset < 210; offset += 45) {
    const int length = std::min(45, 210 - offset);
    expected.push_back({"WriteUserSets",
                        256 + offset,
                        {FactoryUserSets().begin() + offset, FactoryUserSets().begin() + offset + length}});
  }
  expected.push_back({"End"});
  for (const Sent& sent : LightingWrite(42, {FactoryLightingRecord().begin(), FactoryLightingRecord().end()})) {
    expected.push_back(sent);
  }
  EXPECT_EQ(keyboard_.TakeSent(), expected);
  EXPECT_EQ(model_.Effect(), 1);
  EXPECT_EQ(model_.Brightness(), 5);
  EXPECT_EQ(model_.Speed(), 3);
  EXPECT_EQ(SpeedOfPosition(model_.Speed()), 2) << "speed 3 shows at slider position 2";
  EXPECT_EQ(model_.UserSet(), 0);
  EXPECT_EQ(model_.Direction(), kDirectionRight);
  EXPECT_EQ(model_.ReportRate(), 0);
  EXPECT_EQ(model_.ToolInUse(), kPen);
  EXPECT_EQ(keyboard_.lighting[41], 0x44) << "bytes past the default record stay";
  EXPECT_EQ(keyboard_.lighting[0], 0x44) << "other profiles stay";
}

TEST_F(LightingModelTest, FailedWriteIsReportedAndAReadShowsTheKeyboardAgain) {
  Show(0);
  // From here every write answers kStatusFF and keeps nothing; each setter, the key edit and the
  // reset return that code.
  keyboard_.writeResult = device::kStatusFF;
  EXPECT_EQ(model_.SetBrightness(1), device::kStatusFF);
  EXPECT_EQ(model_.SelectUserSet(2), device::kStatusFF);
  model_.SelectEffect(kUserEffect);
  EXPECT_EQ(model_.EditKey(kEsc), device::kStatusFF);
  EXPECT_EQ(model_.Reset(), device::kStatusFF);
  EXPECT_EQ(model_.SetReportRate(2), device::kStatusFF);
  EXPECT_EQ(model_.ReportRate(), 0) << "the rate the keyboard keeps, even before it is read again";
  keyboard_.writeResult = kDone;

  // A full read then shows the factory values again, since nothing reached the memory.
  ASSERT_EQ(model_.Read(false), kDone);
  EXPECT_EQ(model_.Brightness(), 5);
  EXPECT_EQ(model_.UserSet(), 0);
  EXPECT_EQ(model_.Effect(), 1);
  EXPECT_FALSE(model_.Lit(kEsc));
}

// The report rate shown is the one the keyboard keeps, whatever the write's
// answer said.
TEST_F(LightingModelTest, TheReportRateIsTheOneTheKeyboardKeeps) {
  Show(0);
  // The write's answer is lost but its bytes are kept; the read-back shows 2, so the model reports
  // kDone.
  keyboard_.writeResult = device::kNoAnswer;
  keyboard_.keepFailedWrites = true;
  EXPECT_EQ(model_.SetReportRate(2), kDone) << "the answer was lost, the write landed";
  EXPECT_EQ(model_.ReportRate(), 2);
  keyboard_.writeResult = kDone;
  keyboard_.keepFailedWrites = false;
  // Now writes answer kDone but are dropped. The read-back still shows 2, so asking for 3 reports
  // kRefused and the shown rate stays 2.
  keyboard_.ignoreWrites = true;
  EXPECT_EQ(model_.SetReportRate(3), device::kRefused) << "answered as done, not kept";
  EXPECT_EQ(model_.ReportRate(), 2);
}

struct EffectCase {
  int effect;
  bool brightness, speed, direction, userSets;
  const char* placeSuffix;
};

TEST(LightingRules, ControlsAndDirectionPlacesFollowTheEffect) {
  // Each row gives an effect, whether the brightness, speed, direction and user-set groups show,
  // and the direction place suffix. The user-set group shows only for 254. Effects 0 and 29 show
  // no group and no suffix.
  const EffectCase cases[] = {
      {1, true, true, true, false, "2"},   {3, true, true, true, false, "2"},   {4, true, true, true, false, ""},
      {5, true, false, false, false, ""},  {7, true, false, false, false, ""},  {12, true, true, false, false, "3"},
      {15, true, true, true, false, ""},   {25, true, false, false, false, ""}, {28, true, true, true, false, ""},
      {254, true, false, false, true, ""}, {0, false, false, false, false, ""}, {29, false, false, false, false, ""},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.effect);
    const PanelGroups groups = GroupsOfEffect(c.effect);
    EXPECT_EQ(groups.brightness, c.brightness);
    EXPECT_EQ(groups.speed, c.speed);
    EXPECT_EQ(groups.direction, c.direction);
    EXPECT_EQ(groups.userSets, c.userSets);
    EXPECT_STREQ(DirectionPlaceSuffix(c.effect), c.placeSuffix);
  }
}

TEST(LightingRules, DirectionPicturesShowTheEffectsFamilyWithTheChosenSideSelected) {
  struct Case {
    int effect;
    uint8_t direction;
    const char* left;
    const char* right;
  } cases[] = {
      {1, kDirectionLeft, "leftdown.bmp", "rightup.bmp"},
      {1, kDirectionRight, "leftup.bmp", "rightdown.bmp"},
      {3, kDirectionLeft, "kuosandown.bmp", "julong.bmp"},
      {3, kDirectionRight, "kuosan.bmp", "julongdown.bmp"},
      {15, kDirectionLeft, "updown.bmp", "downup.bmp"},
      {15, kDirectionRight, "upup.bmp", "downdown.bmp"},
      {16, 7, "leftup.bmp", "rightdown.bmp"},
  };
  // Effect 1 with left gives leftdown and rightup, and with right gives leftup and rightdown.
  // Effect 16 with direction 7 gives effect 1's right-hand pair, so there a value other than left
  // counts as right.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.effect << " " << int(c.direction));
    const DirectionPictures pictures = DirectionPicturesOf(c.effect, c.direction);
    EXPECT_STREQ(pictures.left, c.left);
    EXPECT_STREQ(pictures.right, c.right);
  }
}

TEST(LightingRules, SlidersShowThePictureOfTheirPosition) {
  // The speed slider (true) numbers its pictures from 6, so position p gives p + 6, and position 9
  // still shows 11. The other slider uses p itself.
  EXPECT_STREQ(SliderPicture(false, 0), "0.bmp");
  EXPECT_STREQ(SliderPicture(false, 5), "5.bmp");
  EXPECT_STREQ(SliderPicture(true, 0), "6.bmp");
  EXPECT_STREQ(SliderPicture(true, 5), "11.bmp");
  EXPECT_STREQ(SliderPicture(true, 9), "11.bmp");
  // SpeedOfPosition is its own inverse over 0 to kHighestLevel, e.g. 0 gives 5 and 5 gives 0.
  for (int position = 0; position <= kHighestLevel; ++position) {
    EXPECT_EQ(SpeedOfPosition(SpeedOfPosition(position)), position);
  }
}

TEST(LightingRules, DefaultUserSetsHoldTheFactoryKeys) {
  const device::UserSets& sets = FactoryUserSets();
  // Set 0 starts 0, 8, 12, 8, 0, 0 and set 1 starts with 0x35. Each set from 5 up to kUserSetCount
  // holds a single non-zero byte, 0x02 at byte set + 1. The 46 bytes from 210 to the end of the
  // 256-byte area are zero.
  EXPECT_EQ(std::vector<uint8_t>(sets.begin(), sets.begin() + 6), (std::vector<uint8_t>{0, 8, 12, 8, 0, 0}));
  EXPECT_EQ(sets[21], 0x35);
  for (int set = 5; set < kUserSetCount; ++set) {
    const auto first = sets.begin() + set * kUserSetBytes;
    EXPECT_EQ(std::count(first, first + kUserSetBytes, 0), kUserSetBytes - 1) << set;
    EXPECT_EQ(first[set + 1], 0x02) << set;
  }
  EXPECT_EQ(std::count(sets.begin() + 210, sets.end(), 0), 46);
}

}  // namespace
}  // namespace tavrel::mainwnd
