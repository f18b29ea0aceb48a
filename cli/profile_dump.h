// A profile record as one JSON object, for people and scripts.
#pragma once
#include <nlohmann/json.hpp>

#include "model/profile_record.h"

namespace tavrel::cli {

// "header": the file header's fields; "entries": every key entry with a kind,
// code or value ("text" for kinds 3 and 6); "macros": the macro table.
nlohmann::ordered_json DumpProfile(const ProfileRecord& record);

}  // namespace tavrel::cli
