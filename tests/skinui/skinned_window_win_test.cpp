// Skinned dialogs, placement from skin files and the image button, end to
// end under Wine with pictures and skin files written by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/win/skin_picture.h"
#include "shell/win/win32_handles.h"
#include "skin_fixture.h"
#include "skinui_test_dialog.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/png_button.h"
#include "skinui/win/skin_geometry.h"

#include <commctrl.h>

namespace tavrel {
namespace {

// The dialog template used by every dialog in these tests; its control IDs come from
// skinui_test_dialog.h.
constexpr UINT kTestTemplate = IDD_SKIN_TEST;
// Size of every background picture written here; a skinned window takes its picture's size, so
// this is also the expected window size.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Counts clicks of the first test button so tests can see which mouse messages the button turns
// into BN_CLICKED.
class TestSkinDialog : public CBaseDialog {
 public:
  using CBaseDialog::CBaseDialog;
  int clicks = 0;

 protected:
  bool OnCommand(WORD id, WORD code, HWND control) override {
    if (id == IDC_SKIN_TEST_ONE && code == BN_CLICKED) ++clicks;
    // The command then goes on to CDialog::OnCommand so its default handling still runs.
    return CDialog::OnCommand(id, code, control);
  }
};

// Pictures whose pixel (x, y) is RGB(x, y, marker), so a painted pixel tells
// which picture and which block were used.
COLORREF Marked(int x, int y, int marker) { return RGB(x & 0xFF, y & 0xFF, marker); }

class SkinnedWindowTest : public testing::Test {
 protected:
  // Each part is appended straight after its section header, so callers end every key line with
  // \r\n; [BUTTONINFO2] always holds the arrow origin 70,80 used by the arrow test.
  void WriteSkin(const std::string& screen, const std::string& buttons) {
    skin_.WriteText(L"Test.ini", "[SCREEN]\r\n" + screen + "[BUTTONINFO]\r\n" + buttons +
                                     "[BUTTONINFO2]\r\nUP_ARROW_LEFT1=70,80,5,5\r\n");
  }
  // Marker 200 sets this picture apart from the button state pictures, whose markers run from 10
  // to 50.
  void WriteBackground() {
    test::WriteBmp(skin_.File(L"bg.bmp"), kWidth, kHeight, [](int x, int y) { return Marked(x, y, 200); });
  }
  // prefetch: the pictures are decoded on a worker before the window is created.
  void Open(bool prefetch = false) {
    dialog_ = std::make_unique<TestSkinDialog>(kTestTemplate, nullptr, skin_.File(L"Test.ini"), skin_.Path());
    if (prefetch) dialog_->PrefetchPictures();
    ASSERT_TRUE(dialog_->Create());
  }
  // Which pixels of the window are inside its region that should not be, or
  // outside that should be inside.
  int RegionMismatches(const std::function<bool(int, int)>& inside, int width, int height) {
    // GetWindowRgn copies into an existing region, so an empty one is made to receive it; ERROR
    // would mean the window has no region.
    const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
    EXPECT_NE(GetWindowRgn(*dialog_, region.Get()), ERROR);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if ((PtInRegion(region.Get(), x, y) != FALSE) != inside(x, y)) ++wrong;
    return wrong;
  }
  RECT PlaceOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // Both corners are converted from screen to dialog client coordinates, the coordinates the
    // skin file's placement values are compared in.
    MapWindowPoints(nullptr, *dialog_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  test::TempFolder skin_{L"frame-skin"};
  std::unique_ptr<TestSkinDialog> dialog_;
};

TEST_F(SkinnedWindowTest, WindowTakesThePictureSizeAndOnlyPureWhiteIsCut) {
  // Without "Mask" the background is its own mask: a white frame 10 pixels wide
  // is cut away, an almost-white pixel stays.
  auto colour = [](int x, int y) -> COLORREF {
    // RGB(255, 255, 254) differs from white in one byte only and must stay inside the region.
    if (x == 20 && y == 20) return RGB(255, 255, 254);
    if (x < 10 || y < 10 || x >= kWidth - 10 || y >= kHeight - 10) return RGB(255, 255, 255);
    return Marked(x, y, 200);
  };
  test::WriteBmp(skin_.File(L"bg.bmp"), kWidth, kHeight, colour);
  WriteSkin("Main=bg.bmp\r\n", "");
  Open();
  RECT window;
  GetWindowRect(*dialog_, &window);
  EXPECT_EQ(window.right - window.left, kWidth);
  EXPECT_EQ(window.bottom - window.top, kHeight);
  // Create leaves the window hidden.
  EXPECT_FALSE(IsWindowVisible(*dialog_));
  EXPECT_EQ(RegionMismatches([&](int x, int y) { return colour(x, y) != RGB(255, 255, 255); }, kWidth, kHeight), 0);
}

TEST_F(SkinnedWindowTest, MaskWithMoreThanTwoThousandRunsGivesTheirExactUnion) {
  WriteBackground();
  // A checkerboard: 120 x 160 / 2 = 9,600 one-pixel runs.
  auto opaque = [](int x, int y) { return x < 120 && ((x + y) & 1) == 0; };
  test::WriteBmp(skin_.File(L"mask.bmp"), kWidth, kHeight,
                 [&](int x, int y) { return opaque(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  WriteSkin("Main=bg.bmp\r\nMask=mask.bmp\r\n", "");
  Open();
  EXPECT_EQ(RegionMismatches(opaque, kWidth, kHeight), 0);
}

TEST_F(SkinnedWindowTest, PrefetchedPicturesGiveTheSameSizeOutlineAndBackground) {
  WriteBackground();
  auto opaque = [](int x, int y) { return x >= 30 && y < 100; };
  test::WriteBmp(skin_.File(L"mask.bmp"), kWidth, kHeight,
                 [&](int x, int y) { return opaque(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255); });
  WriteSkin("Main=bg.bmp\r\nMask=mask.bmp\r\n", "");
  // Same pictures as without prefetch, now decoded before Create; size, outline and background
  // must all match what Create alone gives.
  Open(true);
  RECT window;
  GetWindowRect(*dialog_, &window);
  EXPECT_EQ(window.right - window.left, kWidth);
  EXPECT_EQ(window.bottom - window.top, kHeight);
  EXPECT_EQ(RegionMismatches(opaque, kWidth, kHeight), 0);
  EXPECT_EQ(dialog_->BackgroundPath(), skin_.File(L"bg.bmp"));
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  // Selecting the background bitmap into a memory DC lets GetPixel read it: (40, 50) must carry
  // marker 200.
  const Selection selected(dc.Get(), dialog_->BackgroundPicture());
  EXPECT_EQ(GetPixel(dc.Get(), 40, 50), Marked(40, 50, 200));
}

TEST_F(SkinnedWindowTest, AllWhiteMaskLeavesNothingOfTheWindow) {
  WriteBackground();
  test::WriteBmp(skin_.File(L"mask.bmp"), kWidth, kHeight, [](int, int) { return RGB(255, 255, 255); });
  WriteSkin("Main=bg.bmp\r\nMask=mask.bmp\r\n", "");
  Open();
  const GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  // NULLREGION means the window has a region and it is empty, not that it has no region.
  EXPECT_EQ(GetWindowRgn(*dialog_, region.Get()), NULLREGION);
}

class PlacementTest : public SkinnedWindowTest {
 protected:
  void SetUp() override {
    WriteBackground();
    // BTN_B and BTN_C test the (1, 1) rule, LABEL has text after its four numbers, and ARROW pairs
    // with UP_ARROW_LEFT1 from WriteSkin.
    WriteSkin("Main=bg.bmp\r\n",
              "BTN_A=10,20,30,40\r\nBTN_B=1,1,80,20\r\nBTN_C=2,1,1,1\r\n"
              "LABEL=100,50,25,12,trailing text\r\nARROW=50,60,20,10\r\n");
    Open();
    const int markers[5] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
      const std::wstring name = L"state" + std::to_wstring(i) + L".bmp";
      // Markers 10 to 50 tell which state picture was painted: normal, hover, pressed, disabled,
      // selected, in the order LookFollowsStatePrecedence relies on.
      test::WriteBmp(skin_.File(name), kWidth, kHeight, [&](int x, int y) { return Marked(x, y, markers[i]); });
      // Needs the dialog window, so it comes after Open; the PictureSurface tests show a surface
      // is sized from that window's client area.
      surfaces_[i] = LoadPictureSurface(skin_.File(name), *dialog_);
    }
    pictures_ = StatePictures{&surfaces_[0], &surfaces_[1], &surfaces_[2], &surfaces_[3], &surfaces_[4]};
    // Controls IDC_SKIN_TEST_ONE to IDC_SKIN_TEST_ONE + 4 are bound in order to buttons_[0] to
    // buttons_[4].
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(dialog_->Bind(IDC_SKIN_TEST_ONE + i, buttons_[i]));
  }
  // Every pixel a paint of the button gives, row by row, over a fill of RGB(1, 2, 3).
  std::vector<COLORREF> PaintAll(CPngButton& button, bool pressed, int& width) {
    RECT client;
    GetClientRect(button, &client);
    width = client.right;
    const WindowDc screen(nullptr);
    const MemoryDc dc(CreateCompatibleDC(screen.Get()));
    // The bitmap is compatible with the screen DC, not the memory DC, so it holds colour rather
    // than one bit per pixel.
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), client.right, client.bottom));
    const Selection selected(dc.Get(), bitmap.Get());
    // The fill RGB(1, 2, 3) marks pixels the paint leaves untouched.
    FillRect(dc.Get(), &client, GdiObject<HBRUSH>(CreateSolidBrush(RGB(1, 2, 3))).Get());
    button.Paint(dc.Get(), pressed);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc.Get(), x, y));
    return pixels;
  }
  // The pixel a paint of the button puts at (x, y).
  COLORREF Painted(CPngButton& button, bool pressed = false, int x = 0, int y = 0) {
    int width = 0;
    const auto pixels = PaintAll(button, pressed, width);
    // Row-major index: for a 30-pixel-wide button, (5, 7) is element 215; at() throws if the point
    // lies outside.
    return pixels.at(static_cast<std::size_t>(y) * width + x);
  }

