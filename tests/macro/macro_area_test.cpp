/*
 * Tests the byte layout of a macro area and the functions built on it. The layout these cases pin
 * down starts with a 16-byte header: the marker 0xAA 0x55, then the little-endian total length,
 * the macro count and a names flag. After the header comes one 2-byte offset per macro. Each
 * macro's block then holds an action count, cycles and a name length, followed by 4 bytes per
 * action and, when names are sent, 2 bytes per name unit. ComputeMacroAreaSizes gives both
 * lengths, CheckMacroFit picks one for a capacity, EncodeMacroArea writes that many bytes, and
 * DecodeMacroArea reads them back and reports whether the area was whole.
 */
#include "macro/macro_area.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/little_endian.h"

namespace tavrel {
namespace {

constexpr KeyCode kKeyA = 0x01E;
const std::u16string kPrefix = u"Macro ";

// Starts from a zeroed struct so the name stays terminated and unused action slots stay zero; the
// name and actions are copied straight into the record's fixed arrays, so callers must keep them
// within those sizes.
MacroRecord Macro(const std::u16string& name, std::vector<MacroAction> actions, uint8_t cycles = 1, uint16_t id = 1) {
  MacroRecord macro;
  std::memset(&macro, 0, sizeof macro);
  std::copy(name.begin(), name.end(), macro.name);
  macro.cycles = cycles;
  macro.id = id;
  macro.actionCount = static_cast<uint16_t>(actions.size());
  std::copy(actions.begin(), actions.end(), macro.actions);
  return macro;
}

// Reads the 16-bit little-endian value at a byte offset, the form of every header, offset and
// count field checked below.
uint16_t U16(const std::vector<uint8_t>& area, size_t at) { return ReadU16(&area[at]); }

TEST(MacroAreaSizes, CountHeaderOffsetsActionsAndNames) {
  // Worked sizes: "ab" with 3 actions is 16 header + 2 offset + 4 block header + 3 × 4 = 34, and
  // its 2 name units add 4 for 38; "sixsix" with 2 actions is 16 + 2 + 4 + 8 = 30, and 6 units add
  // 12 for 42.
  struct Case {
    std::vector<MacroRecord> macros;
    uint32_t without, with;
  } cases[] = {
      {{}, 16, 16},
      {{Macro(u"ab", std::vector<MacroAction>(3))}, 34, 38},
      {{Macro(u"sixsix", {{120, kKeyA, 0}, {0, kKeyA, 1}})}, 30, 42},
      {{Macro(u"", {}), Macro(u"x", {{0, kKeyA, 0}})}, 16 + 4 + 4 + 8, 16 + 4 + 4 + 8 + 2},
  };
  // In the two-macro case there are two offsets, two block headers and one action; only "x" adds
  // name bytes, since the empty name adds none.
  for (const Case& c : cases) {
    const MacroAreaSizes sizes = ComputeMacroAreaSizes(c.macros);
    EXPECT_EQ(sizes.withoutNames, c.without);
    EXPECT_EQ(sizes.withNames, c.with);
  }
}

TEST(MacroFitCheck, RefusesDropsNamesOrSendsNames) {
  // Names are sent when the named size fits, otherwise the nameless size is used, otherwise the
  // area is refused with size 0. Both tests include equality, so exactly 3300 sends names, exactly
  // 3000 drops them and 2999 refuses; a capacity of 0 refuses even the bare header.
  struct Case {
    MacroAreaSizes sizes;
    uint32_t capacity;
    MacroFit fit;
    uint32_t area;
  } cases[] = {
      {{16, 16}, 0, MacroFit::kRefuse, 0},
      {{16, 16}, 128, MacroFit::kWithNames, 16},
      {{3000, 3300}, 3200, MacroFit::kWithoutNames, 3000},
      {{3000, 3300}, 3300, MacroFit::kWithNames, 3300},
      {{3000, 3300}, 3000, MacroFit::kWithoutNames, 3000},
      {{3000, 3300}, 2999, MacroFit::kRefuse, 0},
  };
  for (const Case& c : cases) {
    const MacroFitDecision d = CheckMacroFit(c.sizes, c.capacity);
    EXPECT_EQ(d.fit, c.fit) << c.capacity;
    EXPECT_EQ(d.areaSize, c.area);
  }
}

TEST(MacroAreaEncode, EmptyTableIsAMarkedSixteenByteHeader) {
  // The names flag at byte 6 is 1 because names were asked for, though there are none; the count
  // is 0 and no offsets follow.
  const std::vector<uint8_t> area = EncodeMacroArea({}, 16, true);
  const std::vector<uint8_t> expected = {0xAA, 0x55, 16, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(area, expected);
}

TEST(MacroAreaEncode, LaysOutOffsetsBlocksActionsAndName) {
  const std::vector<MacroRecord> macros = {Macro(u"sixsix", {{120, kKeyA, 0}, {0, kKeyA, 1}}, 3)};
  // 42 is the named size worked out for this macro above, so the area ends right after its last
  // name unit.
  const std::vector<uint8_t> area = EncodeMacroArea(macros, 42, true);
  ASSERT_EQ(area.size(), 42u);
  // Header: total length 42, one macro, names flag set.
  EXPECT_EQ(U16(area, 2), 42);
  EXPECT_EQ(U16(area, 4), 1);
  EXPECT_EQ(U16(area, 6), 1);
  EXPECT_EQ(U16(area, 16), 18);      // first block right after the offset table
  EXPECT_EQ(U16(area, 18), 2);       // action count
  EXPECT_EQ(area[20], 3);            // cycles
  EXPECT_EQ(area[21], 6);            // name length
  EXPECT_EQ(U16(area, 22), 0xA00C);  // 12 x 10 ms, class 2, press
  EXPECT_EQ(area[24], 2);
  EXPECT_EQ(area[25], 0x04);         // keyboard usage of A
  EXPECT_EQ(U16(area, 26), 0x2000);  // release, no wait
  EXPECT_EQ(area[29], 0x04);
  // The name starts at 30, after the 4-byte block header at 18 and two 4-byte actions; its sixth
  // unit is at 40.
  EXPECT_EQ(U16(area, 30), u's');
  EXPECT_EQ(U16(area, 40), u'x');

  // The nameless area is the 30-byte size; both the header flag and the block's name-length byte
  // are 0 even though the record still carries a name.
  const std::vector<uint8_t> bare = EncodeMacroArea(macros, 30, false);
  ASSERT_EQ(bare.size(), 30u);
  EXPECT_EQ(U16(bare, 6), 0);
  EXPECT_EQ(bare[21], 0);

  // A cycle count of 0 (from a file) is played once: the keyboard knows 1 to 255.
  std::vector<MacroRecord> zero = macros;
  zero[0].cycles = 0;
  EXPECT_EQ(EncodeMacroArea(zero, 30, false)[20], 1);
}

TEST(MacroAreaEncode, ActionWordsAndMatrixCodes) {
  // In these cases the word has bit 15 set for a press and clear for a release. A class sits above
  // the low 12 bits: 0x1000 for the mouse codes, 0x2000 for keyboard keys and 0x4000 for system
  // control. The low 12 bits hold the wait in whole 10 ms steps, rounded down: 40000 gives 4000
  // and 15 gives 1. 50000 gives 5000, of which only the low bits 0x388 remain.
  struct Case {
    MacroAction action;
    uint16_t word;
    // Keyboard keys give p1 = 2 and the usage in p2, while modifiers give p1 = 1 and one bit in
    // p2. Codes with no mapping give a bare press word and two zero bytes.
    uint8_t p1, p2;
  } cases[] = {
      {{40000, kKeyA, 0}, 0x8000 | 0x2000 | 4000, 2, 0x04},
      {{15, kKeyA, 0}, 0x8000 | 0x2000 | 1, 2, 0x04},
      {{50000, kKeyA, 1}, 0x2000 | (5000 & 0xFFF), 2, 0x04},  // beyond 12 bits: low bits kept
      {{0, kKeyMouseLeft, 0}, 0x8000 | 0x1000, 1, 1},
      {{0, kKeyMouseMiddle, 1}, 0x1000, 1, 4},
      {{0, kKeyWheelDown, 0}, 0x8000 | 0x1000, 5, 0xFF},
      {{0, kKeyLeftCtrl, 0}, 0x8000 | 0x2000, 1, 0x01},
      {{0, kKeyRightWin, 0}, 0x8000 | 0x2000, 1, 0x80},
      {{0, kKeyRightShift, 0}, 0x8000 | 0x2000, 1, 0x20},
      {{0, 0x15F, 0}, 0x8000 | 0x4000, 0x82, 0},  // Sleep: system control
      {{0, 0, 0}, 0x8000, 0, 0},
      {{0, 0x054, 0}, 0x8000, 0, 0},  // SysReq has no usage
  };
  for (const Case& c : cases) {
    uint8_t bytes[4];
    EncodeMacroAction(c.action, bytes);
    EXPECT_EQ(ReadU16(bytes), c.word) << std::hex << c.action.keyCode;
    EXPECT_EQ(bytes[2], c.p1) << std::hex << c.action.keyCode;
    EXPECT_EQ(bytes[3], c.p2) << std::hex << c.action.keyCode;
  }
}

TEST(MacroAreaDecode, RoundTripKeepsActionsCyclesAndNames) {
  // The ids 42 and 7 are not stored in the area, so decoding renumbers them in area order. All
  // waits are multiples of 10 ms, so they survive the 10 ms steps unchanged. Cycles of 255 fill
  // the byte.
  const std::vector<MacroRecord> macros = {
      Macro(u"first", {{120, kKeyA, 0}, {30, kKeyA, 1}, {0, kKeyMouseRight, 0}}, 5, 42),
      Macro(u"second", {{0, kKeyRightCtrl, 0}, {990, kKeyRightCtrl, 1}}, 255, 7)};
  const MacroAreaSizes sizes = ComputeMacroAreaSizes(macros);
  const std::vector<uint8_t> area = EncodeMacroArea(macros, sizes.withNames, true);
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), kPrefix);
  ASSERT_TRUE(decoded.intact);
  ASSERT_EQ(decoded.macros.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const MacroRecord& got = decoded.macros[i];
    EXPECT_EQ(std::u16string(got.name), std::u16string(macros[i].name));
    EXPECT_EQ(got.id, i + 1);  // ids follow the area order
    EXPECT_EQ(got.cycles, macros[i].cycles);
    ASSERT_EQ(got.actionCount, macros[i].actionCount);
    for (int a = 0; a < got.actionCount; ++a) {
      EXPECT_EQ(got.actions[a].delayMs, macros[i].actions[a].delayMs);
      EXPECT_EQ(got.actions[a].keyCode, macros[i].actions[a].keyCode);
      EXPECT_EQ(got.actions[a].release, macros[i].actions[a].release);
    }
  }
}

TEST(MacroAreaDecode, AreaWithoutNamesNamesMacrosWithThePrefix) {
  const std::vector<MacroRecord> macros = {Macro(u"a", {}), Macro(u"b", {}), Macro(u"c", {})};
  // With names off, each macro decodes as the prefix plus its 1-based position; the names "a", "b"
  // and "c" are lost.
  const std::vector<uint8_t> area = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withoutNames, false);
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), kPrefix);
  ASSERT_EQ(decoded.macros.size(), 3u);
  EXPECT_EQ(std::u16string(decoded.macros[0].name), u"Macro 1");
  EXPECT_EQ(std::u16string(decoded.macros[2].name), u"Macro 3");
  EXPECT_EQ(decoded.macros[2].id, 3);
}

