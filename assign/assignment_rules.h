// The composite assignment dialog's rules that need no window: where the
// dialog goes beside the clicked key, which key messages the key page
// captures, the mouse functions, and the key entry that a page's choice
// produces on Apply.
#pragma once
#include <array>
#include <cstdint>

#include "model/key_codes.h"
#include "model/profile_record.h"

namespace tavrel::assign {

struct Rect {
  int left, top, right, bottom;
};
struct Point {
  int x, y;
};

// Top-left corner of a dialog of width × height beside a key button's screen
// rectangle: right-below, right-above, left-below, left-above, whichever fits
// first on a screen of screenWidth × screenHeight, else right-below; centred
// in macro-edit mode.
Point PlaceBesideKey(const Rect& key, int width, int height, int screenWidth, int screenHeight, bool macroEditMode);

// Moves a dialog placed at `at` the least that puts the whole of it inside
// `area` (the work area of the monitor it is on); a dialog larger than the area
// keeps its top-left corner inside it, so its title and first controls show.
Point KeepInside(Point at, int width, int height, const Rect& area);

// Page kinds: the kind of key entry each page stores.
enum PageKind : uint16_t { kPageDefault = 0, kPageKey = 2, kPageMacro = 4, kPageMedia = 7, kPageFunction = 8 };
// The page a stored kind opens on (kinds the dialog does not store open the key page).
PageKind PageOfKind(uint16_t kind);

// The mouse list: positions 0..4 stand for these codes.
inline constexpr std::array<KeyCode, 5> kMouseCodes = {kKeyMouseLeft, kKeyMouseRight, kKeyMouseMiddle, kKeyWheelUp,
                                                       kKeyWheelDown};
// Position of a mouse code in the mouse list, -1 for any other code.
int MousePositionOfCode(KeyCode code);
// Whether the key page takes a key message of this code (the others pass on).
inline bool CapturesKeyCode(KeyCode code) { return code != 0 && !IsMultimediaCode(code); }

// The G-key identifier a G-key entry keeps in its code field (0 for other slots).
uint16_t GKeyIdentifier(int slot);

// What the pages hold when Apply builds the entry.
struct PageChoice {
  PageKind page = kPageDefault;
  bool keyboardChecked = true;  // key page: a captured key (else a mouse function)
  KeyCode capturedCode = 0;
  int mousePosition = -1;  // -1: none chosen
  bool macroListEmpty = true;
  uint16_t selectedMacroId = 0;  // 0: no macro selected
  int cycles = 1;                // as typed
  int mediaPosition = -1;        // -1: no item chosen on the page
  int functionPosition = -1;
};

// The key entry Apply stores for the edited slot (0..511 within the block),
// whose entry is `current` until then. A multimedia or function page on which
// no item is chosen stores nothing: the entry stays as it was.
KeyEntry BuildAssignedEntry(const PageChoice& choice, int editedSlot, const KeyEntry& current);

// The cycle count kept for a macro key: 1..255.
int ClampCycles(long typed);

}  // namespace tavrel::assign
