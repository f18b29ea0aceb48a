// The macro page end to end with real key and mouse input: a macro recorded
// by typing, a wait edited in its cell, the macro given to G1 and applied
// until the simulated keyboard's macro area holds it; the Windows key
// recorded; the 100-macro limit; a deleted macro's key; a table too large for
// the keyboard's memory.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "macro/macro_area.h"
#include "model/text_format.h"
#include "res/resource.h"
#include "shell/win/win32_text.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"
#include "testkit/win/remote_list.h"

namespace tavrel::test {
namespace {

// Main window controls.
constexpr int kApply = IDC_APPLY, kGKey1 = IDC_GKEY_1, kMacroButton = IDC_MACRO;
// The list's texts for a press and a release; the release text carries two leading spaces, so
// every column comparison below must match them exactly.
const std::wstring kPress = L"\u2193", kRelease = L"  \u2191";

// A wait as the list shows it, grouped the language's way.
std::wstring Wait(long long ms) { return ToWide(GroupedNumber(ms, ToU16(LanguageText("NUMBER_GROUP_SEPARATOR")))); }

// What the screen shows in a cell: the pixels that stand out from its
// background (its most common colour), how many rows they span and where
// their middle lies across.
struct Ink {
  // pixels counts every pixel that stands out; rows counts the distinct rows holding at least one
  // of them.
  int pixels = 0, rows = 0;
  // The mean column of the standing-out pixels, measured from the cell's left edge; 0 when none
  // stand out.
  double middle = 0;
};
// Groups the cell's pixels by exact colour value and takes the most frequent one as the
// background, so the result does not depend on the theme's colours.
Ink InkIn(const RECT& cell) {
  // The pixels come row by row, so index i lies at row i / width and column i % width.
  const std::vector<uint32_t> pixels = ProgramDriver::ScreenPixels(cell);
  const int width = cell.right - cell.left;
  std::map<uint32_t, int> counts;
  for (uint32_t p : pixels) ++counts[p];
  const uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  // Brightness as the plain sum of the three low colour bytes, ranging from 0 to 765.
  auto level = [](uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  Ink ink;
  // One flag per row of the cell.
  std::vector<bool> inked(pixels.size() / width);
  double across = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    // A pixel counts as ink only when its summed brightness differs from the background's by 150
    // or more, so anti-aliased edges close to the background drop out.
    if (std::abs(static_cast<int>(level(pixels[i])) - static_cast<int>(level(background))) < 150) continue;
    ++ink.pixels;
    // With width 20, index 45 adds column 5 and flags row 2.
    across += static_cast<double>(i % width);
    inked[i / width] = true;
  }
  ink.rows = static_cast<int>(std::count(inked.begin(), inked.end(), true));
  // Guards the division when the cell is blank.
  ink.middle = ink.pixels ? across / ink.pixels : 0;
  return ink;
}

class MacroTest : public testing::Test {
 protected:
  // A fatal assertion here skips the test body, so every test can rely on window_ being set.
  void SetUp() override {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr);
  }

  // Clicks a main-window button and waits for the assignment dialog.
  HWND OpenFor(int button) { return driver_.ClickForDialog(*copy_, window_, button, IDC_PAGE_KEY); }
  // The macro-edit button's dialog with one new macro selected and its actions.
  HWND OpenWithNewMacro() {
    HWND dialog = OpenFor(kMacroButton);
    // Returns null when the button does not open the dialog or the add command fails, so callers
    // can stop at their ASSERT_NE.
    if (!dialog || !ProgramDriver::SendCommand(dialog, IDC_MACRO_ADD)) return nullptr;
    // Built from the program's process handle and the actions list window, so the test reads rows
    // of a list the program owns; it stays null until this method runs.
    actions_ = std::make_unique<RemoteList>(copy_->process.hProcess, GetDlgItem(dialog, IDC_MACRO_ACTIONS));
    return dialog;
  }
  // Records the keys pressed by `type` with the record-delay option off.
  void Record(HWND dialog, const std::function<void()>& type) {
    // A checked box is toggled off, which gives the fixed waits the tests expect instead of the
    // real time between keys.
    if (IsDlgButtonChecked(dialog, IDC_MACRO_RECORD_DELAY)) {
      ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD_DELAY));
    }
    ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));
    // The dialog is brought forward and its queue drained before typing, so the first key is not
    // pressed before recording has begun.
    SetForegroundWindow(dialog);
    ProgramDriver::WaitUntilHandled(dialog);
    type();
  }
  void Close(HWND dialog, int button) { ASSERT_TRUE(ProgramDriver::CloseDialog(dialog, button, window_)); }
  std::wstring Tooltip(int button) { return TooltipOf(copy_->process, GetDlgItem(window_, button)); }
  // The keyboard's macro area as its own header gives its length.
  std::vector<uint8_t> KeyboardMacroArea() {
    // The header is read first because only it tells how long the whole area is.
    std::vector<uint8_t> area = ReadMacros(0, kMacroAreaHeaderBytes);
    const size_t length = MacroAreaLengthFromHeader(area.data(), area.size());
    // A second read fetches the full length only when the header announces more than was read.
    return length > area.size() ? ReadMacros(0, length) : area;
  }

  // true starts the simulated keyboard plugged in.
  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
  // Null until OpenWithNewMacro has run.
  std::unique_ptr<RemoteList> actions_;

 private:
  std::vector<uint8_t> ReadMacros(size_t offset, size_t length) {
    return driver_.KeyboardBytes("macros", offset, length);
  }
};