TEST(MacroAreaDecode, ClassesTheEncoderNeverWritesStillDecode) {
  // Consumer Volume Increment, G-key 2, a keyboard function (no key).
  std::vector<uint8_t> area = {0xAA, 0x55, 34,   0,    1,    0,    0,    0,    0,    0,   0,    0,
                               0,    0,    0,    0,    18,   0,    3,    0,    1,    0,   0x00, 0xB0,
                               0xE9, 0x00, 0x00, 0xE0, 0xA2, 0x02, 0x00, 0x50, 0x05, 0x01};
  // The header and offset follow the layout the encoder tests establish, so only the action words
  // exercise the decoder here.
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), kPrefix);
  ASSERT_EQ(decoded.macros.size(), 1u);
  EXPECT_EQ(decoded.macros[0].actions[0].keyCode, 0x130);
  EXPECT_EQ(decoded.macros[0].actions[0].release, 0);
  EXPECT_EQ(decoded.macros[0].actions[1].keyCode, 0x201);
  EXPECT_EQ(decoded.macros[0].actions[2].keyCode, 0);
  EXPECT_EQ(decoded.macros[0].actions[2].release, 1);
}

// A damaged area keeps the macros read before the damage and reads nothing
// outside the bytes given (each case is copied into a buffer of its exact size).
TEST(MacroAreaDecode, DamagedAreasStopAtTheDamage) {
  // Two small named macros give a valid area to damage; each case below is a copy of it, either
  // cut short or with one field overwritten.
  const std::vector<MacroRecord> macros = {Macro(u"one", {{0, kKeyA, 0}}), Macro(u"two", {{0, kKeyA, 1}})};
  const std::vector<uint8_t> good = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withNames, true);
  struct Case {
    const char* what;
    std::vector<uint8_t> area;
    size_t kept;
  } cases[] = {
      {"cut inside the second block", std::vector<uint8_t>(good.begin(), good.end() - 1), 1},
      {"cut inside the offset table", std::vector<uint8_t>(good.begin(), good.begin() + 17), 0},
      {"second offset beyond the end", good, 1},
      {"action count beyond the end", good, 0},
      {"macro count beyond the end", good, 0},
      {"no marker", good, 0},
      {"shorter than a header", std::vector<uint8_t>(good.begin(), good.begin() + 8), 0},
  };
  // Each overwrite breaks one field. The second offset becomes 0xFFFF, the first block's
  // action-count low byte becomes 255 so its actions overrun, the macro count's low byte becomes
  // 255 so the offset table overruns, and the marker loses its first byte.
  cases[2].area[18] = 0xFF, cases[2].area[19] = 0xFF;
  cases[3].area[U16(good, 16)] = 0xFF;
  cases[4].area[4] = 0xFF;
  cases[5].area[0] = 0;
  for (const Case& c : cases) {
    // Each case goes into a heap buffer of exactly its length, so the decoder gets a pointer and a
    // size with nothing readable beyond them.
    auto exact = std::make_unique<uint8_t[]>(c.area.size());
    std::copy(c.area.begin(), c.area.end(), exact.get());
    const DecodedMacroArea decoded = DecodeMacroArea(exact.get(), c.area.size(), kPrefix);
    // Every case must clear intact, however many macros it still kept.
    EXPECT_FALSE(decoded.intact) << c.what;
    EXPECT_EQ(decoded.macros.size(), c.kept) << c.what;
  }
}

