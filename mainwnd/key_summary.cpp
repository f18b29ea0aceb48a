#include "mainwnd/key_summary.h"

#include <algorithm>

#include "model/key_names.h"
#include "model/text_format.h"

namespace tavrel::mainwnd {
namespace {

constexpr int kFunctionCount = 11;  // "FUNC_KEY_DESC1".."FUNC_KEY_DESC11"

// Name of the macro a kind-4 entry plays; empty when no macro has the id (the
// lookup gives position 0 then, so its answer is checked).
std::u16string MacroName(const std::vector<MacroRecord>& macros, uint16_t id) {
  if (macros.empty()) return {};
  const MacroRecord& macro = macros[MacroPositionById(macros, id)];
  if (macro.id != id) return {};
  return std::u16string(macro.name, std::find(macro.name, macro.name + kMacroNameUnits, u'\0'));
}

// Values outside the multimedia table or the function list name nothing: the
// tooltip still says which kind of assignment the key carries.
std::u16string MultimediaName(const TextSource& texts, uint16_t index) {
  if (index >= kMultimediaCount) return {};
  return KeyName(texts, CodeOfSlot(kMultimediaTable[index].slot));
}

std::u16string FunctionName(const TextSource& texts, uint16_t position) {
  if (position >= kFunctionCount) return {};
  const std::u16string key = FormatNumber(u"FUNC_KEY_DESC%d", position + 1);
  return texts.Text(Utf8FromUtf16(key));
}

KeySummary Summarise(const TextSource& texts, const ProfileRecord& record, std::u16string heading,
                     const KeyEntry& entry) {
  KeySummary summary{entry.kind != kKindDefault, std::move(heading)};
  if (!summary.selected) return summary;
  std::u16string& text = summary.tooltip;
  text += texts.Text("KEY_PROMPT_SET");
  const uint16_t value = static_cast<uint16_t>(entry.value);
  switch (entry.kind) {
    case kKindSingleKey: text += texts.Text("KEY_PROMPT_SINGLE") + KeyName(texts, value) + u")"; break;
    case kKindMacro: text += texts.Text("KEY_PROMPT_MACRO") + MacroName(record.macros, value) + u")"; break;
    case kKindMultimedia: text += texts.Text("KEY_PROMPT_MEDIA") + MultimediaName(texts, value) + u")"; break;
    case kKindFunction: text += texts.Text("KEY_PROMPT_FUNCTION") + FunctionName(texts, value) + u")"; break;
    default:  // kinds without a value to show, and kinds this program does not know
      break;
  }
  return summary;
}

// The active profile is -1 until the keyboard told it.
bool HasActiveBlock(const ProfileRecord& record, int activeProfile) {
  return record.header && activeProfile >= 0 && activeProfile < kProfileCount;
}

// The active profile's entry at a slot; an all-zero entry while no profile is active.
const KeyEntry& ShownEntry(const ProfileRecord& record, int activeProfile, int slot) {
  static const KeyEntry kUnassigned{};
  return HasActiveBlock(record, activeProfile) ? EntryAt(record, activeProfile, slot) : kUnassigned;
}

}  // namespace

KeySummary SummariseKey(const TextSource& texts, const ProfileRecord& record, KeyCode code, const KeyEntry& entry) {
  return Summarise(texts, record, KeyName(texts, code), entry);
}

KeySummary SummariseGKey(const TextSource& texts, const ProfileRecord& record, int gKeyNumber, const KeyEntry& entry) {
  return Summarise(texts, record, FormatNumber(u"G%d", gKeyNumber + 1), entry);
}

std::array<KeySummary, kGKeysPerBank> SummariseGKeys(const TextSource& texts, const ProfileRecord& record,
                                                     int activeProfile, bool bankB) {
  std::array<KeySummary, kGKeysPerBank> summaries;
  for (int i = 0; i < kGKeysPerBank; ++i) {
    summaries[i] = SummariseGKey(texts, record, i, ShownEntry(record, activeProfile, GKeySlot(i, bankB)));
  }
  return summaries;
}

std::array<KeySummary, kKeyButtonCount> SummariseKeys(const TextSource& texts, const ProfileRecord& record,
                                                      int activeProfile) {
  std::array<KeySummary, kKeyButtonCount> summaries;
  for (size_t i = 0; i < summaries.size(); ++i) {
    const KeyCode code = kKeyButtons[i].code;
    summaries[i] = SummariseKey(texts, record, code, ShownEntry(record, activeProfile, SlotOfCode(code)));
  }
  return summaries;
}

ShownButton ButtonShowingEntry(int entryIndex, bool bankB) {
  for (int i = 0; i < kGKeysPerBank; ++i) {
    if (GKeySlot(i, bankB) == entryIndex) return {ShownButton::kGKey, i};
  }
  for (size_t i = 0; i < kKeyButtons.size(); ++i) {
    if (SlotOfCode(kKeyButtons[i].code) == entryIndex) return {ShownButton::kKey, static_cast<int>(i)};
  }
  return {};
}

bool ResetShownEntries(ProfileRecord& record, int activeProfile, bool bankB) {
  if (!HasActiveBlock(record, activeProfile)) return false;
  for (int i = 0; i < kGKeysPerBank; ++i) EntryAt(record, activeProfile, GKeySlot(i, bankB)) = KeyEntry{};
  for (const KeyButton& button : kKeyButtons) {
    EntryAt(record, activeProfile, SlotOfCode(button.code)) = KeyEntry{};
  }
  return true;
}

}  // namespace tavrel::mainwnd
