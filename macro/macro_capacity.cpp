/*
 * Works out, for the macro page, the area's sizes if the table were applied now and what
 * CheckMacroFit decides for the keyboard's capacity. It then turns that decision into the line of
 * text the page shows.
 */
#include "macro/macro_capacity.h"

#include "model/text_format.h"

namespace tavrel::macro {
namespace {

// The area's sizes, counted the way the upload encodes it.
MacroAreaSizes SizesOf(const MacroList& list, int selected, size_t selectedActions) {
  MacroAreaSizes sizes{static_cast<uint32_t>(kMacroAreaHeaderBytes), static_cast<uint32_t>(kMacroAreaHeaderBytes)};
  for (size_t i = 0; i < list.Size(); ++i) {
    const MacroRecord& macro = list.At(i);
    // The selected macro is counted with its edited row count rather than the count its record
    // holds; a `selected` of -1 matches no macro.
    const size_t actions = static_cast<int>(i) == selected ? selectedActions : macro.actionCount;
    const MacroAreaSizes share = MacroAreaShare(actions, NameOf(macro).size());
    sizes.withoutNames += share.withoutNames;
    sizes.withNames += share.withNames;
  }
  return sizes;
}

}  // namespace

MacroCapacity CapacityOf(const MacroList& list, int selected, size_t selectedActions, uint32_t capacityBytes) {
  const MacroAreaSizes sizes = SizesOf(list, selected, selectedActions);
  const MacroFitDecision decision = CheckMacroFit(sizes, capacityBytes);
  // A refused table reports its smaller, name-less size, the least it would need.
  const uint32_t used = decision.fit == MacroFit::kRefuse ? sizes.withoutNames : decision.areaSize;
  return {decision.fit, used, capacityBytes};
}

std::u16string CapacityLine(const TextSource& texts, const MacroCapacity& capacity) {
  // A capacity of 0 means it is not known yet, so no sizes are shown.
  if (capacity.capacityBytes == 0) return texts.Text("MACRO_CAPACITY_UNKNOWN");
  const char* key = "MACRO_CAPACITY_FITS";
  if (capacity.fit == MacroFit::kWithoutNames) key = "MACRO_CAPACITY_WITHOUT_NAMES";
  if (capacity.fit == MacroFit::kRefuse) key = "MACRO_CAPACITY_TOO_LARGE";
  const std::u16string separator = GroupSeparator(texts);
  // The used size is formatted into the text first and the capacity into that result, both grouped
  // with the language's separator.
  return FormatNumber(FormatNumber(texts.Text(key), capacity.usedBytes, separator), capacity.capacityBytes, separator);
}

}  // namespace tavrel::macro