TEST_F(MacroTest, ARecordedAndEditedMacroReachesTheKeyboardThroughG1) {
  HWND dialog = OpenWithNewMacro();
  ASSERT_NE(dialog, nullptr);
  Record(dialog, [] {
    ProgramDriver::PressKey('A');
    ProgramDriver::PressKey('B');
  });
  // Recording shows rows asynchronously, so the count is polled rather than read once.
  ASSERT_TRUE(Poll([&] { return actions_->Rows() == 4; })) << "a press and a release of each key";
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));  // stops
  EXPECT_EQ(actions_->Column(0), (std::vector<std::wstring>{L"A", L"A", L"B", L"B"}));
  EXPECT_EQ(actions_->Column(1), (std::vector<std::wstring>{kPress, kRelease, kPress, kRelease}));
  // With record-delay off, each action but the last gets a wait of 50 and the last gets 0.
  EXPECT_EQ(actions_->Column(2), (std::vector<std::wstring>{L"50", L"50", L"50", L"0"}));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  ProgramDriver::SaveScreenshot(dialog, ProgramDriver::BinFolder() + L"..\\screenshot-macro-page.png");
  // A press and a release tell apart at a glance: each direction is a mark of
  // some size in a contrasting colour, the release's further right.
  const Ink press = InkIn(actions_->CellOnScreen(0, 1)), release = InkIn(actions_->CellOnScreen(1, 1));
  // Both marks must be large enough to be seen: at least 25 pixels spread over at least 7 rows.
  for (const Ink& mark : {press, release}) {
    EXPECT_GE(mark.pixels, 25) << "pixels of the mark";
    EXPECT_GE(mark.rows, 7) << "rows the mark spans";
  }
  EXPECT_GT(release.middle, press.middle + 5) << "the release's mark stands further right";

  // The wait after A's release, typed into its cell.
  const RECT cell = actions_->CellOnScreen(1, 2);
  // The centre of the wait cell in row 1, column 2.
  const POINT at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  // The pointer moves first, so both clicks land at the same spot.
  ProgramDriver::Mouse(at);
  // Two down-up pairs in a row make the double-click.
  for (int click = 0; click < 2; ++click) {
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTDOWN);
    ProgramDriver::Mouse(at, MOUSEEVENTF_LEFTUP);
  }
  ASSERT_TRUE(Poll([&] {
    return IsWindowVisible(GetDlgItem(GetDlgItem(dialog, IDC_MACRO_ACTIONS), IDC_MACRO_CELL_EDIT)) != FALSE;
  })) << "a double-click opens the wait for typing";
  // Typed as 12345, the wait is expected to read as 12340 in the list.
  for (char digit : std::string("12345")) ProgramDriver::PressKey(static_cast<WORD>(digit));
  ProgramDriver::PressKey(VK_RETURN);
  // Wait formats with the language's group separator, so the comparison does not hard-code one.
  EXPECT_TRUE(Poll([&] { return actions_->Text(1, 2) == Wait(12340); })) << "rounded down to tens of milliseconds";

  // F2 in the list edits the wait of every selected row at once.
  actions_->Select(0);
  // true adds row 2 to the selection instead of replacing row 0.
  actions_->Select(2, true);
  ProgramDriver::PressKey(VK_F2);
  ASSERT_TRUE(Poll([&] {
    return IsWindowVisible(GetDlgItem(GetDlgItem(dialog, IDC_MACRO_ACTIONS), IDC_MACRO_CELL_EDIT)) != FALSE;
  }));
  for (char digit : std::string("70")) ProgramDriver::PressKey(static_cast<WORD>(digit));
  ProgramDriver::PressKey(VK_RETURN);
  // Rows 0 and 2 take 70; row 1 keeps its typed wait and row 3 its 0.
  EXPECT_TRUE(Poll([&] { return actions_->Column(2) == std::vector<std::wstring>{L"70", Wait(12340), L"70", L"0"}; }));
  Close(dialog, IDOK);

  dialog = OpenFor(kGKey1);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_PAGE_MACRO));
  // Index 0 selected means the one macro just made is chosen for G1.
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_MACRO_LIST), CB_GETCURSEL, 0, 0), 0) << "the macro is offered";
  Close(dialog, IDOK);
  // Cleared so WaitForUpload judges only the traffic of this Apply.
  driver_.ClearWireLog();
  // Posted, so this thread goes on at once and can watch the wire log while the upload runs.
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
  ASSERT_TRUE(WaitForUpload([&] { return driver_.WireLog(); }));

  const std::vector<uint8_t> area = KeyboardMacroArea();
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), u"?");
  ASSERT_TRUE(decoded.intact) << area.size() << " bytes";
  ASSERT_EQ(decoded.macros.size(), 1u);
  const MacroRecord& macro = decoded.macros[0];
  EXPECT_EQ(std::u16string(macro.name), u"Macro 1");
  ASSERT_EQ(macro.actionCount, 4);
  const KeyCode keys[] = {0x01E, 0x01E, 0x030, 0x030};
  // The waits F2 set on rows 0 and 2, the typed wait on row 1 and 0 on the last row.
  const uint32_t waits[] = {70, 12340, 70, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(macro.actions[i].keyCode, keys[i]) << i;
    // Press rows sit at even indexes and release rows at odd ones, matching the list's order.
    EXPECT_EQ(macro.actions[i].release, i % 2) << i;
    EXPECT_EQ(macro.actions[i].delayMs, waits[i]) << i;
  }
  std::wstring tip;
  EXPECT_TRUE(Poll([&] {
    tip = Tooltip(kGKey1);
    return tip.find(LanguageText("KEY_PROMPT_MACRO")) != std::wstring::npos &&
           tip.find(L"Macro 1") != std::wstring::npos;
  })) << "G1 plays the macro: "
      << Utf8(tip);
}

