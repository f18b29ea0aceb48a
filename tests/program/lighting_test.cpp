// The lighting panel end to end: every change reaches the simulated keyboard's
// lighting memory at once and nothing else, key clicks edit the user set while
// the panel is shown, the panel follows changes made on the keyboard and the
// profile buttons, the reset writes the factory lighting, a refused change is
// shown and undone on screen, and the panel's shown state survives restarts.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <sstream>

#include "mainwnd/key_button_ids.h"
#include "mainwnd/win/lighting_panel_ids.h"
#include "res/resource.h"
#include "shell/private_messages.h"
#include "shell/win/settings_store.h"
#include "shell/win/win32_handles.h"
#include "testkit/win/keyboard_tool.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

// Controls of the panel and the main window.
constexpr int kLamp = IDC_LAMP, kLampLabel = IDC_LAMP_LABEL, kDirectionLeft = IDC_DIRECTION_LEFT,
              kClearSet = IDC_CLEAR_SET;
// Control ids of the pen and eraser, which the pen test clicks before it clicks keys to set or
// clear their bits in the chosen user set.
constexpr int kPen = IDC_PEN, kEraser = IDC_ERASER;
constexpr int kKeyF1 = IDC_KEY_F1, kKeyA = IDC_KEY_A, kKeyF5 = IDC_KEY_F5, kKeyUp = IDC_KEY_UP,
              kKeyNum6 = IDC_KEY_NUM_6, kKeyEsc = IDC_KEY_ESC;
// Command numbers as they appear in the wire log's sent reports: the lighting write that each
// panel change must produce, and the settings read that must follow a refused change.
constexpr uint8_t kWriteLighting = 6, kWriteUserSets = 17, kReadSettings = 3;

// The first 35 bytes the reset must write at the start of profile 0's 42-byte lighting record; the
// reset test pads this to 42 with the 0x11 filler it wrote beforehand, so the record's last seven
// bytes must keep that filler.
constexpr uint8_t kFactoryRecord[35] = {0x01, 0x05, 0x03, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x08, 0xFF, 0xFF, 0xFF,
                                        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00,
                                        0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00};

// Combo-box position of an effect in the simulated keyboard's mode list (1 to 28, then 254).
int EffectIndex(int effect) { return effect == 254 ? 28 : effect - 1; }

// Each test starts its own copy of the program with the window open on the simulated keyboard.
// Helpers drive the panel through WM_COMMAND and control messages and read the keyboard's memory
// back through the driver.
class LightingTest : public testing::Test {
 protected:
  void SetUp() override { StartProgram(); }
  // The panel is left hidden: the other program tests click keys to assign them.
  void TearDown() override {
    // Skipped when no window opened or the copy has already ended, since the lamp can only be
    // clicked in a live window.
    if (window_ && copy_->Running()) ShowPanel(false);
  }