  // Members are destroyed in reverse order, so buttons_ go before the surfaces that pictures_ and
  // the buttons point to.
  PictureSurface surfaces_[5];
  StatePictures pictures_;
  CPngButton buttons_[5];
};

TEST_F(PlacementTest, SkinnedButtonsTakeTheirRectangleAndPictureBlock) {
  const std::wstring file = skin_.File(L"Test.ini");
  PlaceSkinnedButton(buttons_[0], pictures_, file, "BUTTONINFO", "BTN_A");
  PlaceSkinnedButton(buttons_[1], pictures_, file, "BUTTONINFO", "BTN_B");
  PlaceSkinnedButton(buttons_[2], pictures_, file, "BUTTONINFO", "BTN_C");
  PlaceSkinnedButton(buttons_[3], pictures_, file, "BUTTONINFO", "BTN_MISSING");

  const RECT a = PlaceOf(buttons_[0]);
  EXPECT_EQ(a.left, 10);
  EXPECT_EQ(a.top, 20);
  EXPECT_EQ(a.right - a.left, 30);
  EXPECT_EQ(a.bottom - a.top, 40);
  EXPECT_TRUE(IsWindowEnabled(buttons_[0]));
  // The picture is read from (x - 1, y - 1) of the skin rectangle: pixel (0, 0) of BTN_A at (10,
  // 20) shows picture pixel (9, 19), and (5, 7) shows (14, 26).
  EXPECT_EQ(Painted(buttons_[0]), Marked(9, 19, 10));  // block from (x - 1, y - 1)
  EXPECT_EQ(Painted(buttons_[0], false, 5, 7), Marked(14, 26, 10));

  // A rectangle at (1, 1) disables the button but still sets its size.
  EXPECT_FALSE(IsWindowEnabled(buttons_[1]));  // (1, 1) disables whatever the size
  EXPECT_EQ(PlaceOf(buttons_[1]).right - PlaceOf(buttons_[1]).left, 80);
  // Only x = 1 and y = 1 together disable: (2, 1) stays enabled.
  EXPECT_TRUE(IsWindowEnabled(buttons_[2]));
  // A missing key reads as 1,1,1,1, which places a 1 x 1 button at (1, 1) and disables it.
  const RECT missing = PlaceOf(buttons_[3]);
  EXPECT_EQ(missing.left, 1);
  EXPECT_EQ(missing.top, 1);
  EXPECT_EQ(missing.right - missing.left, 1);
  EXPECT_EQ(missing.bottom - missing.top, 1);
  EXPECT_FALSE(IsWindowEnabled(buttons_[3]));
}

