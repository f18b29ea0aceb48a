/*
 * Turns a loaded profile record into an ordered JSON object, so fields print in the order written
 * here. The header fields come first, then the non-empty key entries with their block and slot,
 * then each macro with its name and actions.
 */
#include "cli/profile_dump.h"

#include <algorithm>

#include "model/text_format.h"

namespace tavrel::cli {

using json = nlohmann::ordered_json;

namespace {

json DumpHeader(const FileHeader& h) {
  return {{"magic", h.magic},
          {"headerLength", h.headerLength},
          {"version", h.version},
          {"one", h.one},
          {"totalLength", h.totalLength},
          {"entryCount", h.entryCount},
          {"macroCount", h.macroCount},
          {"stringBytes", h.stringBytes},
          {"reserved20", h.reserved20},
          {"reserved24", h.reserved24},
          {"reserved28", h.reserved28},
          {"flag", h.flag},
          {"checksum", h.checksum}};
}

json DumpMacro(const MacroRecord& macro) {
  // The name ends at the first NUL, or at kMacroNameUnits units when there is none.
  const size_t nameUnits = std::find(macro.name, macro.name + kMacroNameUnits, u'\0') - macro.name;
  json actions = json::array();
  // At most kMaxActions actions are written, even when actionCount claims more.
  for (size_t a = 0; a < std::min<size_t>(macro.actionCount, kMaxActions); ++a) {
    const MacroAction& action = macro.actions[a];
    actions.push_back({{"keyCode", action.keyCode}, {"release", action.release}, {"delayMs", action.delayMs}});
  }
  return {{"id", macro.id},
          {"name", Utf8FromUtf16(std::u16string(macro.name, nameUnits))},
          {"cycles", macro.cycles},
          {"actions", std::move(actions)}};
}

}  // namespace

json DumpProfile(const ProfileRecord& record) {
  json entries = json::array();
  for (int i = 0; i < kEntryCount; ++i) {
    const KeyEntry& e = record.header->entries[i];
    // Entries whose kind, code and value are all zero are left out.
    if (e.kind == 0 && e.code == 0 && e.value == 0) continue;
    // An index of n times kEntriesPerBlock plus s is reported as block n, slot s.
    json entry = {{"block", i / kEntriesPerBlock},
                  {"slot", i % kEntriesPerBlock},
                  {"kind", e.kind},
                  {"code", e.code},
                  {"value", e.value}};
    if (KindCarriesText(e.kind)) {
      const TextSlot& text = record.strings[i];
      // An empty text slot prints as null, which keeps it apart from an empty string.
      entry["text"] = text ? json(Utf8FromUtf16(*text)) : json(nullptr);
    }
    entries.push_back(std::move(entry));
  }
  json macros = json::array();
  for (const MacroRecord& macro : record.macros) macros.push_back(DumpMacro(macro));
  return {{"header", DumpHeader(record.header->file)}, {"entries", std::move(entries)}, {"macros", std::move(macros)}};
}

}  // namespace tavrel::cli