  // Sets copy_ as well as window_; Restart waits on the old copy_ before this replaces both.
  void StartProgram() {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr) << "the keyboard's arrival opens the window";
  }
  void Restart() {
    // The kill message is sent with a 3-second limit, and SMTO_ABORTIFHUNG keeps a hung window
    // from stalling the test. The wait then gives the copy up to 15 seconds to end, so two copies
    // never run at once.
    SendMessageTimeoutW(window_, kMsgKill, kTagKill, 0, SMTO_ABORTIFHUNG, 3000, nullptr);
    ASSERT_GE(copy_->Wait(15000), 0);
    StartProgram();
  }

  HWND Item(int id) const { return GetDlgItem(window_, id); }
  // Sent, not posted, so the window has handled the command when this returns.
  void Command(int id, WORD notifyCode) { ASSERT_TRUE(ProgramDriver::SendCommand(window_, id, notifyCode)); }
  // A click on a button or picture, as the control reports it.
  void Click(int id) { Command(id, BN_CLICKED); }
  // A click whose command opens a modal window, which the caller answers.
  void PostClick(int id) {
    // Posted rather than sent: a sent command would not return until the modal window it opens is
    // closed, and the caller has to find and answer that window first.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(id)));
  }
  void Choose(int listId, int index) {
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the next line reports the change to the window the
    // way a user's choice would.
    SendMessageW(Item(listId), CB_SETCURSEL, index, 0);
    Command(listId, CBN_SELCHANGE);
  }
  // Effect 4 maps to item 3; effect 254 maps to item 28, right after effect 28 at item 27.
  void ChooseEffect(int effect) { Choose(IDC_MODE_COMBO, EffectIndex(effect)); }
  // Presses and releases the slider over its position (0..5).
  void Slide(int sliderId, int position) {
    HWND slider = Item(sliderId);
    RECT client{};
    GetClientRect(slider, &client);
    // The six positions are spread over the client width: on a slider 101 pixels wide, position 2
    // lands at 2 * 100 / 5 = 40. The y value is the vertical middle.
    const LPARAM at = MAKELPARAM(position * (client.right - 1) / 5, client.bottom / 2);
    // Sent, so the slider's reports are queued before the wait below begins.
    SendMessageW(slider, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(slider, WM_LBUTTONUP, 0, at);
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  }
  int SliderPosition(int sliderId) { return static_cast<int>(SendMessageW(Item(sliderId), TBM_GETPOS, 0, 0)); }
  int ChosenEffectIndex() { return static_cast<int>(SendMessageW(Item(IDC_MODE_COMBO), CB_GETCURSEL, 0, 0)); }
  // The effect list counts as the panel: it is visible exactly when the panel is shown.
  bool PanelShown() { return IsWindowVisible(Item(IDC_MODE_COMBO)) != FALSE; }
  void ShowPanel(bool shown) {
    // The lamp is clicked only when the state differs, so asking for the current state does
    // nothing. The assertion catches a click that did not toggle the panel.
    if (PanelShown() != shown) Click(kLamp);
    ASSERT_EQ(PanelShown(), shown);
  }

  // The keyboard's own memory; zeros when it cannot be read.
  std::vector<uint8_t> Memory(const std::string& area, int offset, size_t length) {
    std::vector<uint8_t> bytes = driver_.KeyboardBytes(area, offset, length);
    EXPECT_EQ(bytes.size(), length) << area << " " << offset;
    // A short read fails the expectation, but the result is still padded with zeros to the full
    // length, so callers can index and compare it without going out of range.
    bytes.resize(length);
    return bytes;
  }
  std::vector<uint8_t> Lighting() { return Memory("lighting", 0, 126); }
  // Each profile's user sets take 256 bytes, so profile 1 starts at byte 256.
  std::vector<uint8_t> UserSets(int profile) { return Memory("usersets", profile * 256, 256); }
  // Keeps only the reports the program sent since the last ClearWireLog; replies from the keyboard
  // are left out.
  std::vector<Report> SentSinceClear() {
    std::vector<Report> sent;
    for (const Report& r : Reports(driver_.WireLog())) {
      if (r.sent) sent.push_back(r);
    }
    return sent;
  }

  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(LightingTest, PanelChangesWriteExactlyTheirBytesAtOnceWithoutMarkingTheWindowModified) {
  ShowPanel(true);
  std::vector<uint8_t> expected = Lighting();
  const std::vector<uint8_t> userSets = UserSets(0);
  driver_.ClearWireLog();

  ChooseEffect(4);
  Slide(IDC_BRIGHTNESS_SLIDER, 2);
  Slide(IDC_SPEED_SLIDER, 1);  // speed 4: the slider runs from fast to slow
  Click(kDirectionLeft);
  // Bytes 0, 1, 2 and 4 of profile 0's record take the effect, brightness, speed and left
  // direction. Every other byte of the 126 must keep the value read before the changes.
  expected[0] = 4;
  expected[1] = 2;
  expected[2] = 4;
  expected[4] = 0xFF;
  EXPECT_TRUE(Poll([&] { return Lighting() == expected; }))
      << "profile 0's effect, brightness, speed and direction, nothing else";
  EXPECT_EQ(UserSets(0), userSets);
  for (const Report& r : SentSinceClear()) {
    // Besides the lighting write, only commands 1 and 2 may appear; any other sent command fails
    // the test.
    EXPECT_TRUE(r.command == 1 || r.command == 2 || r.command == kWriteLighting) << int(r.command);
  }
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_APPLY))) << "the keyboard already holds the change";

  // The slider's reports are handled in order: once the write of position 3
  // arrived, those of the press and release at 2 were handled too.
  driver_.ClearWireLog();
  Slide(IDC_BRIGHTNESS_SLIDER, 2);
  Slide(IDC_BRIGHTNESS_SLIDER, 3);
  ASSERT_TRUE(Poll([&] { return Lighting()[1] == 3; }));
  // Gathers the data of each lighting write since the clear. The first slide, to the position
  // already held, must add none.
  std::vector<std::vector<uint8_t>> written;
  for (const Report& r : SentSinceClear()) {
    if (r.command == kWriteLighting) written.push_back(r.data);
  }
  EXPECT_EQ(written, (std::vector<std::vector<uint8_t>>{{3}})) << "a slider released where it was writes nothing";
  ASSERT_TRUE(ProgramDriver::SaveScreenshot(window_, ProgramDriver::BinFolder() + L"..\\screenshot-lighting.png"));
}