// A placement pass reads each section once: its keys read as single reads
// would read them, and the copy goes with the pass.
TEST_F(PlacementTest, PlacementPassReadsKeysAsSingleReadsDo) {
  const std::wstring file = skin_.File(L"Pass.ini");
  // Covers a comment line, padding around key and value, a quoted value, a key given twice in
  // different case, an empty value, a line without '=', a key only in another section and a
  // missing section.
  skin_.WriteText(L"Pass.ini",
                  "[BUTTONINFO]\r\n; a comment=9,9,9,9\r\n  Spaced  =  3,4,5,6  \r\nQuoted=\"7,8,9,10\"\r\n"
                  "Twice=11,12,13,14\r\nTWICE=15,16,17,18\r\nEmpty=\r\nNoValue\r\n[OTHER]\r\nOnly=19,20,21,22\r\n");
  const std::pair<const char*, const char*> keys[] = {
      {"BUTTONINFO", "Spaced"}, {"BUTTONINFO", "spaced"},  {"BUTTONINFO", "Quoted"},  {"BUTTONINFO", "twice"},
      {"BUTTONINFO", "Empty"},  {"BUTTONINFO", "NoValue"}, {"BUTTONINFO", "Missing"}, {"BUTTONINFO", "Only"},
      {"OTHER", "Only"},        {"NOSECTION", "Spaced"}};
  auto text = [](const SkinRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h);
  };
  std::vector<std::string> single;
  // Reads without a pass see the file as it is now; their results are the reference the pass must
  // match.
  for (const auto& [section, key] : keys) single.push_back(text(ReadSkinRect(file, section, key)));
  // Padding around key and value is dropped, and a lookup of twice gets the first of Twice and
  // TWICE.
  EXPECT_EQ(single[0], "3,4,5,6");
  EXPECT_EQ(single[3], "11,12,13,14");
  {
    // While this pass lives, ReadSkinRect answers from the pass's copy of each section; the braces
    // end it.
    const SkinPlacementPass pass;
    for (size_t i = 0; i < std::size(keys); ++i) {
      EXPECT_EQ(text(ReadSkinRect(file, keys[i].first, keys[i].second)), single[i]) << keys[i].second;
    }
    skin_.WriteText(L"Pass.ini", "[BUTTONINFO]\r\nSpaced=30,40,50,60\r\n");
    EXPECT_EQ(text(ReadSkinRect(file, "BUTTONINFO", "Spaced")), "3,4,5,6");  // the pass's copy
  }
  // Once the pass is gone, reads see the rewritten file again.
  EXPECT_EQ(text(ReadSkinRect(file, "BUTTONINFO", "Spaced")), "30,40,50,60");
}

