// The keyboard's macro area: every macro of the record in the compact form the
// keyboard plays from. A 16-byte header, an offset table, then one block per
// macro (action count, cycles, name length, 4-byte actions, optional name).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/key_codes.h"
#include "model/profile_record.h"

namespace tavrel {

constexpr uint16_t kMacroAreaMarker = 0x55AA;
constexpr size_t kMacroAreaHeaderBytes = 16;

struct MacroAreaSizes {
  uint32_t withoutNames;
  uint32_t withNames;
};
MacroAreaSizes ComputeMacroAreaSizes(const std::vector<MacroRecord>& macros);
// What one macro of `actionCount` actions and a name of `nameUnits` units
// adds to both sizes (its offset, block header and actions; and its name).
MacroAreaSizes MacroAreaShare(size_t actionCount, size_t nameUnits);

// What the upload may send for a given keyboard capacity. The user is told of
// a refusal and of dropped names; which text says so is the caller's business.
enum class MacroFit { kRefuse, kWithNames, kWithoutNames };
struct MacroFitDecision {
  MacroFit fit;
  uint32_t areaSize;  // 0 when refused
};
MacroFitDecision CheckMacroFit(const MacroAreaSizes& sizes, uint32_t capacity);

// Encodes the table into an area of `length` bytes (one of the two sizes).
std::vector<uint8_t> EncodeMacroArea(const std::vector<MacroRecord>& macros, uint32_t length, bool withNames);

// The four bytes of one action: wait, class, press flag and matrix payload.
void EncodeMacroAction(const MacroAction& action, uint8_t out[4]);
// Matrix code (class, payload 1, payload 2) a macro action sends for a key code.
void MacroMatrixOfCode(KeyCode code, uint8_t matrix[3]);

struct DecodedMacroArea {
  std::vector<MacroRecord> macros;  // ids 1, 2, 3 ... in area order
  // False when the area ended or pointed outside itself before every macro it
  // announces was read, or announces more than a record holds; `macros` then
  // holds those read before the damage.
  bool intact;
};
// Decodes an area as read from the keyboard; `bytes` is how many were read.
// Never reads outside [area, area + bytes). A macro the area carries without a
// name is named `namePrefix` followed by its number, counted from 1.
DecodedMacroArea DecodeMacroArea(const uint8_t* area, size_t bytes, const std::u16string& namePrefix);

bool HasMacroAreaMarker(const uint8_t* header, size_t bytes);
// Bytes a macro area occupies by its own header: the length field, or only the
// header when the marker is missing. 0 when fewer than 16 bytes are given.
size_t MacroAreaLengthFromHeader(const uint8_t* header, size_t bytes);

}  // namespace tavrel
