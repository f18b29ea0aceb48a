/*
 * Lays out the keyboard's macro area and reads it back. ComputeMacroAreaSizes sums each macro's
 * share from MacroAreaShare, and CheckMacroFit compares the two sums with the keyboard's capacity
 * to choose names, no names or refusal. EncodeMacroArea then writes the header, the offset table
 * and one block per macro at the chosen length, packing each action through MacroMatrixOfCode and
 * EncodeMacroAction. DecodeMacroArea walks the same layout in reverse. It checks every offset and
 * length against the bytes given and stops at the first block that does not fit.
 */
#include "macro/macro_area.h"

#include <algorithm>
#include <cstring>

#include "model/key_codes.h"
#include "model/little_endian.h"
#include "model/text_format.h"

namespace tavrel {
namespace {

// Action count (2 bytes), cycles (1) and name length (1) open each block.
constexpr size_t kBlockHeaderBytes = 4;
constexpr size_t kActionBytes = 4;
// A record's name holds 250 units with its terminator.
constexpr size_t kMaxNameUnits = kMacroNameUnits - 1;

// The record's own bounds hold even for a record read from a damaged file.
size_t ActionCountOf(const MacroRecord& macro) { return std::min<size_t>(macro.actionCount, kMaxActions); }
// Stops at 249 units even without a terminator, so a damaged record still yields a bounded length.
size_t NameUnitsOf(const MacroRecord& macro) {
  size_t n = 0;
  while (n < kMaxNameUnits && macro.name[n] != 0) ++n;
  return n;
}

// Code 0 and codes from kKeyFirstGKey on get usage 0, which MacroMatrixOfCode turns into an
// all-zero matrix.
uint8_t UsageByteOfCode(KeyCode code) {
  if (code == 0 || code >= kKeyFirstGKey) return 0;
  return DescriptorOfSlot(SlotOfCode(code)).usage;
}

}  // namespace

// Each block costs its 2-byte offset entry, the 4-byte block header and 4 bytes per action; a name
// adds 2 bytes a unit. For 3 actions and a 5-unit name: 2 + 4 + 12 = 18 without the name, 28 with
// it.
MacroAreaSizes MacroAreaShare(size_t actionCount, size_t nameUnits) {
  const auto without =
      static_cast<uint32_t>(2 + kBlockHeaderBytes + kActionBytes * std::min<size_t>(actionCount, kMaxActions));
  return {without, without + static_cast<uint32_t>(2 * nameUnits)};
}

MacroAreaSizes ComputeMacroAreaSizes(const std::vector<MacroRecord>& macros) {
  // Both sizes start at the 16-byte header, and the clamping helpers make the sum match what
  // EncodeMacroArea writes for the same table.
  MacroAreaSizes sizes{static_cast<uint32_t>(kMacroAreaHeaderBytes), static_cast<uint32_t>(kMacroAreaHeaderBytes)};
  for (const MacroRecord& macro : macros) {
    const MacroAreaSizes share = MacroAreaShare(ActionCountOf(macro), NameUnitsOf(macro));
    sizes.withoutNames += share.withoutNames;
    sizes.withNames += share.withNames;
  }
  return sizes;
}

// Names are dropped only when the area fits without them but not with them. Sizes 500 and 620
// against a capacity of 560 give kWithoutNames with 500; a capacity of 480 refuses.
MacroFitDecision CheckMacroFit(const MacroAreaSizes& sizes, uint32_t capacity) {
  if (capacity < sizes.withoutNames) return {MacroFit::kRefuse, 0};
  if (capacity >= sizes.withNames) return {MacroFit::kWithNames, sizes.withNames};
  return {MacroFit::kWithoutNames, sizes.withoutNames};
}

// The tests run in order: usages 0xF1..0xF5 come first, then a non-zero modifier mask (class 2,
// payload 1, the bit), then 0x81..0x83. Any other usage becomes class 2, payload 2, the usage
// itself.
void MacroMatrixOfCode(KeyCode code, uint8_t matrix[3]) {
  const uint8_t usage = UsageByteOfCode(code);
  const uint8_t modifierBit = ModifierMaskOfCode(code);
  matrix[0] = matrix[1] = matrix[2] = 0;
  if (usage == 0 || usage == 0xFF) return;
  if (usage >= 0xF1 && usage <= 0xF3) {
    // 0xF1, 0xF2 and 0xF3 map to the bits 1, 2 and 4.
    static constexpr uint8_t kButtons[] = {1, 2, 4};
    matrix[0] = 1, matrix[1] = 1, matrix[2] = kButtons[usage - 0xF1];
  } else if (usage == 0xF4 || usage == 0xF5) {
    matrix[0] = 1, matrix[1] = 5, matrix[2] = usage == 0xF4 ? 0x01 : 0xFF;
  } else if (modifierBit != 0) {
    matrix[0] = 2, matrix[1] = 1, matrix[2] = modifierBit;
  } else if (usage >= 0x81 && usage <= 0x83) {
    // Payload 2 stays 0 for this class.
    matrix[0] = 4, matrix[1] = usage;
  } else {
    matrix[0] = 2, matrix[1] = 2, matrix[2] = usage;
  }
}

// The wait goes into the low 12 bits in tens of milliseconds, rounded down, the matrix class into
// bits 12..14 and a press into bit 15. A 250 ms press of class 2 gives 25 | 0x2000 | 0x8000 =
// 0xA019.
void EncodeMacroAction(const MacroAction& action, uint8_t out[4]) {
  uint8_t matrix[3];
  MacroMatrixOfCode(action.keyCode, matrix);
  // Waits beyond the 12-bit field (only recorded ones can be) keep their low bits.
  uint16_t word = static_cast<uint16_t>(((action.delayMs / 10) & 0x0FFF) | ((matrix[0] & 7) << 12));
  // Any value other than 1 counts as a press; DecodeMacroArea reads a set bit 15 back as release
  // 0.
  if (action.release != 1) word |= 0x8000;
  WriteU16(out, word);
  out[2] = matrix[1];
  out[3] = matrix[2];
}

std::vector<uint8_t> EncodeMacroArea(const std::vector<MacroRecord>& macros, uint32_t length, bool withNames) {
  const size_t n = macros.size();
  // Built at full size, then cut to the length asked for, so a short length
  // never makes the encoder write past the buffer.
  const MacroAreaSizes sizes = ComputeMacroAreaSizes(macros);
  std::vector<uint8_t> area(std::max<size_t>(length, withNames ? sizes.withNames : sizes.withoutNames));
  // Marker at 0, announced length at 2, macro count at 4 and names flag at 6; bytes 8..15 stay
  // zero from the vector's initialisation.
  WriteU16(&area[0], kMacroAreaMarker);
  WriteU16(&area[2], static_cast<uint16_t>(length));
  WriteU16(&area[4], static_cast<uint16_t>(n));
  WriteU16(&area[6], withNames ? 1 : 0);
  // Blocks start right after the offset table: with 2 macros the first block is at 16 + 4 = 20.
  // Each table entry holds its block's offset from the area's start.
  size_t offset = kMacroAreaHeaderBytes + 2 * n;
  for (size_t i = 0; i < n; ++i) {
    const MacroRecord& macro = macros[i];
    const size_t actions = ActionCountOf(macro);
    // Without names the name-length byte is 0 and no units follow, which the decoder reads as an
    // unnamed macro.
    const size_t nameUnits = withNames ? NameUnitsOf(macro) : 0;
    WriteU16(&area[kMacroAreaHeaderBytes + 2 * i], static_cast<uint16_t>(offset));
    WriteU16(&area[offset], static_cast<uint16_t>(actions));
    area[offset + 2] = std::max<uint8_t>(macro.cycles, 1);  // a file's 0 is outside the keyboard's 1..255
    area[offset + 3] = static_cast<uint8_t>(nameUnits);
    offset += kBlockHeaderBytes;
    for (size_t a = 0; a < actions; ++a, offset += kActionBytes) {
      EncodeMacroAction(macro.actions[a], &area[offset]);
    }
    for (size_t u = 0; u < nameUnits; ++u, offset += 2) WriteU16(&area[offset], macro.name[u]);
  }
  // Cuts the surplus, or pads with zeros when `length` exceeds the encoding.
  area.resize(length);
  return area;
}

// The header and the offset table must lie within `bytes` before any block is read. Each block is
// checked with its actions and name before anything of it is taken, so a damaged block is never
// half appended.
DecodedMacroArea DecodeMacroArea(const uint8_t* area, size_t bytes, const std::u16string& namePrefix) {
  DecodedMacroArea result{{}, false};
  if (bytes < kMacroAreaHeaderBytes || !HasMacroAreaMarker(area, bytes)) return result;
  const size_t n = ReadU16(area + 4);
  if (kMacroAreaHeaderBytes + 2 * n > bytes) return result;
  result.macros.reserve(std::min<size_t>(n, kMaxMacros));
  // A record holds at most 100 macros: an area announcing more is damaged.
  for (size_t i = 0; i < n; ++i) {
    // Reaching the 101st entry ends the decode with `intact` still false.
    if (i == size_t{kMaxMacros}) return result;
    size_t offset = ReadU16(area + kMacroAreaHeaderBytes + 2 * i);
    if (offset + kBlockHeaderBytes > bytes) return result;
    const size_t actions = ReadU16(area + offset);
    const size_t nameUnits = area[offset + 3];
    // A name longer than a record holds is cut below, not taken as damage.
    if (actions > kMaxActions || offset + kBlockHeaderBytes + kActionBytes * actions + 2 * nameUnits > bytes) {
      return result;
    }
    MacroRecord& macro = result.macros.emplace_back();
    // Zeroing leaves the name terminated after the copy below, which writes at most 249 units.
    std::memset(&macro, 0, sizeof macro);
    // Cycles are taken as read, 0 included; EncodeMacroArea raises a 0 to 1 when writing it again.
    macro.cycles = area[offset + 2];
    macro.id = static_cast<uint16_t>(i + 1);
    macro.actionCount = static_cast<uint16_t>(actions);
    offset += kBlockHeaderBytes;
    for (size_t a = 0; a < actions; ++a, offset += kActionBytes) {
      const uint16_t word = ReadU16(area + offset);
      const uint8_t matrix[3] = {static_cast<uint8_t>((word >> 12) & 7), area[offset + 2], area[offset + 3]};
      // The inverse of EncodeMacroAction: 0x2019 gives 250 ms, class 2 and, with bit 15 clear, a
      // release.
      macro.actions[a].delayMs = (word & 0x0FFFu) * 10;
      macro.actions[a].release = (word & 0x8000) ? 0 : 1;
      macro.actions[a].keyCode = CodeOfMatrix(matrix);
    }
    std::u16string name;
    if (nameUnits != 0) {
      for (size_t u = 0; u < nameUnits; ++u) name.push_back(ReadU16(area + offset + 2 * u));
    } else {
      // The second macro, unnamed, with prefix u"Macro" becomes "Macro2".
      name = namePrefix + FormatNumber(u"%d", static_cast<long long>(i) + 1);
    }
    // Read and generated names alike are cut to 249 units.
    name.resize(std::min(name.size(), kMaxNameUnits));
    std::copy(name.begin(), name.end(), macro.name);
  }
  result.intact = true;
  return result;
}

bool HasMacroAreaMarker(const uint8_t* header, size_t bytes) {
  return bytes >= 2 && ReadU16(header) == kMacroAreaMarker;
}

size_t MacroAreaLengthFromHeader(const uint8_t* header, size_t bytes) {
  if (bytes < kMacroAreaHeaderBytes) return 0;
  if (!HasMacroAreaMarker(header, bytes)) return kMacroAreaHeaderBytes;
  return ReadU16(header + 2);
}

}  // namespace tavrel
