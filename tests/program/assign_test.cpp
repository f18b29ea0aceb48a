// The key assignment dialog with real key input: click a key, press another,
// OK, Apply, and the keyboard's key table does it; the other pages, Clear,
// Cancel, keyboard removal and the profile switch while the dialog is open.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdio>

#include "mainwnd/key_button_ids.h"
#include "res/resource.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

// Main window controls.
constexpr int kApply = IDC_APPLY, kKeyA = IDC_KEY_A, kKeyB = IDC_KEY_B, kGKey1 = IDC_GKEY_1, kProfile2 = IDC_PROFILE_2,
              kMacroButton = IDC_MACRO;
constexpr int kKeyF12 = IDC_KEY_F12, kKeyRightAlt = IDC_KEY_RIGHT_ALT, kReset = IDC_RESET;
// Dialog controls.
constexpr int kPageKey = IDC_PAGE_KEY, kPageMacro = IDC_PAGE_MACRO, kPageMedia = IDC_PAGE_MEDIA,
              kPageFunction = IDC_PAGE_FUNCTION, kClear = IDC_CLEAR;
constexpr int kKeyField = IDC_KEY_FIELD, kMouseCheck = IDC_MOUSE_CHECK, kMouseList = IDC_MOUSE_LIST,
              kMediaList = IDC_MEDIA_LIST, kFunctionList = IDC_FUNCTION_LIST;
constexpr uint8_t kWriteKeyMap = 8, kReadDefaultKeyMap = 15;

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}
double Seconds(const LARGE_INTEGER& since) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(Now().QuadPart - since.QuadPart) / static_cast<double>(frequency.QuadPart);
}

class AssignTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr);
    factoryMap_ = Image(Reports(driver_.WireLog()), false, kReadDefaultKeyMap, 512);
    driver_.ClearWireLog();
  }

  // Clicks a key button and waits for the dialog.
  HWND OpenFor(int keyButton) { return driver_.ClickForDialog(*copy_, window_, keyButton, kPageKey); }
  void Click(HWND dialog, int id) { ASSERT_TRUE(ProgramDriver::SendCommand(dialog, id)); }
  void Close(HWND dialog, int button) { ASSERT_TRUE(ProgramDriver::CloseDialog(dialog, button, window_)); }
  void ApplyInTheWindow() {
    driver_.ClearWireLog();
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForUpload([&] { return driver_.WireLog(); })) << "Apply wrote to the keyboard";
  }
  std::wstring Tooltip(int button) { return TooltipOf(copy_->process, GetDlgItem(window_, button)); }
  // Real key input: B pressed into the key page; whether its field names it.
  bool PressB(HWND dialog) {
    SetForegroundWindow(dialog);
    ProgramDriver::PressKey('B');
    return Poll([&] {
      wchar_t text[32] = {};
      GetDlgItemTextW(dialog, kKeyField, text, 32);
      return std::wstring(text) == L"B";
    });
  }
  void Screenshot(HWND dialog, const wchar_t* name) {
    ProgramDriver::WaitUntilHandled(dialog);
    EXPECT_TRUE(ProgramDriver::SaveScreenshot(dialog, ProgramDriver::BinFolder() + L"..\\" + name));
  }

  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
  std::vector<uint8_t> factoryMap_;
};

// Where a key with this usage sits in the keyboard's factory key table.
int PositionOfUsage(const std::vector<uint8_t>& map, uint8_t usage) {
  for (size_t p = 0; p + 2 < map.size(); p += 3) {
    if (map[p] == 2 && map[p + 1] == 2 && map[p + 2] == usage) return static_cast<int>(p);
  }
  return -1;
}

// From the click to the dialog on the screen, the first time and later ones
// (figures printed; a message box's, the floor, in the same run).
TEST_F(AssignTest, OpenTimesFromTheClickToVisible) {
  auto visibleAfter = [&](const std::function<void()>& click) -> long {
    const LARGE_INTEGER start = Now();
    click();
    const bool shown = Poll([&] { return driver_.MessageBoxOf(*copy_, 0) != nullptr; }, 15000, 1);
    return shown ? static_cast<long>(Seconds(start) * 1000) : -1;
  };
  for (int round = 0; round < 3; ++round) {
    const long dialog = visibleAfter([&] { PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kKeyA, BN_CLICKED), 0); });
    HWND open = driver_.MessageBoxOf(*copy_, 0);
    ASSERT_NE(open, nullptr);
    Close(open, IDCANCEL);
    // Defaults asks first: a plain message box.
    const long box = visibleAfter([&] { PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kReset, BN_CLICKED), 0); });
    HWND question = driver_.MessageBoxOf(*copy_, 0);
    ASSERT_NE(question, nullptr);
    Close(question, IDNO);
    std::printf("assignment dialog visible %ld ms after the click (round %d); a message box %ld ms\n", dialog,
                round + 1, box);
  }
}