TEST_F(PlacementTest, PlainControlsMoveResizeAndArrowsTakeTheirOrigin) {
  const std::wstring file = skin_.File(L"Test.ini");
  HWND label = dialog_->GetDlgItem(IDC_SKIN_TEST_LABEL);
  const RECT before = PlaceOf(label);
  // MoveSkinnedControl uses only x and y of the rectangle; width and height are kept.
  MoveSkinnedControl(label, file, "BUTTONINFO", "BTN_A");
  RECT moved = PlaceOf(label);
  EXPECT_EQ(moved.left, 10);
  EXPECT_EQ(moved.top, 20);
  EXPECT_EQ(moved.right - moved.left, before.right - before.left);  // size kept
  EXPECT_EQ(moved.bottom - moved.top, before.bottom - before.top);

  // PlaceSkinnedControl takes all four numbers; the text after them in LABEL is ignored.
  PlaceSkinnedControl(label, file, "BUTTONINFO", "LABEL");
  moved = PlaceOf(label);
  EXPECT_EQ(moved.left, 100);
  EXPECT_EQ(moved.right - moved.left, 25);
  EXPECT_EQ(moved.bottom - moved.top, 12);
  // The 1,1,1,1 fallback moves a plain control too.
  PlaceSkinnedControl(label, file, "BUTTONINFO", "BTN_MISSING");
  EXPECT_EQ(PlaceOf(label).left, 1);
  EXPECT_TRUE(IsWindowEnabled(label));  // never disabled

  // Position and size come from ARROW, the picture origin from UP_ARROW_LEFT1 at (70, 80), shown
  // from (69, 79) as for buttons; surfaces_[2] is the marker-30 picture.
  PlaceArrowIndicator(buttons_[4], surfaces_[2], ReadSkinRect(file, "BUTTONINFO", "ARROW"),
                      ReadSkinRect(file, "BUTTONINFO2", "UP_ARROW_LEFT1"));
  const RECT arrow = PlaceOf(buttons_[4]);
  EXPECT_EQ(arrow.left, 50);
  EXPECT_EQ(arrow.right - arrow.left, 20);
  EXPECT_EQ(Painted(buttons_[4]), Marked(69, 79, 30));  // origin from the second key
}

