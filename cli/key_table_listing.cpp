/*
 * Lists a key table with one line per key position. Each line pairs the three raw bytes the
 * keyboard holds with the summary that the window's key-summary code builds for that key.
 */
#include "cli/key_table_listing.h"

#include <cstdio>

#include "mainwnd/key_summary.h"
#include "model/key_codes.h"
#include "model/text_format.h"

namespace tavrel::cli {

std::string KeyTableListing(const KeyMap& table, const KeyMap& defaultMap, const ProfileRecord& record, int profile,
                            const TextSource& texts) {
  std::string listing;
  for (int position = 0; position < kKeyPositions; ++position) {
    // Positions come from the factory map, so a position whose factory code is zero is skipped
    // even if the table holds bytes there.
    const KeyCode code = CodeOfMatrix(&defaultMap[3 * position]);
    if (code == 0) continue;
    const uint8_t* held = &table[3 * position];
    char head[32];
    // Example: position 5 holding 01 2a 00 gives "  5  01 2a 00  ".
    std::snprintf(head, sizeof head, "%3d  %02x %02x %02x  ", position, held[0], held[1], held[2]);
    const mainwnd::KeySummary summary =
        mainwnd::SummariseKey(texts, record, code, EntryAt(record, profile, SlotOfCode(code)));
    listing += head + Utf8FromUtf16(summary.tooltip) + "\n";
  }
  return listing;
}

}  // namespace tavrel::cli
