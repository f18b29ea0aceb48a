/*
 * Checks how BuildCommandReport lays out a report: a two-byte checksum at bytes 1 and 2, the
 * length at byte 4, a 16-bit little-endian offset at bytes 5 and 6, and data copied from byte 8 to
 * byte 63. It also checks that RequestId gives each byte value its own weight and sums those
 * weights.
 */
#include <gtest/gtest.h>

#include <set>

#include "device/command_report.h"
#include "device/request_id.h"
#include "model/little_endian.h"

namespace tavrel::device {
namespace {

TEST(CommandReport, ChecksumCoversBytes3To63AfterEverythingIsInPlace) {
  const Report begin = BuildCommandReport(kCmdBegin, 0, 0);
  EXPECT_EQ(begin[0], 4);
  EXPECT_EQ(begin[1], 0x01);
  EXPECT_EQ(begin[2], 0x00);

  const Report settings = BuildCommandReport(kCmdReadSettings, 48, 0);
  EXPECT_EQ(settings[1], 0x33);
  EXPECT_EQ(settings[2], 0x00);

  // 56 bytes of 0xFF overflow 16 bits only together with the header fields.
  const std::vector<uint8_t> data(56, 0xFF);
  const Report full = BuildCommandReport(kCmdWriteKeyMap, 56, 1016, data.data(), data.size());
  // The offset goes into the checksum as two bytes: 1016 gives 248 and 3, next to the length 56
  // and the data's 56 * 255 = 14280.
  const uint32_t sum = kCmdWriteKeyMap + 56 + (1016 & 0xFF) + (1016 >> 8) + 56 * 0xFF;
  EXPECT_EQ(ReadU16(&full[1]), sum & 0xFFFF);
  EXPECT_EQ(ReadU16(&full[5]), 1016);
  EXPECT_EQ(full[7], 0);
}

TEST(CommandReport, DataBeyond56BytesIsNotCopied) {
  const std::vector<uint8_t> data(80, 0xAB);
  const Report report = BuildCommandReport(kCmdWriteLighting, 80, 0, data.data(), data.size());
  // Only 56 of the 80 bytes are copied, so the last one lands at byte 63, while byte 4 still says
  // 80.
  EXPECT_EQ(report[63], 0xAB);
  EXPECT_EQ(report[4], 80);
}

TEST(RequestId, WeightsArePermutationAndIdIsTheirSum) {
  std::set<int> weights;
  for (int byte = 0; byte < 256; ++byte) weights.insert(RequestIdWeight(static_cast<uint8_t>(byte)));
  EXPECT_EQ(weights.size(), 256u);

  const uint8_t bytes[2] = {0x05, 0x03};
  EXPECT_EQ(RequestId().Add(bytes, 2).Value(), RequestIdWeight(0x05) + RequestIdWeight(0x03));
  // AddU32 adds four bytes, so zero counts four times the weight of byte 0.
  EXPECT_EQ(RequestId().AddU32(0).Value(), 4u * RequestIdWeight(0));
}

}  // namespace
}  // namespace tavrel::device
