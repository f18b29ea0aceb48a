/*
 * Checks how the main window turns one key-map entry into a button's selected flag and tooltip,
 * which button shows which slot of a profile's block, and which entries a reset clears. Each test
 * builds a record with BuildDefaultRecord, writes entries through EntryAt or the header's entries
 * array, and reads the result back through the summary or reset functions. A fake language table
 * supplies the names and prompt pieces, so each expected tooltip is the key's name followed by the
 * prompt texts of the entry's kind. Profile -1 stands for no active profile throughout.
 */
#include "mainwnd/key_summary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "mainwnd/key_button_ids.h"
#include "model/fake_texts.h"

namespace tavrel::mainwnd {
namespace {

constexpr KeyCode kKeyA = 0x01E;

// Scans kKeyButtons in order and returns the position of the first button with that control id, or
// -1 when no button has it.
int ButtonIndexOf(int controlId) {
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    if (kKeyButtons[i].controlId == controlId) return static_cast<int>(i);
  }
  return -1;
}
// Computed once at static initialisation; it indexes the array SummariseKeys returns and is the
// index ButtonShowingEntry must report for Right Ctrl.
const int kRightCtrlButton = ButtonIndexOf(IDC_KEY_RIGHT_CTRL);

// Any key the summary code asks for that the table lacks comes back empty, which gives tooltips
// like "A set macro()". UNKNOWN_KEY is a format, so value 0x064, which has no name here, comes out
// as "Key 064". Multimedia and function texts carry a suffix one above the index: 0 finds
// MEDIA_PALYER_1, 17 finds MEDIA_MAIL_18, 0 finds FUNC_KEY_DESC1 and 10 finds FUNC_KEY_DESC11.
// FUNC_KEY_DESC0 and FUNC_KEY_DESC12 hold text, so a lookup off either end of the function list
// would show up in a tooltip.
test::FakeTexts Texts() {
  test::FakeTexts texts;
  texts.texts = {
      {"IDS_KEYBOARD_A", u"A"},
      {"IDS_KEYBOARD_B", u"B"},
      {"IDS_KEYBOARD_RCTRL", u"RCtrl"},
      {"UNKNOWN_KEY", u"Key %03X"},
      {"KEY_PROMPT_SET", u" set"},
      {"KEY_PROMPT_SINGLE", u" key("},
      {"KEY_PROMPT_MACRO", u" macro("},
      {"KEY_PROMPT_MEDIA", u" media("},
      {"KEY_PROMPT_FUNCTION", u" fn("},
      {"MEDIA_PALYER_1", u"Player"},
      {"MEDIA_PREV_TRACK_4", u"Prev"},
      {"MEDIA_MAIL_18", u"Mail"},
      {"FUNC_KEY_DESC1", u"Profile 1"},
      {"FUNC_KEY_DESC11", u"Bank"},
      {"FUNC_KEY_DESC0", u"not a function"},
      {"FUNC_KEY_DESC12", u"not a function"},
  };
  return texts;
}

// The record is value-initialised, so the elements of name past the copied characters stay zero.
// The copy writes no terminator of its own and takes the name's length as given, so the name must
// fit the array.
MacroRecord Macro(uint16_t id, const std::u16string& name) {
  MacroRecord macro{};
  macro.id = id;
  name.copy(macro.name, name.size());
  return macro;
}

// Arguments come in the order kind, value, code. KeyEntry takes kind, code, value, followed by the
// two fields IsZero calls reserved8 and reserved12, which are zero here. The code defaults to 0.
KeyEntry Entry(uint16_t kind, uint32_t value, uint16_t code = 0) { return KeyEntry{kind, code, value, 0, 0}; }

struct SummaryCase {
  const char* what;
  KeyEntry entry;
  bool selected;
  const char16_t* tooltip;
};

// Every row summarises an entry for key A. Only kind 0 leaves the button unselected and shows the
// bare name, even with a non-zero value and code. Every other kind adds " set", and kinds 2, 4, 7
// and 8 then add a prompt and a name in brackets, which is empty when the value points at nothing.
// Value 0x50030 gives the same "B" as 0x030, and 0x10003 the same media as 3, so these kinds read
// only the value's low bits. The macros sit at positions 0 and 1, so id 7 naming Combo shows the
// lookup is by id.
TEST(KeySummary, TextOfEveryKind) {
  const test::FakeTexts texts = Texts();
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros = {Macro(3, u"First"), Macro(7, u"Combo")};
  const SummaryCase cases[] = {
      {"default", Entry(0, 0), false, u"A"},
      {"default with a G-key identifier and a value", Entry(0, 0x30, 0x0301), false, u"A"},
      {"disabled", Entry(1, 0x30), true, u"A set"},
      {"program", Entry(3, 0x30), true, u"A set"},
      {"macro stop", Entry(5, 0x30), true, u"A set"},
      {"text", Entry(6, 0x30), true, u"A set"},
      {"single key", Entry(2, 0x030), true, u"A set key(B)"},
      {"single key, high bits of the value ignored", Entry(2, 0x50030), true, u"A set key(B)"},
      {"single key without a name", Entry(2, 0x064), true, u"A set key(Key 064)"},
      {"macro found by id, not by position", Entry(4, 7), true, u"A set macro(Combo)"},
      {"macro id that no macro has", Entry(4, 9), true, u"A set macro()"},
      {"macro id 0, not yet chosen", Entry(4, 0), true, u"A set macro()"},
      {"first multimedia function", Entry(7, 0), true, u"A set media(Player)"},
      {"multimedia by the low 16 bits", Entry(7, 0x10003), true, u"A set media(Prev)"},
      {"last multimedia function", Entry(7, 17), true, u"A set media(Mail)"},
      {"multimedia index past the table", Entry(7, 18), true, u"A set media()"},
      {"first function", Entry(8, 0), true, u"A set fn(Profile 1)"},
      {"last function", Entry(8, 10), true, u"A set fn(Bank)"},
      {"function past the list", Entry(8, 11), true, u"A set fn()"},
      {"unknown kind", Entry(9, 2), true, u"A set"},
      {"largest kind", Entry(0xFFFF, 2), true, u"A set"},
  };
  for (const SummaryCase& c : cases) {
    const KeySummary summary = SummariseKey(texts, record, kKeyA, c.entry);
    EXPECT_EQ(summary.selected, c.selected) << c.what;
    EXPECT_EQ(summary.tooltip, c.tooltip) << c.what;
  }
}

// With no macros added, id 1 finds none, and the summary still shows the macro prompt with empty
// brackets.
TEST(KeySummary, MacroKeyWithAnEmptyMacroTableNamesNoMacro) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  EXPECT_EQ(SummariseKey(Texts(), record, kKeyA, Entry(4, 1)).tooltip, u"A set macro()");
}