TEST_F(AssignTest, PressingBForAMakesTheKeyboardTypeB) {
  HWND dialog = OpenFor(kKeyA);
  ASSERT_NE(dialog, nullptr) << "a click on a key opens the dialog";
  ASSERT_TRUE(PressB(dialog)) << "the key field names the key pressed";
  Screenshot(dialog, L"screenshot-assign-key.png");
  Close(dialog, IDOK);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window_, kApply))) << "the window has a change to apply";

  ApplyInTheWindow();
  const std::vector<uint8_t> table = Image(Reports(driver_.WireLog()), true, kWriteKeyMap, 3 * 512);
  const int a = PositionOfUsage(factoryMap_, 0x04), b = PositionOfUsage(factoryMap_, 0x05);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  const int active = 0;
  EXPECT_TRUE(std::equal(factoryMap_.begin() + b, factoryMap_.begin() + b + 3, table.begin() + active * 512 + a))
      << "A's position now sends B";
  EXPECT_EQ(Tooltip(kKeyA), L"A" + LanguageText("KEY_PROMPT_SET") + LanguageText("KEY_PROMPT_SINGLE") + L"B)");
}

TEST_F(AssignTest, EveryPageStoresItsChoice) {
  struct Case {
    const char* name;
    int button;
    bool bankB;
    std::function<void(HWND)> choose;
    const char* promptKey;  // the tooltip holds this text after Apply; null: the heading alone
    const wchar_t* screenshot;
  };
  const Case cases[] = {
      {"G1 in bank B to a multimedia function", kGKey1, true,
       [&](HWND d) {
         Click(d, kPageMedia);
         SendMessageW(GetDlgItem(d, kMediaList), CB_SETCURSEL, 3, 0);
       },
       "KEY_PROMPT_MEDIA", L"screenshot-assign-media.png"},
      {"a key to the right mouse button", kKeyB, false,
       [&](HWND d) {
         Click(d, kMouseCheck);
         SendMessageW(GetDlgItem(d, kMouseList), CB_SETCURSEL, 1, 0);
       },
       "KEY_PROMPT_SINGLE", L"screenshot-assign-mouse.png"},
      {"a key to a keyboard function", kKeyA, false,
       [&](HWND d) {
         Click(d, kPageFunction);
         SendMessageW(GetDlgItem(d, kFunctionList), CB_SETCURSEL, 2, 0);
       },
       "KEY_PROMPT_FUNCTION", L"screenshot-assign-function.png"},
      {"Clear returns the key to its own function", kKeyA, false, [&](HWND d) { Click(d, kClear); }, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bankB) driver_.Keyboard("bank");
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
    HWND dialog = OpenFor(c.button);
    ASSERT_NE(dialog, nullptr);
    c.choose(dialog);
    if (c.screenshot) Screenshot(dialog, c.screenshot);
    Close(dialog, IDOK);
    ApplyInTheWindow();
    std::wstring tip;
    if (c.promptKey) {
      // The key's summary follows the upload.
      EXPECT_TRUE(Poll([&] {
        tip = Tooltip(c.button);
        return tip.find(LanguageText(c.promptKey)) != std::wstring::npos;
      })) << Utf8(tip);
    } else {
      tip = Tooltip(c.button);
      EXPECT_EQ(tip.find(LanguageText("KEY_PROMPT_SET")), std::wstring::npos) << Utf8(tip);
    }
    if (c.bankB) driver_.Keyboard("bank");
  }
}

// The key field is taller than the mouse list that takes its place: below the
// list the page shows its own plain background, no frame of the field.
TEST_F(AssignTest, TheMouseListLeavesNoFrameOfTheKeyField) {
  HWND dialog = OpenFor(kKeyB);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, kMouseCheck);
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  RECT field{}, list{};
  GetWindowRect(GetDlgItem(dialog, kKeyField), &field);
  GetWindowRect(GetDlgItem(dialog, kMouseList), &list);
  ASSERT_GT(field.bottom, list.bottom + 8) << "the field reaches below the list";
  const RECT below{field.left, list.bottom + 2, field.right, field.bottom};
  const std::vector<uint32_t> pixels = ProgramDriver::ScreenPixels(below);
  ASSERT_FALSE(pixels.empty());
  const auto other = std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return p != pixels[0]; });
  EXPECT_EQ(other, 0) << "pixels that differ from the page's background below the list";
  Close(dialog, IDCANCEL);
}

TEST_F(AssignTest, TheMacroButtonOpensTheMacroPageAloneInTheMiddle) {
  HWND dialog = OpenFor(kMacroButton);
  ASSERT_NE(dialog, nullptr);
  for (int page : {kPageKey, kPageMedia, kPageFunction, kClear})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, page)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kPageMacro)));
  RECT area{};
  GetWindowRect(dialog, &area);
  EXPECT_NEAR((area.left + area.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1) << "centred";
  Screenshot(dialog, L"screenshot-assign-macro-edit.png");
  Close(dialog, IDCANCEL);
}

