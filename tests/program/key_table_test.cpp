// Every kind of assignment the window offers, made through the assignment
// dialog on an ordinary key and on G1 and G9 of both banks, reaches the
// keyboard's key table: after Apply the keyboard's own bytes at each key's
// position are the matrix code the keyboard plays, worked out here from the
// key tables. After an unplug and plug the window shows the same.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "mainwnd/key_button_ids.h"
#include "model/text_format.h"
#include "res/resource.h"
#include "shell/win/win32_text.h"
#include "testkit/win/program_driver.h"
#include "testkit/win/program_probes.h"

namespace tavrel::test {
namespace {

constexpr int kApply = IDC_APPLY, kMacroButton = IDC_MACRO, kKeyA = IDC_KEY_A, kGKey1 = IDC_GKEY_1, kGKey9 = IDC_GKEY_9;
constexpr size_t kKeyPositions = 126;
using Matrix = std::array<uint8_t, 3>;

// A key of the picture: its button, the bank it is shown in, and the factory
// code that names its position in the keyboard's key table.
struct Target {
  const char* name;
  int button;
  bool bankB;
  Matrix factory;
};
// G9 of bank A comes first: in the macro round it takes the macro that the
// Macros button makes, which the others then choose.
const Target kTargets[] = {
    {"G9 bank A", kGKey9, false, {0x06, 0xA2, 0x09}}, {"A", kKeyA, false, {0x02, 0x02, 0x04}},
    {"G1 bank A", kGKey1, false, {0x06, 0xA2, 0x01}}, {"G1 bank B", kGKey1, true, {0x06, 0xA2, 0x0A}},
    {"G9 bank B", kGKey9, true, {0x06, 0xA2, 0x12}},
};

// Public: the test's case table calls these from its lambdas.
class KeyTableTest : public testing::Test {
 public:
  void SetUp() override {
    window_ = driver_.StartWithWindowOpen(copy_);
    ASSERT_NE(window_, nullptr);
    const std::vector<uint8_t> factory = driver_.KeyboardBytes("default-keymap", 0, 3 * kKeyPositions);
    ASSERT_EQ(factory.size(), 3 * kKeyPositions);
    for (const Target& t : kTargets) {
      int found = -1;
      for (size_t p = 0; p < kKeyPositions; ++p) {
        if (std::equal(t.factory.begin(), t.factory.end(), factory.begin() + 3 * p)) found = static_cast<int>(p);
      }
      ASSERT_GE(found, 0) << t.name << " has a position on the keyboard";
      positions_.push_back(found);
    }
  }

  // The bank key reaches the window through the keyboard's event, after the
  // control tool has returned: the window's bank report to the keyboard says
  // it took the key, and the G-key refresh it posts then is handled below.
  void ShowBank(bool bankB) {
    if (bankB == bankB_) return;
    const int before = BankReports();
    driver_.Keyboard("bank");
    bankB_ = bankB;
    ASSERT_TRUE(Poll([&] { return BankReports() > before; })) << "the window took the bank key";
    ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));
  }
  int BankReports() { return driver_.KeyboardStatus("bank reports"); }
  void Click(HWND dialog, int id) { ASSERT_TRUE(ProgramDriver::SendCommand(dialog, id)); }
  void Choose(HWND dialog, int list, int item) { SendMessageW(GetDlgItem(dialog, list), CB_SETCURSEL, item, 0); }
  // Real key input into the key page; the field names the key captured.
  void Press(HWND dialog, WORD key, const char* nameKey) {
    Click(dialog, IDC_PAGE_KEY);
    SetForegroundWindow(dialog);
    ProgramDriver::PressKey(key);
    ASSERT_TRUE(Poll([&] {
      wchar_t text[64] = {};
      GetDlgItemTextW(dialog, IDC_KEY_FIELD, text, 64);
      return text == LanguageText(nameKey);
    })) << nameKey;
  }
  void Mouse(HWND dialog, int item) {
    Click(dialog, IDC_PAGE_KEY);
    if (IsDlgButtonChecked(dialog, IDC_MOUSE_CHECK) != BST_CHECKED) Click(dialog, IDC_MOUSE_CHECK);
    Choose(dialog, IDC_MOUSE_LIST, item);
  }
  void Macro(HWND dialog) {
    Click(dialog, IDC_PAGE_MACRO);
    if (SendMessageW(GetDlgItem(dialog, IDC_MACRO_LIST), CB_GETCOUNT, 0, 0) == 0) Click(dialog, IDC_MACRO_ADD);
    ASSERT_EQ(SendMessageW(GetDlgItem(dialog, IDC_MACRO_LIST), CB_GETCURSEL, 0, 0), 0);
  }