TEST_F(PlacementTest, LookFollowsStatePrecedence) {
  CPngButton& b = buttons_[0];
  // The picture block starts at (40, 30), so pixel (0, 0) shows (39, 29) of the chosen state
  // picture.
  b.SetStatePictures(40, 30, pictures_, true);
  const COLORREF normal = Marked(39, 29, 10), hover = Marked(39, 29, 20), pressed = Marked(39, 29, 30),
                 disabled = Marked(39, 29, 40), selected = Marked(39, 29, 50);
  EXPECT_EQ(Painted(b), normal);
  b.SetSelected(true, true);
  EXPECT_EQ(Painted(b), selected);
  // Hover and leave are sent directly rather than produced by mouse tracking.
  SendMessageW(b, WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(Painted(b), hover);          // hover beats selected
  EXPECT_EQ(Painted(b, true), pressed);  // pressed beats hover
  EnableWindow(b, FALSE);
  EXPECT_EQ(Painted(b, true), disabled);  // disabled beats everything
  EnableWindow(b, TRUE);
  SendMessageW(b, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Painted(b), selected);

  // Alternative mode: never the hover or pressed picture.
  b.SetAltPictures(&surfaces_[3], &surfaces_[4], true, 0, true);
  SendMessageW(b, WM_MOUSEHOVER, 0, 0);
  EXPECT_EQ(Painted(b, true), disabled);  // alternative picture 1 is surface 3 here
  b.SetAltPictures(&surfaces_[3], &surfaces_[4], true, 1, true);
  EXPECT_EQ(Painted(b), selected);  // alternative picture 2
  // Passing null pictures with false leaves the alternative mode, so state pictures apply again.
  b.SetAltPictures(nullptr, nullptr, false, 0, true);
  b.SetSelected(false, true);
  EXPECT_EQ(Painted(b), normal);
}

TEST_F(PlacementTest, KeyFrameReplacesThePictureUntilTurnedOff) {
  CPngButton& b = buttons_[0];
  PlaceSkinnedButton(b, pictures_, skin_.File(L"Test.ini"), "BUTTONINFO", "BTN_A");
  // The key colour green fills the button's edge pixels such as (1, 1) in place of the picture.
  b.SetKeyFrame(RGB(0, 255, 0), true);
  EXPECT_EQ(Painted(b, false, 1, 1), RGB(0, 255, 0));
  EXPECT_EQ(Painted(b, false, 15, 20), RGB(1, 2, 3));  // inside keeps what was there
  b.SetKeyFrame(RGB(0, 255, 0), false);
  // With the key frame off, (1, 1) shows picture pixel (10, 20): BTN_A's block starts at (9, 19).
  EXPECT_EQ(Painted(b, false, 1, 1), Marked(10, 20, 10));
}

TEST_F(PlacementTest, PaintCallbackHearsWhetherTheNormalPictureWasUsed) {
  std::vector<bool> calls;
  CPngButton& b = buttons_[0];
  b.SetStatePictures(40, 30, pictures_, false);
  // The callback gets true when the normal picture was painted and false otherwise, here once the
  // button is selected.
  b.SetPaintCallback([&calls](bool normal) { calls.push_back(normal); });
  Painted(b);
  b.SetSelected(true, false);
  Painted(b);
  EXPECT_EQ(calls, (std::vector<bool>{true, false}));
  b.SetPaintCallback(nullptr);
}

TEST_F(PlacementTest, TextIsDrawnInTheColourOfTheState) {
  CPngButton& b = buttons_[0];
  PlaceSkinnedButton(b, pictures_, skin_.File(L"Test.ini"), "BUTTONINFO", "BTN_A");
  SetWindowPos(b, nullptr, 0, 0, 60, 30, SWP_NOMOVE | SWP_NOZORDER);
  SetWindowTextW(b, L"WWW");
  // Colours per state in state-picture order: red for normal, blue for hover, cyan for disabled;
  // pressed and selected are 0.
  const COLORREF colours[5] = {RGB(255, 0, 0), RGB(0, 0, 255), 0, RGB(0, 255, 255), 0};
  b.SetTextStyle(true, 12, L"Tahoma", colours, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Counts pixels of one exact colour in a full paint of the button.
  auto count = [&](COLORREF wanted) {
    int width = 0;
    const auto pixels = PaintAll(b, false, width);
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), wanted));
  };
  EXPECT_GT(count(RGB(255, 0, 0)), 10);
  // Disabling switches the text to the disabled colour and leaves no red pixel.
  EnableWindow(b, FALSE);
  EXPECT_GT(count(RGB(0, 255, 255)), 10);
  EXPECT_EQ(count(RGB(255, 0, 0)), 0);
}