TEST_F(LightingTest, PenAndEraserClicksSetTheUserSetsBitsOfTheirKeys) {
  ShowPanel(true);
  // Effect 254 is the user effect whose sets the pen edits. Set 6 is chosen and cleared first, so
  // only this test's clicks set bits in it.
  ChooseEffect(254);
  Choose(IDC_USER_MODE_COMBO, 6);
  Click(kClearSet);
  Click(kPen);
  for (int key : {kKeyA, kKeyF5, kKeyUp}) Click(key);
  Click(kEraser);
  Click(kKeyNum6);  // shares the Up arrow's LED
  EXPECT_EQ(driver_.MessageBoxOf(*copy_, 300), nullptr) << "no assignment dialog opens while the panel is shown";

  const std::vector<uint8_t> sets = UserSets(0);
  std::vector<uint8_t> set6(sets.begin() + 6 * 21, sets.begin() + 7 * 21);
  // Each set is 21 bytes with one bit per LED: A is LED 11, which is byte 1 bit 3, and F5 is LED
  // 40, which is byte 5 bit 0. Up has no bit because the eraser on Num 6 cleared the LED they
  // share.
  std::vector<uint8_t> expected(21, 0);
  expected[11 / 8] |= 1 << (11 % 8);  // A
  expected[40 / 8] |= 1 << (40 % 8);  // F5
  EXPECT_EQ(set6, expected);
  const std::vector<uint8_t> lighting = Lighting();
  EXPECT_EQ(lighting[0], 254);
  EXPECT_EQ(lighting[3], 6) << "the selected user set";
  EXPECT_EQ(lighting[16], 1) << "the eraser";
  ASSERT_TRUE(
      ProgramDriver::SaveScreenshot(window_, ProgramDriver::BinFolder() + L"..\\screenshot-lighting-user-set.png"));

  ShowPanel(false);
  PostClick(kKeyEsc);
  HWND dialog = driver_.MessageBoxOf(*copy_);
  EXPECT_NE(dialog, nullptr) << "with the panel hidden a key opens its assignment dialog";
  // The dialog is cancelled only if it was found.
  if (dialog) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(LightingTest, FlippedWindowShowsDButtonsWhoseClicksThePanelIgnores) {
  EXPECT_FALSE(IsWindowVisible(Item(IDC_D1)));
  Click(IDC_FLIP_1);
  EXPECT_TRUE(IsWindowVisible(Item(IDC_D1)) && IsWindowEnabled(Item(IDC_D6)));
  EXPECT_FALSE(IsWindowEnabled(Item(kKeyF1)));
  ASSERT_TRUE(ProgramDriver::SaveScreenshot(window_, ProgramDriver::BinFolder() + L"..\\screenshot-flipped.png"));

  ShowPanel(true);
  ChooseEffect(254);
  driver_.ClearWireLog();
  // With the user effect chosen, a key click would write a set; a D button must send nothing at
  // all.
  Click(IDC_D1);
  EXPECT_TRUE(SentSinceClear().empty()) << "a D button lights no key";
  EXPECT_EQ(driver_.MessageBoxOf(*copy_, 300), nullptr);
  Click(IDC_FLIP_1);  // the flip state is kept for later starts
  EXPECT_FALSE(IsWindowVisible(Item(IDC_D1)));
}

TEST_F(LightingTest, PanelShowsAChangeMadeOnTheKeyboardAfterItsEvent) {
  ShowPanel(true);
  // Writes effect 5 and brightness 2 straight into profile 0's lighting bytes. The event then
  // makes the program reread them, and the panel must hide the speed slider for this effect.
  driver_.Keyboard("write lighting 0 05 02");
  driver_.Keyboard("event 1025");
  EXPECT_TRUE(Poll([&] {
    return ChosenEffectIndex() == EffectIndex(5) && SliderPosition(IDC_BRIGHTNESS_SLIDER) == 2 &&
           !IsWindowVisible(Item(IDC_SPEED_SLIDER));
  })) << "effect 5 at brightness 2, which has no speed";

  // Only byte 0 changes, to effect 12; brightness keeps the value just written.
  driver_.Keyboard("write lighting 0 0C");
  driver_.Keyboard("event 1025");
  EXPECT_TRUE(Poll([&] {
    return ChosenEffectIndex() == EffectIndex(12) && IsWindowVisible(Item(IDC_SPEED_SLIDER)) &&
           !IsWindowVisible(Item(kDirectionLeft));
  })) << "effect 12, which has speed and no direction";
}

TEST_F(LightingTest, ProfileButtonsShowEachProfilesLightingAndReportRate) {
  // Profile 1's record starts at byte 42, so this sets its effect to 12 and its brightness to 1.
  // Byte 57 is 15 bytes into that record.
  driver_.Keyboard("write lighting 42 0C 01");
  driver_.Keyboard("write lighting 57 02");  // profile 1's report rate
  EXPECT_TRUE(LooksSelected(Item(IDC_REPORT_1)));

  Click(IDC_PROFILE_2);
  // The profile buttons count from 1 and the keyboard's status counts from 0, so Profile 2 means
  // active profile 1.
  ASSERT_TRUE(Poll([&] { return driver_.Keyboard("status").find("active profile 1") != std::string::npos; }));
  EXPECT_EQ(ChosenEffectIndex(), EffectIndex(12));
  EXPECT_EQ(SliderPosition(IDC_BRIGHTNESS_SLIDER), 1);
  // Report rate value 2 selects the third report button.
  EXPECT_TRUE(LooksSelected(Item(IDC_REPORT_3)));
  EXPECT_FALSE(LooksSelected(Item(IDC_REPORT_1)));

  Click(IDC_PROFILE_1);
  ASSERT_TRUE(Poll([&] { return driver_.Keyboard("status").find("active profile 0") != std::string::npos; }));
  EXPECT_EQ(ChosenEffectIndex(), EffectIndex(1));
  EXPECT_EQ(SliderPosition(IDC_BRIGHTNESS_SLIDER), 5);
  EXPECT_TRUE(LooksSelected(Item(IDC_REPORT_1)));
  EXPECT_FALSE(LooksSelected(Item(IDC_REPORT_3)));
}

TEST_F(LightingTest, ResetWritesTheFactoryLightingOfTheShownProfile) {
  // Fills profile 0's 42 lighting bytes with 0x11 and the first 42 user-set bytes with 0x33, so
  // that every byte the reset writes shows up as changed.
  std::string mess = "write lighting 0";
  for (int i = 0; i < 42; ++i) mess += " 11";
  driver_.Keyboard(mess);
  std::string messSets = "write usersets 0";
  for (int i = 0; i < 42; ++i) messSets += " 33";
  driver_.Keyboard(messSets);
  driver_.Keyboard("event 1025");
  ShowPanel(true);

  PostClick(IDC_RESET);
  HWND question = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(question, nullptr);
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  std::vector<uint8_t> expected(std::begin(kFactoryRecord), std::end(kFactoryRecord));
  // Bytes 35 to 41 are not part of the factory record and must keep the 0x11 filler.
  expected.resize(42, 0x11);
  EXPECT_TRUE(Poll([&] {
    const std::vector<uint8_t> lighting = Lighting();
    return std::vector<uint8_t>(lighting.begin(), lighting.begin() + 42) == expected;
  })) << "the factory record, the rest of the record as it was";
  const std::vector<uint8_t> sets = UserSets(0);
  EXPECT_EQ(std::vector<uint8_t>(sets.begin(), sets.begin() + 6), (std::vector<uint8_t>{0, 8, 12, 8, 0, 0}));
  EXPECT_EQ(sets[21], 0x35) << "the factory user sets";
  EXPECT_TRUE(Poll([&] {
    return ChosenEffectIndex() == EffectIndex(1) && SliderPosition(IDC_BRIGHTNESS_SLIDER) == 5 &&
           SliderPosition(IDC_SPEED_SLIDER) == 2;
  })) << "the panel shows effect 1, brightness 5 and speed 3";
}

TEST_F(LightingTest, RefusedChangeIsShownAndThePanelShowsTheKeyboardAgain) {
  ShowPanel(true);
  // The panel has to start at brightness 5, so the test can tell the undone change from the
  // refused one.
  ASSERT_EQ(SliderPosition(IDC_BRIGHTNESS_SLIDER), 5);
  driver_.Keyboard("fault status FF 9");  // Begin, the write and End, three tries each
  driver_.ClearWireLog();
  Slide(IDC_BRIGHTNESS_SLIDER, 1);

  HWND box = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(box, nullptr);
  std::wstring text = LanguageText("LIGHT_WRITE_FAILED");
  // The %d in the language text is replaced by the error code the program shows for this refused
  // write.
  text.replace(text.find(L"%d"), 2, L"-102");
  EXPECT_EQ(MessageText(box), text);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(Poll([&] { return SliderPosition(IDC_BRIGHTNESS_SLIDER) == 5; })) << "the keyboard kept brightness 5";
  const std::vector<uint8_t> commands = SentCommands(SentSinceClear());
  // After the refusal, the program must read the settings from the keyboard again; the panel shows
  // what it reads back.
  EXPECT_NE(std::find(commands.begin(), commands.end(), kReadSettings), commands.end()) << "read again";
  EXPECT_EQ(Lighting()[1], 5);
  EXPECT_FALSE(IsWindowEnabled(Item(IDC_APPLY)));
}

TEST_F(LightingTest, ShownOrHiddenPanelSurvivesARestart) {
  ShowPanel(true);
  Restart();
  // The shown state is stored when it changes, so the new copy opens with the panel as the old one
  // left it.
  EXPECT_TRUE(PanelShown());
  ShowPanel(false);
  Restart();
  EXPECT_FALSE(PanelShown());
}

// Reads a text from the LIGHT section of a language file in the program's folder; the result is
// empty when the key is missing.
std::wstring LightText(const wchar_t* file, const wchar_t* key) {
  wchar_t text[260] = L"";
  GetPrivateProfileStringW(L"LIGHT", key, L"", text, 260, (ProgramDriver::BinFolder() + file).c_str());
  return text;
}

TEST_F(LightingTest, PanelTextsFollowTheLanguage) {
  wchar_t shown[260] = L"";
  GetWindowTextW(Item(kLampLabel), shown, 260);
  EXPECT_EQ(std::wstring(shown), LightText(L"Lang0409.ini", L"Deng"));
  RegistryKey key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.Receive(),
                  nullptr);
  DWORD stored = 0, size = sizeof stored;
  // Records whether a language choice was already stored, and what it was, so the end of the test
  // can put it back.
  const bool hadStored = RegQueryValueExW(key.Get(), L"dwLanguageId", nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(&stored), &size) == ERROR_SUCCESS;
  // 1046 is the Windows language id for Portuguese (Brazil), 0x0416, which matches Lang0416.ini.
  const DWORD portuguese = 1046;
  RegSetValueExW(key.Get(), L"dwLanguageId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&portuguese),
                 sizeof portuguese);
  // The new copy reads the stored language only when it starts.
  Restart();
  ShowPanel(true);
  ChooseEffect(254);
  EXPECT_TRUE(IsWindowVisible(Item(kClearSet))) << "the user effect's controls";
  GetWindowTextW(Item(kLampLabel), shown, 260);
  EXPECT_EQ(std::wstring(shown), LightText(L"Lang0416.ini", L"Deng"));
  GetWindowTextW(Item(IDC_REPORT_LABEL), shown, 260);
  EXPECT_EQ(std::wstring(shown), LightText(L"Lang0416.ini", L"Usb"));
  EXPECT_NE(std::wstring(shown), LightText(L"Lang0409.ini", L"Usb"));
  EXPECT_TRUE(ProgramDriver::SaveScreenshot(window_, ProgramDriver::BinFolder() + L"..\\screenshot-lighting-pt.png"));
  // Puts back the earlier choice, or removes the value if there was none, so later starts get
  // their language as before.
  if (hadStored) {
    RegSetValueExW(key.Get(), L"dwLanguageId", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&stored), sizeof stored);
  } else {
    RegDeleteValueW(key.Get(), L"dwLanguageId");
  }
}

}  // namespace
}  // namespace tavrel::test
