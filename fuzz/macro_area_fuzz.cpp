// Decoding a macro area read from a keyboard whose memory may be corrupt, and
// encoding what was decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "macro/macro_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavrel;
  const std::u16string prefix = u"Macro ";
  const DecodedMacroArea decoded = DecodeMacroArea(data, size, prefix);
  const MacroAreaSizes sizes = ComputeMacroAreaSizes(decoded.macros);
  const std::vector<uint8_t> area = EncodeMacroArea(decoded.macros, sizes.withNames, true);
  // What was decoded encodes into an area that decodes to as many macros.
  const DecodedMacroArea again = DecodeMacroArea(area.data(), area.size(), prefix);
  if (sizes.withNames <= 0xFFFF && (!again.intact || again.macros.size() != decoded.macros.size())) std::abort();
  return 0;
}