TEST_F(PlacementTest, DoubleClickCountsAsTwoClicks) {
  CPngButton& b = buttons_[0];
  PlaceSkinnedButton(b, pictures_, skin_.File(L"Test.ini"), "BUTTONINFO", "BTN_A");
  const LPARAM at = MAKELPARAM(5, 5);
  SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(b, WM_LBUTTONUP, 0, at);
  // A double click arrives as WM_LBUTTONDBLCLK instead of a second WM_LBUTTONDOWN; the button must
  // treat it as a press so the second up gives a click.
  SendMessageW(b, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(b, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(dialog_->clicks, 2);
}

TEST_F(PlacementTest, TooltipKeepsItsTextAndIsRenewedOnHover) {
  CPngButton& b = buttons_[0];
  // No tooltip window exists until a non-empty text is set.
  EXPECT_EQ(b.Tooltip(), nullptr);
  b.SetTooltipText(L"", true);
  EXPECT_EQ(b.Tooltip(), nullptr);
  b.SetTooltipText(L"Play the macro", true);
  HWND tip = b.Tooltip();
  ASSERT_NE(tip, nullptr);
  auto text = [&] {
    wchar_t buffer[80] = {};
    TTTOOLINFOW tool{};
    // The tool is looked up by the button's window and id 1.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = b;
    tool.uId = 1;
    tool.lpszText = buffer;
    SendMessageW(b.Tooltip(), TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&tool));
    return std::wstring(buffer);
  };
  EXPECT_EQ(text(), L"Play the macro");
  // The initial delay is set to 300 milliseconds.
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 300);
  b.SetTooltipText(L"", true);  // an empty text changes nothing
  EXPECT_EQ(b.Tooltip(), tip);
  EXPECT_EQ(text(), L"Play the macro");
  // After hover the tooltip window must still be valid and keep its text.
  SendMessageW(b, WM_MOUSEHOVER, 0, 0);
  EXPECT_TRUE(IsWindow(b.Tooltip()));
  EXPECT_EQ(text(), L"Play the macro");
}

}  // namespace
}  // namespace tavrel

namespace tavrel {
namespace {

// Ends itself with OK as soon as it is up, as a user pressing OK would.
class SelfClosingDialog : public CBaseDialog {
 public:
  using CBaseDialog::CBaseDialog;
  // Set during each showing; the test resets it before each DoModal.
  bool hadPictures = false;