TEST_F(MacroTest, TheLeftWindowsKeyIsRecorded) {
  HWND dialog = OpenWithNewMacro();
  ASSERT_NE(dialog, nullptr);
  Record(dialog, [] { ProgramDriver::PressKey(VK_LWIN); });
  ASSERT_TRUE(Poll([&] { return actions_->Rows() == 2; }));
  EXPECT_EQ(actions_->Column(1), (std::vector<std::wstring>{kPress, kRelease}));
  // A press and its release name the same key.
  EXPECT_EQ(actions_->Text(0, 0), actions_->Text(1, 0));
  EXPECT_NE(actions_->Text(0, 0), L"");
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));
  // Pressed after recording has stopped, this key must add no row.
  ProgramDriver::PressKey('C');
  // The dialog's queue is drained so that any late row would already show.
  EXPECT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  EXPECT_EQ(actions_->Rows(), 2) << "nothing is recorded once stopped";
  Close(dialog, IDCANCEL);
}

TEST_F(MacroTest, TheHundredAndFirstMacroIsRefused) {
  HWND dialog = OpenFor(kMacroButton);
  ASSERT_NE(dialog, nullptr);
  // Each of the first 100 adds must succeed.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_ADD));
  // The 101st is posted because its handler opens a message box that has to be found and dismissed
  // while the test waits.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_MACRO_ADD, BN_CLICKED), 0);
  HWND box = nullptr;
  ASSERT_TRUE(Poll([&] {
    box = driver_.MessageBoxOf(*copy_, 0);
    // The box must be a window other than the macro dialog and lack the key-page control, so the
    // assignment dialog is not taken for it.
    return box && box != dialog && !GetDlgItem(box, IDC_PAGE_KEY);
  }));
  // The limit 100 is formatted into the language's text the same way the program shows it.
  EXPECT_EQ(MessageText(box), ToWide(FormatNumber(ToU16(LanguageText("MACRO_ERR_MAX")), 100)));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(box, false));
  // The refused add leaves exactly 100 macros.
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_MACRO_LIST), CB_GETCOUNT, 0, 0), 100);
  Close(dialog, IDCANCEL);
}