// SummariseGKey takes a zero-based index and heads the tooltip with the index plus one, so 0 gives
// "G1" and 8 gives "G9". The G-key identifier in the entry's code (0x0301, 2) does not change the
// heading.
TEST(KeySummary, GKeyHeadingsCountFromOne) {
  const test::FakeTexts texts = Texts();
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros = {Macro(7, u"Combo")};
  const KeySummary first = SummariseGKey(texts, record, 0, Entry(0, 0, 0x0301));
  EXPECT_FALSE(first.selected);
  EXPECT_EQ(first.tooltip, u"G1");
  EXPECT_EQ(SummariseGKey(texts, record, 8, Entry(4, 7, 2)).tooltip, u"G9 set macro(Combo)");
}

TEST(KeySummary, KeyViewShowsTheActiveProfileAndTheCurrentBank) {
  const test::FakeTexts texts = Texts();
  ProfileRecord record;
  BuildDefaultRecord(record);
  // In a block, slots 256 to 264 hold G1 to G9 of bank A and 265 to 273 those of bank B, as the
  // ButtonShowingEntry cases confirm. Profile 1 reads block 1.
  EntryAt(record, 1, 265) = Entry(1, 0, 0x1301);   // G1 of bank B
  EntryAt(record, 1, 264) = Entry(8, 10, 0x0309);  // G9 of bank A
  EntryAt(record, 1, 0x9D) = Entry(2, kKeyA);      // Right Ctrl
  EntryAt(record, 0, kKeyA) = Entry(2, 0x030);     // A, in another profile

  // With bank A, G1's button shows slot 256, which stays default and so unselected, and G9 shows
  // the function in slot 264. With bank B the same buttons show slots 265 and 273.
  const auto bankA = SummariseGKeys(texts, record, 1, false);
  EXPECT_FALSE(bankA[0].selected);
  EXPECT_EQ(bankA[0].tooltip, u"G1");
  EXPECT_TRUE(bankA[8].selected);
  EXPECT_EQ(bankA[8].tooltip, u"G9 set fn(Bank)");
  const auto bankB = SummariseGKeys(texts, record, 1, true);
  EXPECT_TRUE(bankB[0].selected);
  EXPECT_EQ(bankB[0].tooltip, u"G1 set");
  EXPECT_FALSE(bankB[8].selected);

  // The key view reads only the profile's own block, so A, assigned in block 0, is plain here and
  // shows key(B) once profile 0 is asked for.
  const auto keys = SummariseKeys(texts, record, 1);
  EXPECT_TRUE(keys[kRightCtrlButton].selected);
  EXPECT_EQ(keys[kRightCtrlButton].tooltip, u"RCtrl set key(A)");
  EXPECT_FALSE(keys[0].selected);  // A is assigned in profile 0 only
  EXPECT_EQ(keys[0].tooltip, u"A");
  EXPECT_EQ(SummariseKeys(texts, record, 0)[0].tooltip, u"A set key(B)");
}

TEST(KeySummary, KeyViewShowsEverythingUnassignedWhileNoProfileIsActive) {
  const test::FakeTexts texts = Texts();
  ProfileRecord record;
  BuildDefaultRecord(record);
  // Every entry of every block gets kind 1, so any button that looked at an entry would come out
  // selected. With profile -1 none does, and the tooltips fall back to the bare key name.
  for (int block = 0; block < kKeyBlocks; ++block) {
    for (int slot = 0; slot < kEntriesPerBlock; ++slot) EntryAt(record, block, slot) = Entry(1, 0);
  }
  for (const KeySummary& s : SummariseGKeys(texts, record, -1, true)) EXPECT_FALSE(s.selected);
  const auto keys = SummariseKeys(texts, record, -1);
  for (const KeySummary& s : keys) EXPECT_FALSE(s.selected);
  EXPECT_EQ(keys[kRightCtrlButton].tooltip, u"RCtrl");
}

