/*
 * Table tests of the assignment dialog's rules: where the dialog goes beside a clicked key, how it
 * is kept inside a work area, which key codes capture takes, which page a stored kind opens, and
 * what entry each page's choice builds. Each test runs a table of cases through one rule function
 * and names the failing case in its message.
 */
#include "assign/assignment_rules.h"

#include <gtest/gtest.h>

namespace tavrel::assign {
namespace {

TEST(Placement, FirstPositionThatFitsBesideTheKey) {
  // A 380 x 260 dialog on a 1280 x 1024 screen. A key ending at y 930 puts the dialog above: 930 +
  // 260 > 1024, so y = 900 - 260 = 640. A key starting at x 1000 puts it left: 1040 + 380 > 1280,
  // so x = 1000 - 380 = 620. The key spanning 300..1100 by 100..1000 fits no side and falls back
  // to right, below. The macro edit dialog is centred at ((1280 - 380) / 2, (1024 - 260) / 2) =
  // (450, 382).
  constexpr int kW = 380, kH = 260, kSW = 1280, kSH = 1024;
  struct Case {
    Rect key;
    bool macroEdit;
    Point expected;
  } cases[] = {
      {{100, 100, 140, 130}, false, {140, 130}},      // right, below
      {{100, 900, 140, 930}, false, {140, 640}},      // right, above
      {{1000, 100, 1040, 130}, false, {620, 130}},    // left, below
      {{1000, 900, 1040, 930}, false, {620, 640}},    // left, above
      {{300, 100, 1100, 1000}, false, {1100, 1000}},  // nothing fits: right, below
      {{100, 100, 140, 130}, true, {450, 382}},       // macro edit: centred
  };
  for (const Case& c : cases) {
    const Point p = PlaceBesideKey(c.key, kW, kH, kSW, kSH, c.macroEdit);
    EXPECT_EQ(p.x, c.expected.x) << c.key.left << "," << c.key.top;
    EXPECT_EQ(p.y, c.expected.y) << c.key.left << "," << c.key.top;
  }
}

TEST(Placement, TheWholeDialogStaysInsideTheWorkArea) {
  // The F12 case: 694 + 760 = 1454 passes 1280, so x becomes 1280 - 760 = 520. The lower case: 700
  // + 500 > 994, so y becomes 994 - 500 = 494. A dialog larger than the area is put at the area's
  // corner.
  const Rect area{0, 0, 1280, 994};  // a 1280 x 1024 screen above a 30-pixel taskbar
  struct Case {
    Point at;
    int width, height;
    Point expected;
  } cases[] = {
      {{100, 100}, 760, 500, {100, 100}},                                  // inside: unchanged
      {{694, 120}, 760, 500, {520, 120}},                                  // F12: pulled left
      {{300, 700}, 760, 500, {300, 494}},                                  // pulled up above the taskbar
      {{-40, -10}, 760, 500, {0, 0}},     {{50, 50}, 1400, 1100, {0, 0}},  // larger than the area: its corner shows
  };
  for (const Case& c : cases) {
    const Point p = KeepInside(c.at, c.width, c.height, area);
    EXPECT_EQ(p.x, c.expected.x) << c.at.x << "," << c.at.y;
    EXPECT_EQ(p.y, c.expected.y) << c.at.x << "," << c.at.y;
  }
  // A second monitor to the right of the first.
  const Point right = KeepInside({2500, 100}, 760, 500, Rect{1280, 0, 2560, 1024});
  // On the second monitor the right edge is 2560, so x = 2560 - 760 = 1800.
  EXPECT_EQ(right.x, 1800);
}

TEST(Capture, MultimediaAndUnknownKeysPassOn) {
  EXPECT_TRUE(CapturesKeyCode(0x01E));
  EXPECT_TRUE(CapturesKeyCode(kKeyLeftWin));
  EXPECT_FALSE(CapturesKeyCode(0));
  // No code of any multimedia slot is captured.
  for (const MultimediaFunction& f : kMultimediaTable) EXPECT_FALSE(CapturesKeyCode(CodeOfSlot(f.slot)));
}

TEST(Pages, StoredKindsOpenTheirPage) {
  EXPECT_EQ(PageOfKind(0), kPageDefault);
  EXPECT_EQ(PageOfKind(2), kPageKey);
  EXPECT_EQ(PageOfKind(4), kPageMacro);
  EXPECT_EQ(PageOfKind(7), kPageMedia);
  EXPECT_EQ(PageOfKind(8), kPageFunction);
  // Every stored kind without a page of its own opens the key page.
  for (uint16_t kind : {1, 3, 5, 6, 9}) EXPECT_EQ(PageOfKind(kind), kPageKey) << kind;
  EXPECT_EQ(MousePositionOfCode(kKeyWheelDown), 4);
  // A code that is not a mouse action has position -1.
  EXPECT_EQ(MousePositionOfCode(0x01E), -1);
}

TEST(ApplyEntry, EachPageStoresItsKindAndValue) {
  constexpr int kSlotB = 0x30, kSlotG3A = 258, kSlotG3B = 267;
  auto key = [](KeyCode code) {
    PageChoice c;
    c.page = kPageKey;
    c.capturedCode = code;
    return c;
  };
  auto mouse = [](int position) {
    PageChoice c;
    c.page = kPageKey;
    c.keyboardChecked = false;
    c.mousePosition = position;
    return c;
  };
  auto macro = [](bool empty, uint16_t id, int cycles) {
    PageChoice c;
    c.page = kPageMacro;
    c.macroListEmpty = empty;
    c.selectedMacroId = id;
    c.cycles = cycles;
    return c;
  };
  PageChoice media;
  media.page = kPageMedia;
  media.mediaPosition = 5;
  PageChoice function;
  function.page = kPageFunction;
  function.functionPosition = 10;
  PageChoice mediaUnchosen, functionUnchosen;
  mediaUnchosen.page = kPageMedia;
  functionUnchosen.page = kPageFunction;
  // The entry before the dialog: kind 2 with the G3 bank A identifier 0x0303 in its code field.
  const KeyEntry current{2, 0x0303, 0x01E, 0, 0};  // the entry before the dialog: a key
  struct Case {
    const char* name;
    PageChoice choice;
    int slot;
    KeyEntry expected;
  } cases[] = {
      {"A for B", key(0x01E), kSlotB, {2, 0, 0x01E, 0, 0}},
      {"B for B is its own function", key(0x030), kSlotB, {0, 0, 0x030, 0, 0}},
      {"nothing captured", key(0), kSlotB, {0, 0, 0, 0, 0}},
      {"mouse wheel down", mouse(4), kSlotB, {2, 0, kKeyWheelDown, 0, 0}},
      {"mouse without a position", mouse(-1), kSlotB, {2, 0, 0, 0, 0}},
      {"G3 in bank B keeps its identifier", key(0x01E), kSlotG3B, {2, 0x1303, 0x01E, 0, 0}},
      {"macro on G3: cycles replace the identifier", macro(false, 7, 3), kSlotG3A, {4, 3, 7, 0, 0}},
      {"macro cycles kept within 1..255", macro(false, 7, 999), kSlotB, {4, 255, 7, 0, 0}},
      {"no macro to choose", macro(true, 0, 3), kSlotG3A, {0, 0x0303, 0, 0, 0}},
      {"multimedia", media, kSlotB, {7, 0, 5, 0, 0}},
      {"function", function, kSlotG3A, {8, 0x0303, 10, 0, 0}},
      {"multimedia page, nothing chosen: unchanged", mediaUnchosen, kSlotG3A, current},
      {"function page, nothing chosen: unchanged", functionUnchosen, kSlotG3A, current},
  };
  // The code field keeps a G-key identifier from the slot, not from the current entry: G3 in bank
  // B gets 0x1303, and a plain key's code is 0. A key that captures its own slot's code becomes
  // kind 0. A macro on a G-key puts its cycles in the code field, held to 255 at most. An empty
  // macro list clears the kind and value but keeps the identifier. The multimedia and function
  // pages with nothing chosen return the current entry unchanged.
  for (const Case& c : cases) {
    const KeyEntry e = BuildAssignedEntry(c.choice, c.slot, current);
    EXPECT_EQ(e.kind, c.expected.kind) << c.name;
    EXPECT_EQ(e.code, c.expected.code) << c.name;
    EXPECT_EQ(e.value, c.expected.value) << c.name;
    // Both reserved fields stay zero in every built entry.
    EXPECT_EQ(e.reserved8 | e.reserved12, 0u) << c.name;
  }
}

}  // namespace
}  // namespace tavrel::assign
