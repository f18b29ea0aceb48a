// The macro page's capacity line: how much of the keyboard's macro memory the
// table being edited would take, and whether it fits, before the user applies.
#pragma once
#include <cstdint>
#include <string>

#include "macro/macro_area.h"
#include "macro/macro_list.h"
#include "model/text_source.h"

namespace tavrel::macro {

struct MacroCapacity {
  MacroFit fit;
  uint32_t usedBytes;      // what the upload would send (the smaller size when refused)
  uint32_t capacityBytes;  // 0 while the keyboard's capacity is not known
};

// The list's table as Apply would commit it, the selected macro holding
// `selectedActions` actions (its rows, which it takes at the next save).
MacroCapacity CapacityOf(const MacroList& list, int selected, size_t selectedActions, uint32_t capacityBytes);
// The line the page shows for it, in the current language.
std::u16string CapacityLine(const TextSource& texts, const MacroCapacity& capacity);

}  // namespace tavrel::macro