TEST_F(AssignTest, CancelChangesNothing) {
  HWND dialog = OpenFor(kKeyA);
  ASSERT_NE(dialog, nullptr);
  Click(dialog, kPageMacro);
  Screenshot(dialog, L"screenshot-assign-macro.png");
  Click(dialog, kPageFunction);
  SendMessageW(GetDlgItem(dialog, kFunctionList), CB_SETCURSEL, 4, 0);
  Close(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window_, kApply)));
  EXPECT_EQ(Tooltip(kKeyA), L"A");
}

// A page on which nothing was chosen stores nothing: the key keeps what it had,
// even when another page captured a key meanwhile.
TEST_F(AssignTest, OkOnAPageWithNothingChosenChangesNothing) {
  for (int page : {kPageMedia, kPageFunction}) {
    SCOPED_TRACE(page);
    HWND dialog = OpenFor(kKeyA);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(PressB(dialog));
    Click(dialog, page);
    Close(dialog, IDOK);
    EXPECT_EQ(Tooltip(kKeyA), L"A") << "A keeps its own function";
  }
}

// The dialog's window is kept between showings: nothing of one showing (a
// pressed key, a list choice, the macro editor's disabled pages) shows in the next.
TEST_F(AssignTest, EachShowingStartsFromTheClickedKeysEntry) {
  HWND dialog = OpenFor(kKeyA);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PressB(dialog));
  Click(dialog, kPageMedia);
  SendMessageW(GetDlgItem(dialog, kMediaList), CB_SETCURSEL, 3, 0);
  Close(dialog, IDCANCEL);
  dialog = OpenFor(kMacroButton);
  ASSERT_NE(dialog, nullptr);
  Close(dialog, IDCANCEL);

  dialog = OpenFor(kKeyA);
  ASSERT_NE(dialog, nullptr);
  for (int page : {kPageKey, kPageMedia, kPageFunction, kClear}) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, page)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, kKeyField))) << "the key page shows";
  wchar_t text[32] = {};
  GetDlgItemTextW(dialog, kKeyField, text, 32);
  EXPECT_STREQ(text, L"") << "no key pressed in this showing";
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kMediaList), CB_GETCURSEL, 0, 0), CB_ERR) << "no function chosen";
  Click(dialog, kPageMedia);
  Close(dialog, IDOK);
  EXPECT_EQ(Tooltip(kKeyA), L"A") << "A keeps its own function";
  ApplyInTheWindow();
  const std::vector<uint8_t> table = Image(Reports(driver_.WireLog()), true, kWriteKeyMap, 3 * 512);
  const int a = PositionOfUsage(factoryMap_, 0x04);
  ASSERT_GE(a, 0);
  EXPECT_TRUE(std::equal(factoryMap_.begin() + a, factoryMap_.begin() + a + 3, table.begin() + a))
      << "the keyboard's A still sends A";
}

// Beside a key at the screen's right edge the dialog is pulled inside the work
// area, so all of it, Cancel included, can be reached.
TEST_F(AssignTest, TheDialogStaysInsideTheWorkArea) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  for (int key : {kKeyF12, kKeyRightAlt}) {
    HWND dialog = OpenFor(key);
    ASSERT_NE(dialog, nullptr);
    RECT shown{};
    GetWindowRect(dialog, &shown);
    EXPECT_TRUE(shown.left >= work.left && shown.top >= work.top && shown.right <= work.right &&
                shown.bottom <= work.bottom)
        << key << ": " << shown.left << "," << shown.top << " - " << shown.right << "," << shown.bottom;
    Close(dialog, IDCANCEL);
  }
}

TEST_F(AssignTest, TheDialogClosesWhenTheKeyboardLeavesAndBlocksTheProfileSwitch) {
  HWND dialog = OpenFor(kKeyA);
  ASSERT_NE(dialog, nullptr);
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kProfile2, BN_CLICKED), 0);
  HWND refusal = nullptr;
  ASSERT_TRUE(Poll([&] {
    refusal = driver_.MessageBoxOf(*copy_, 0);
    return refusal && refusal != dialog;
  }));
  EXPECT_EQ(MessageText(refusal), LanguageText("PROFILE_SEELCT_PROMPT2"));
  PostMessageW(refusal, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(refusal, false));

  driver_.Keyboard("unplug");  // returns once the keyboard has left
  const DWORD removed = GetTickCount();
  EXPECT_TRUE(ProgramDriver::WaitVisible(dialog, false, 15000)) << "removal closes the dialog as Cancel";
  std::printf("the dialog closed %lu ms after the keyboard left\n", GetTickCount() - removed);
  EXPECT_TRUE(copy_->Running());
  EXPECT_EQ(Tooltip(kKeyA), L"A");
}

}  // namespace
}  // namespace tavrel::test
