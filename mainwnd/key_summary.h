// What a key button shows of its key's assignment: the selected look and a
// one-line tooltip, built from the key entry and the current language. Also
// the reset of everything the key view shows in the active profile.
#pragma once
#include <array>
#include <string>

#include "mainwnd/key_buttons.h"
#include "model/key_codes.h"
#include "model/profile_record.h"
#include "model/text_source.h"

namespace tavrel::mainwnd {

constexpr int kGKeysPerBank = static_cast<int>(kGKeyButtons.size());

struct KeySummary {
  bool selected = false;  // the entry assigns anything (kind other than 0)
  std::u16string tooltip;
};

// Summary of a key button whose heading is the name of its key.
KeySummary SummariseKey(const TextSource& texts, const ProfileRecord& record, KeyCode code, const KeyEntry& entry);
// Summary of G-key number 0..8; its heading is "G1".."G9" in either bank.
KeySummary SummariseGKey(const TextSource& texts, const ProfileRecord& record, int gKeyNumber, const KeyEntry& entry);

// The key view of the active profile: the nine G-keys of the current bank, and
// the keys in the order of kKeyButtons. While no profile is active
// every key shows unassigned.
std::array<KeySummary, kGKeysPerBank> SummariseGKeys(const TextSource& texts, const ProfileRecord& record,
                                                     int activeProfile, bool bankB);
std::array<KeySummary, kKeyButtonCount> SummariseKeys(const TextSource& texts, const ProfileRecord& record,
                                                      int activeProfile);

// The button that shows an entry of the active profile's block (index = key
// slot): a G-key only for the current bank.
struct ShownButton {
  enum Group { kNone, kGKey, kKey } group = kNone;
  int index = -1;  // into kGKeyButtons or kKeyButtons
};
ShownButton ButtonShowingEntry(int entryIndex, bool bankB);

// Zeroes every entry the key view shows in the active profile's block: the
// current bank's G-keys (their identifiers included) and the keys of the
// buttons. The other bank, other slots and the texts stay. The caller holds the
// profile lock. False, with nothing changed, while no profile is active.
bool ResetShownEntries(ProfileRecord& record, int activeProfile, bool bankB);

}  // namespace tavrel::mainwnd
