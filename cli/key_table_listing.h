// `tavrelctl keys P`: what each position of a key table plays, as the window
// would show it, so the keyboard's bytes can be checked against the window.
#pragma once
#include <string>

#include "model/keyboard_mirror.h"
#include "model/profile_record.h"
#include "model/text_source.h"

namespace tavrel::cli {

// One line per position whose factory code names a key: the position, the
// matrix code the table holds there, and the key's summary (its name, and
// what it is assigned) read from `record`'s block of that profile.
std::string KeyTableListing(const KeyMap& table, const KeyMap& defaultMap, const ProfileRecord& record, int profile,
                            const TextSource& texts);

}  // namespace tavrel::cli