  // Opens the dialog of a key, lets `set` choose, and OK.
  void Assign(const Target& target, const std::function<void(HWND)>& set, int button = 0) {
    ShowBank(target.bankB);
    HWND dialog = driver_.ClickForDialog(*copy_, window_, button ? button : target.button, IDC_PAGE_KEY);
    ASSERT_NE(dialog, nullptr) << target.name;
    set(dialog);
    ASSERT_TRUE(ProgramDriver::CloseDialog(dialog, IDOK, window_));
  }
  void Apply() {
    driver_.ClearWireLog();
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
    ASSERT_TRUE(WaitForUpload([&] { return driver_.WireLog(); }));
    ASSERT_TRUE(Poll([&] { return !IsWindowEnabled(GetDlgItem(window_, kApply)); })) << "the Apply succeeded";
  }
  // A Restore of a file whose targets carry `kind`: for kinds the dialog does not offer.
  void Restore(uint16_t kind) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path =
        WriteChangedProfile(temp, (L"tavrel-keytable-" + std::to_wstring(GetCurrentProcessId()) + L".tvp").c_str(),
                            [kind](ProfileRecord& r) {
                              for (int slot : {0x1E, 256, 264, 265, 273}) EntryAt(r, 0, slot).kind = kind;
                            });
    driver_.ClearWireLog();
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(ID_FILE_RESTORE, 0), 0);
    ASSERT_TRUE(driver_.ChooseFile(*copy_, path));
    ASSERT_TRUE(WaitForUpload([&] { return driver_.WireLog(); }));
    DeleteFileW(path.c_str());
  }

  Matrix HeldAt(int position) {
    const std::vector<uint8_t> bytes = driver_.KeyboardBytes("keymaps", 3 * position, 3);  // profile 0
    return bytes.size() == 3 ? Matrix{bytes[0], bytes[1], bytes[2]} : Matrix{0xEE, 0xEE, 0xEE};
  }
  std::vector<std::wstring> Tooltips() {
    std::vector<std::wstring> tips;
    for (const Target& t : kTargets) {
      ShowBank(t.bankB);
      tips.push_back(TooltipOf(copy_->process, GetDlgItem(window_, t.button)));
    }
    return tips;
  }

  ProgramDriver driver_{true};
  Copy* copy_ = nullptr;
  HWND window_ = nullptr;
  std::vector<int> positions_;
  bool bankB_ = false;
};