// The name length byte reaches 255 while a record holds 249 units and the
// terminator: a longer name is cut, and the macros after it still decode.
TEST(MacroAreaDecode, NameLongerThanARecordHoldsIsCut) {
  const std::vector<MacroRecord> macros = {Macro(u"", {{0, kKeyA, 0}}), Macro(u"next", {})};
  std::vector<uint8_t> area = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withNames, true);
  // The first macro's name goes after its 4-byte block header and its single 4-byte action. 510
  // zero bytes are spliced in there and filled with 255 units cycling a, b, c and so on.
  const size_t first = U16(area, 16), nameAt = first + 4 + 4;
  area.insert(area.begin() + nameAt, 2 * 255, 0);
  for (size_t u = 0; u < 255; ++u) area[nameAt + 2 * u] = uint8_t('a' + u % 26);
  // The name-length byte is at block offset 3.
  area[first + 3] = 255;
  // The second offset moves past the 510 inserted bytes and the header length is rewritten, so the
  // over-long name is the only irregularity and the area must still read as intact.
  const uint16_t second = uint16_t(U16(area, 18) + 2 * 255);
  WriteU16(&area[18], second);
  WriteU16(&area[2], uint16_t(area.size()));
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), kPrefix);
  EXPECT_TRUE(decoded.intact);
  ASSERT_EQ(decoded.macros.size(), 2u);
  const std::u16string name(decoded.macros[0].name);
  // Only kMacroNameUnits - 1 units are kept, leaving room for the terminator, yet the decoder must
  // step over all 255 units to find the second macro.
  EXPECT_EQ(name.size(), size_t{kMacroNameUnits - 1});
  EXPECT_EQ(name.substr(0, 3), u"abc");
  EXPECT_EQ(decoded.macros[0].actions[0].keyCode, kKeyA);
  EXPECT_EQ(std::u16string(decoded.macros[1].name), u"next");
}