 protected:
  BOOL OnInitDialog() override {
    CBaseDialog::OnInitDialog();
    // Checked after the base class's init so it sees whether that init loaded the background.
    hadPictures = BackgroundPicture() != nullptr;
    // Posted, not sent, so IDOK is handled by DoModal's message loop once the dialog is running.
    PostMessageW(m_hWnd, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
};

TEST(SkinnedDialogModal, EachShowingLoadsThePicturesAndOkReleasesThem) {
  test::TempFolder skin(L"frame-skin");
  test::WriteBmp(skin.File(L"bg.bmp"), 64, 48, [](int x, int y) { return RGB(x, y, 1); });
  skin.WriteText(L"Test.ini", "[SCREEN]\r\nMain=bg.bmp\r\n");
  SelfClosingDialog dialog(kTestTemplate, nullptr, skin.File(L"Test.ini"), skin.Path());
  // Two showings of one object: the second proves pictures are loaded again after OK released
  // them.
  for (int showing = 0; showing < 2; ++showing) {
    dialog.hadPictures = false;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.hadPictures);
    // After DoModal returns, the picture is released and the window handle is gone.
    EXPECT_EQ(dialog.BackgroundPicture(), nullptr);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  }
}

TEST(PictureSurfaceTest, UndecodablePictureLeavesABlankSurface) {
  test::TempFolder folder(L"frame-picture");
  folder.WriteText(L"broken.jpg", "not a picture");
  HWND window =
      CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // An undecodable file and a missing file must behave alike.
  for (const wchar_t* name : {L"broken.jpg", L"missing.jpg"}) {
    PictureSurface surface = LoadPictureSurface(folder.File(name), window);
    EXPECT_FALSE(surface.HasPicture());
    ASSERT_FALSE(surface.Empty());
    // The 50 x 40 popup has no border, so its client is 50 x 40 and the surface is 150 x 140,
    // blank white.
    EXPECT_EQ(surface.Width(), 150);  // client size + 100
    EXPECT_EQ(surface.Height(), 140);
    EXPECT_EQ(GetPixel(surface.Dc(), 10, 10), RGB(255, 255, 255));
  }
  test::WriteBmp(folder.File(L"good.bmp"), 20, 20, [](int x, int y) { return RGB(x, y, 7); });
  PictureSurface good = LoadPictureSurface(folder.File(L"good.bmp"), window);
  EXPECT_TRUE(good.HasPicture());
  EXPECT_EQ(GetPixel(good.Dc(), 5, 6), RGB(5, 6, 7));  // 1:1 from the top-left corner
  // Outside the 20 x 20 picture the surface stays white.
  EXPECT_EQ(GetPixel(good.Dc(), 30, 30), RGB(255, 255, 255));
  DestroyWindow(window);
}

TEST(PictureSurfaceTest, DeferredPictureIsAllocatedAndDecodedAtFirstUse) {
  test::TempFolder folder(L"frame-picture");
  HWND window =
      CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  // Neither the file nor the final window size exists when the surface is made.
  PictureSurface surface = DeferPictureSurface(folder.File(L"later.bmp"), window);
  // Resized to 60 x 30 after deferral; the expected 160 x 130 proves the size is taken at first
  // use.
  SetWindowPos(window, nullptr, 0, 0, 60, 30, SWP_NOZORDER | SWP_NOACTIVATE);
  test::WriteBmp(folder.File(L"later.bmp"), 20, 20, [](int x, int y) { return RGB(x, y, 9); });
  // Moving before first use carries the deferred work into the new object.
  PictureSurface moved = std::move(surface);
  EXPECT_TRUE(moved.HasPicture());
  EXPECT_EQ(moved.Width(), 160);
  EXPECT_EQ(moved.Height(), 130);
  EXPECT_EQ(GetPixel(moved.Dc(), 5, 6), RGB(5, 6, 9));
  EXPECT_EQ(GetPixel(moved.Dc(), 30, 30), RGB(255, 255, 255));
  DestroyWindow(window);
}

TEST(PictureSurfaceTest, SurfaceFromABitmapHoldsItsPixelsOneToOne) {
  test::TempFolder folder(L"frame-picture");
  test::WriteBmp(folder.File(L"picture.bmp"), 20, 10, [](int x, int y) { return RGB(x, y, 3); });
  HWND window =
      CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  GdiObject<HBITMAP> picture = LoadDialogPicture(folder.File(L"picture.bmp"));
  ASSERT_TRUE(picture);
  PictureSurface surface = SurfaceFromBitmap(picture.Get(), window);
  picture.Reset();  // the surface keeps a copy
  EXPECT_TRUE(surface.HasPicture());
  // Width is the window's client width plus 100, as for loaded pictures.
  EXPECT_EQ(surface.Width(), 150);
  EXPECT_EQ(GetPixel(surface.Dc(), 19, 9), RGB(19, 9, 3));
  // (25, 5) lies past the 20-pixel-wide bitmap and is white.
  EXPECT_EQ(GetPixel(surface.Dc(), 25, 5), RGB(255, 255, 255));
  DestroyWindow(window);
}

}  // namespace
}  // namespace tavrel
