/*
 * Rules of the assignment dialog that need no window. PlaceBesideKey and KeepInside are applied
 * one after the other to position the dialog. PageOfKind picks the page a stored entry opens on.
 * BuildAssignedEntry turns the pages' choices into the stored key entry, using GKeyIdentifier,
 * ClampCycles and the mouse list.
 */
#include "assign/assignment_rules.h"

#include <algorithm>

namespace tavrel::assign {

Point PlaceBesideKey(const Rect& key, int width, int height, int screenWidth, int screenHeight, bool macroEditMode) {
  // In macro-edit mode the key is ignored and the dialog is centred: a 600 × 400 dialog on a 1920
  // × 1080 screen goes to (660, 340).
  if (macroEditMode) return {(screenWidth - width) / 2, (screenHeight - height) / 2};
  const bool roomRight = screenWidth - key.right >= width;
  const bool roomLeft = key.left >= width;
  const bool roomBelow = screenHeight - key.bottom >= height;
  const bool roomAbove = key.top >= height;
  // The first corner with room wins. With a key at right 1800 on a 1920-wide screen and a 600-wide
  // dialog, there is only 120 of room on the right, so a left corner is tried next.
  if (roomRight && roomBelow) return {key.right, key.bottom};
  if (roomRight && roomAbove) return {key.right, key.top - height};
  if (roomLeft && roomBelow) return {key.left - width, key.bottom};
  if (roomLeft && roomAbove) return {key.left - width, key.top - height};
  // With no room on any side this corner may run off screen; the caller corrects it afterwards
  // with KeepInside.
  return {key.right, key.bottom};
}

Point KeepInside(Point at, int width, int height, const Rect& area) {
  // The min is applied before the max, so the max wins for a dialog wider than the area. Area
  // 0..1000, width 1200, x 50: min(50, -200) = -200, then max(-200, 0) = 0.
  at.x = std::max(std::min(at.x, area.right - width), area.left);
  at.y = std::max(std::min(at.y, area.bottom - height), area.top);
  return at;
}

PageKind PageOfKind(uint16_t kind) {
  switch (kind) {
    case kPageMacro:
    case kPageMedia:
    // Only the three kinds that are their own page pass through unchanged; kPageKey itself and any
    // unknown kind fall to the default branch.
    case kPageFunction: return static_cast<PageKind>(kind);
    case kPageDefault: return kPageDefault;
    default: return kPageKey;
  }
}

int MousePositionOfCode(KeyCode code) {
  const auto it = std::find(kMouseCodes.begin(), kMouseCodes.end(), code);
  // Returns the index into kMouseCodes, so the result matches the mouse list's item position.
  return it == kMouseCodes.end() ? -1 : static_cast<int>(it - kMouseCodes.begin());
}

uint16_t GKeyIdentifier(int slot) {
  // A slot counts as a G-key only in the half-open range [kFirstGKeySlot, kFirstGKeySlot +
  // kGKeyCount); its identifier is looked up by its offset from the first G-key slot.
  const bool gKey = slot >= kFirstGKeySlot && slot < kFirstGKeySlot + kGKeyCount;
  return gKey ? DefaultGKeyIdentifier(slot - kFirstGKeySlot) : 0;
}

// Typed values outside the range are clamped to its ends, not rejected: 0 becomes 1 and 300
// becomes 255.
int ClampCycles(long typed) { return static_cast<int>(std::clamp<long>(typed, 1, 255)); }

KeyEntry BuildAssignedEntry(const PageChoice& choice, int editedSlot, const KeyEntry& current) {
  // Returning current unchanged is how an unchosen multimedia or function item leaves the stored
  // entry untouched.
  if ((choice.page == kPageMedia && choice.mediaPosition < 0) ||
      (choice.page == kPageFunction && choice.functionPosition < 0)) {
    return current;
  }
  KeyEntry entry{};
  entry.kind = choice.page;
  // Every new entry starts with the slot's G-key identifier as its code; only the macro case
  // overwrites it, with the cycle count.
  entry.code = GKeyIdentifier(editedSlot);
  entry.value = 0;
  switch (choice.page) {
    case kPageKey:
      if (choice.keyboardChecked) {
        entry.value = choice.capturedCode;
        // The key itself, or nothing, is the key's own function.
        if (choice.capturedCode == 0 || SlotOfCode(choice.capturedCode) == editedSlot) entry.kind = kPageDefault;
      } else if (choice.mousePosition >= 0 && choice.mousePosition < static_cast<int>(kMouseCodes.size())) {
        entry.value = kMouseCodes[choice.mousePosition];
      }
      break;
    case kPageMacro:
      // An empty macro list has no macro to point at, so the entry falls back to the key's own
      // function.
      if (choice.macroListEmpty) {
        entry.kind = kPageDefault;
      } else {
        entry.value = choice.selectedMacroId;
        entry.code = static_cast<uint16_t>(ClampCycles(choice.cycles));
      }
      break;
    case kPageMedia: entry.value = static_cast<uint32_t>(choice.mediaPosition); break;
    case kPageFunction: entry.value = static_cast<uint32_t>(choice.functionPosition); break;
    case kPageDefault: break;
  }
  return entry;
}

}  // namespace tavrel::assign