// A record holds at most 100 macros; an area announcing more is damaged.
TEST(MacroAreaDecode, MoreMacrosThanARecordHoldsStopAtTheLimit) {
  // kMaxMacros + 1 empty nameless macros: decoding keeps the first kMaxMacros, numbered 1 upward,
  // and flags the area as damaged.
  const std::vector<MacroRecord> macros(kMaxMacros + 1, Macro(u"", {}));
  const std::vector<uint8_t> area = EncodeMacroArea(macros, ComputeMacroAreaSizes(macros).withoutNames, false);
  const DecodedMacroArea decoded = DecodeMacroArea(area.data(), area.size(), kPrefix);
  EXPECT_FALSE(decoded.intact);
  ASSERT_EQ(decoded.macros.size(), size_t{kMaxMacros});
  EXPECT_EQ(decoded.macros.back().id, kMaxMacros);
}

TEST(MacroAreaHeader, LengthFromTheAreasOwnHeader) {
  // 38 is the named size of "ab" with 3 actions; the length comes back from the header field.
  const std::vector<uint8_t> area = EncodeMacroArea({Macro(u"ab", std::vector<MacroAction>(3))}, 38, true);
  EXPECT_EQ(MacroAreaLengthFromHeader(area.data(), area.size()), 38u);
  // A zeroed 16-byte header still yields 16, the size of the header alone.
  const std::vector<uint8_t> blank(16, 0);
  EXPECT_EQ(MacroAreaLengthFromHeader(blank.data(), blank.size()), 16u);
}

}  // namespace
}  // namespace tavrel