TEST_F(KeyTableTest, EveryKindReachesTheKeyboardOnKeysAndGKeysOfBothBanks) {
  struct Kind {
    const char* name;
    std::function<void(KeyTableTest&, const Target&)> assign;
    Matrix expected;  // {0xFF, 0xFF, 0xFF}: the key's own factory code
  };
  const auto viaDialog = [](std::function<void(KeyTableTest&, HWND)> set) {
    return [set](KeyTableTest& test, const Target& target) { test.Assign(target, [&](HWND d) { set(test, d); }); };
  };
  const Kind kinds[] = {
      {"key C", viaDialog([](KeyTableTest& t, HWND d) { t.Press(d, 'C', "IDS_KEYBOARD_C"); }), {0x02, 0x02, 0x06}},
      {"left Ctrl",
       viaDialog([](KeyTableTest& t, HWND d) { t.Press(d, VK_LCONTROL, "IDS_KEYBOARD_LCTRL"); }),
       {0x02, 0x01, 0x01}},
      {"right mouse button", viaDialog([](KeyTableTest& t, HWND d) { t.Mouse(d, 1); }), {0x01, 0x01, 0x02}},
      {"wheel down", viaDialog([](KeyTableTest& t, HWND d) { t.Mouse(d, 4); }), {0x01, 0x05, 0xFF}},
      {"multimedia: Volume Up (consumer usage 0x00E9)",
       viaDialog([](KeyTableTest& t, HWND d) {
         t.Click(d, IDC_PAGE_MEDIA);
         t.Choose(d, IDC_MEDIA_LIST, 6);
       }),
       {0x03, 0xE9, 0x00}},
      {"function 3",
       viaDialog([](KeyTableTest& t, HWND d) {
         t.Click(d, IDC_PAGE_FUNCTION);
         t.Choose(d, IDC_FUNCTION_LIST, 2);
       }),
       {0x05, 0x05, 0x02}},
      {"the first macro",
       [](KeyTableTest& t, const Target& target) {
         if (target.button == kGKey9 && !target.bankB) {
           t.Assign(
               target, [&](HWND d) { t.Click(d, IDC_MACRO_ADD); }, kMacroButton);
         } else {
           t.Assign(target, [&](HWND d) { t.Macro(d); });
         }
       },
       {0x05, 0x01, 0x00}},
      {"disabled (from a profile file)", nullptr, {0x00, 0x00, 0x00}},
      {"default (Clear)", viaDialog([](KeyTableTest& t, HWND d) { t.Click(d, IDC_CLEAR); }), {0xFF, 0xFF, 0xFF}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    if (kind.assign) {
      for (const Target& target : kTargets) {
        kind.assign(*this, target);
        if (HasFatalFailure()) return;
      }
      Apply();
    } else {
      Restore(kKindDisabled);
    }
    if (HasFatalFailure()) return;
    for (size_t i = 0; i < std::size(kTargets); ++i) {
      const Matrix expected = kind.expected == Matrix{0xFF, 0xFF, 0xFF} ? kTargets[i].factory : kind.expected;
      EXPECT_EQ(HeldAt(positions_[i]), expected) << kTargets[i].name;
    }

    // The keyboard keeps it, and the window reads back what it showed.
    const std::vector<std::wstring> shown = Tooltips();
    driver_.Keyboard("unplug");
    ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME));
    driver_.Keyboard("plug");
    ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
    std::vector<std::wstring> after;
    EXPECT_TRUE(Poll([&] {
      ProgramDriver::WaitUntilHandled(window_);
      after = Tooltips();
      return after == shown;
    })) << "the window shows after a plug what it showed before";
  }
}

}  // namespace
}  // namespace tavrel::test

namespace tavrel::test {
namespace {

// A keyboard without G1 in bank A: an assignment to it is named once at Apply
// and kept; the rest is written and the Apply succeeds.
TEST_F(KeyTableTest, AKeyTheKeyboardDoesNotHaveIsNamedAndTheRestIsWritten) {
  driver_.Keyboard("write default-keymap " + std::to_string(3 * positions_[2]) + " 00 00 00");
  driver_.Keyboard("unplug");
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDR_MAINFRAME));
  driver_.Keyboard("plug");  // the program reads the keyboard's map anew
  ASSERT_TRUE(ProgramDriver::WaitForTrayIcon(IDI_CONNECTED));
  ASSERT_TRUE(ProgramDriver::WaitUntilHandled(window_));

  Assign(kTargets[1], [&](HWND d) { Press(d, 'C', "IDS_KEYBOARD_C"); });
  Assign(kTargets[2], [&](HWND d) {
    Click(d, IDC_PAGE_MEDIA);
    Choose(d, IDC_MEDIA_LIST, 6);
  });
  driver_.ClearWireLog();
  PostMessageW(window_, WM_COMMAND, MAKEWPARAM(kApply, BN_CLICKED), 0);
  HWND box = driver_.MessageBoxOf(*copy_);
  ASSERT_NE(box, nullptr) << "the user is told";
  EXPECT_EQ(MessageText(box), ToWide(FormatText(ToU16(LanguageText("KEYS_NOT_ON_KEYBOARD_ONE")), u"G1")));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(ProgramDriver::WaitVisible(box, false));
  ASSERT_TRUE(WaitForUpload([&] { return driver_.WireLog(); }));
  EXPECT_EQ(driver_.MessageBoxOf(*copy_, 1000), nullptr) << "told once";
  EXPECT_TRUE(Poll([&] { return !IsWindowEnabled(GetDlgItem(window_, kApply)); })) << "the rest was applied";
  EXPECT_EQ(HeldAt(positions_[1]), (Matrix{0x02, 0x02, 0x06}));
}

}  // namespace
}  // namespace tavrel::test