TEST(KeySummary, EntryIsShownByAGKeyOfItsBankOrByAKeyButton) {
  struct Case {
    int entry;
    bool bankB;
    ShownButton::Group group;
    int index;
  };
  // G-key slots map only within their own bank, and the other bank's slots give kNone. Key slots
  // map to a key button whatever the bank, but only where a button exists. An index past one block
  // (512 + kKeyA), or a negative one, gives kNone with index -1.
  const Case cases[] = {
      {256, false, ShownButton::kGKey, 0},          {264, false, ShownButton::kGKey, 8},
      {265, false, ShownButton::kNone, -1},         {265, true, ShownButton::kGKey, 0},
      {273, true, ShownButton::kGKey, 8},           {256, true, ShownButton::kNone, -1},
      {kKeyA, true, ShownButton::kKey, 0},          {0x9D, false, ShownButton::kKey, kRightCtrlButton},
      {0x54, false, ShownButton::kNone, -1},         // SysReq: a key without a button
      {0xB6, false, ShownButton::kNone, -1},         // the second Right Shift slot
      {512 + kKeyA, false, ShownButton::kNone, -1},  // not an index within a block
      {-1, false, ShownButton::kNone, -1},
  };
  for (const Case& c : cases) {
    const ShownButton shown = ButtonShowingEntry(c.entry, c.bankB);
    EXPECT_EQ(shown.group, c.group) << c.entry << " bank B " << c.bankB;
    EXPECT_EQ(shown.index, c.index) << c.entry << " bank B " << c.bankB;
  }
}

// Every entry of the record carries non-zero bytes, so a reset shows exactly
// which entries it cleared.
void FillEveryEntry(ProfileRecord& record) {
  // Each entry gets kind 2, its own index as the code, a non-zero value and non-zero reserved
  // fields. The G-key slots of every block are then overwritten with a macro entry that carries
  // the key's default identifier.
  for (int i = 0; i < kEntryCount; ++i) record.header->entries[i] = KeyEntry{2, uint16_t(i), 0x1E, 1, 2};
  for (int g = 0; g < kGKeyCount; ++g) {
    for (int block = 0; block < kKeyBlocks; ++block) {
      EntryAt(record, block, kFirstGKeySlot + g) = Entry(4, 7, DefaultGKeyIdentifier(g));
    }
  }
}

// True only when all five fields are zero.
bool IsZero(const KeyEntry& e) { return !e.kind && !e.code && !e.value && !e.reserved8 && !e.reserved12; }

// Runs for both banks because the set of shown slots depends on the bank. ButtonShowingEntry
// decides which slots count as shown. Those in block 1 must end up all zero, and every other entry
// in every block must match its bytes from before the reset.
TEST(KeySummary, ResetClearsWhatTheKeyViewShowsOfTheActiveProfile) {
  for (const bool bankB : {false, true}) {
    ProfileRecord record;
    BuildDefaultRecord(record);
    FillEveryEntry(record);
    record.strings[EntryIndex(1, kKeyA)] = u"notepad.exe";
    const HeaderArea before = *record.header;

    ASSERT_TRUE(ResetShownEntries(record, 1, bankB));
    int cleared = 0;
    for (int block = 0; block < kKeyBlocks; ++block) {
      for (int slot = 0; slot < kEntriesPerBlock; ++slot) {
        const bool shown = ButtonShowingEntry(slot, bankB).group != ShownButton::kNone;
        const KeyEntry& after = EntryAt(record, block, slot);
        if (block == 1 && shown) {
          EXPECT_TRUE(IsZero(after)) << "slot " << slot << " bank B " << bankB;
          ++cleared;
        } else {
          EXPECT_EQ(std::memcmp(&after, &before.entries[EntryIndex(block, slot)], sizeof after), 0)
              << "block " << block << " slot " << slot << " bank B " << bankB;
        }
      }
    }
    // The number of shown slots cleared in block 1 must equal one bank's G-keys plus the key
    // buttons.
    EXPECT_EQ(cleared, kGKeysPerBank + kKeyButtonCount);
    EXPECT_EQ(record.strings[EntryIndex(1, kKeyA)], u"notepad.exe");  // texts are not entries
  }
}

TEST(KeySummary, ResetChangesNothingWhileNoProfileIsActive) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  FillEveryEntry(record);
  const HeaderArea before = *record.header;
  // Profile -1 makes the reset report false, and the memcmp then checks the whole header area byte
  // for byte.
  EXPECT_FALSE(ResetShownEntries(record, -1, false));
  EXPECT_EQ(std::memcmp(record.header.get(), &before, sizeof before), 0);
}

}  // namespace
}  // namespace tavrel::mainwnd