TEST_F(MacroTest, DeletingAMacroThatG1PlaysLeavesG1WithoutIt) {
  HWND dialog = OpenFor(kGKey1);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_PAGE_MACRO));
  // Adding a macro from G1's macro page assigns the new macro to G1.
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_ADD));
  Close(dialog, IDOK);
  ASSERT_TRUE(Poll([&] { return Tooltip(kGKey1).find(L"Macro 1") != std::wstring::npos; }));

  dialog = OpenFor(kMacroButton);
  ASSERT_NE(dialog, nullptr);
  // Posted because the delete asks a question in a message box before it goes on.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_MACRO_DELETE, BN_CLICKED), 0);
  HWND question = nullptr;
  ASSERT_TRUE(Poll([&] {
    question = driver_.MessageBoxOf(*copy_, 0);
    return question && question != dialog && !GetDlgItem(question, IDC_PAGE_KEY);
  })) << "a macro that keys play is deleted only when the user says so";
  EXPECT_EQ(MessageText(question), LanguageText("MACRO_DELETE_CONFIRM_OF_KEYS"));
  // Answering yes lets the delete go through.
  PostMessageW(question, WM_COMMAND, IDYES, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(question, false));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(dialog));
  // The only macro is gone from the list.
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, IDC_MACRO_LIST), CB_GETCOUNT, 0, 0), 0);
  Close(dialog, IDOK);
  std::wstring tip;
  EXPECT_TRUE(Poll([&] {
    tip = Tooltip(kGKey1);
    // Neither the macro's name nor the macro prompt may remain in G1's tooltip.
    return tip.find(L"Macro 1") == std::wstring::npos &&
           tip.find(LanguageText("KEY_PROMPT_MACRO")) == std::wstring::npos;
  })) << Utf8(tip);
}

TEST_F(MacroTest, ATableTooLargeForTheKeyboardShowsAndIsRefusedOnApply) {
  // 128 bytes of macro memory, taken in at the keyboard's next arrival.
  driver_.Keyboard("capacity 1");
  // The tray icon switches to IDR_MAINFRAME once the program has seen the keyboard leave, and to
  // IDI_CONNECTED once it has taken it in again.
  driver_.Keyboard("unplug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME));
  driver_.Keyboard("plug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
  // The new capacity must be read before the macro dialog opens.
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));

  HWND dialog = OpenWithNewMacro();
  ASSERT_NE(dialog, nullptr);
  // Reads the dialog's capacity line; the text is cut at 255 characters.
  auto capacityLine = [&] {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, IDC_MACRO_CAPACITY, text, 256);
    return std::wstring(text);
  };
  // The line is expected to show 36 bytes used out of 128 by the empty macro.
  const std::u16string fits = FormatNumber(FormatNumber(ToU16(LanguageText("MACRO_CAPACITY_FITS")), 36), 128);
  EXPECT_EQ(capacityLine(), ToWide(fits)) << "an empty macro and its name";
  // 14 keys: 28 actions, 16 + 2 + 4 + 112 = 134 bytes without the name.
  Record(dialog, [] {
    // Presses 14 keys, A to N, each one giving a press row and a release row.
    for (char key = 'A'; key <= 'N'; ++key) ProgramDriver::PressKey(static_cast<WORD>(key));
  });
  ASSERT_TRUE(Poll([&] { return actions_->Rows() == 28; }));
  ASSERT_TRUE(ProgramDriver::SendCommand(dialog, IDC_MACRO_RECORD));
  // 134 bytes needed against 128 available.
  const std::u16string tooLarge = FormatNumber(FormatNumber(ToU16(LanguageText("MACRO_CAPACITY_TOO_LARGE")), 134), 128);
  EXPECT_EQ(capacityLine(), ToWide(tooLarge));
  // OK keeps the table even though it does not fit.
  Close(dialog, IDOK);

  // Posted because Apply answers with a message box instead of writing.
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
  HWND box = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(box, nullptr) << "Apply says why it did not write";
  EXPECT_NE(MessageText(box).find(LanguageText("MAIN_APPLY_MACROS_TOO_LARGE")), std::wstring::npos)
      << Utf8(MessageText(box));
  // Dismisses the box so the copy is not left waiting on it.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace
}  // namespace tavrel::test
