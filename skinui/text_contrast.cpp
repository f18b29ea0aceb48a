/*
 * Turns sRGB colours into relative luminance, derives the contrast ratio from two luminances, and
 * finds a readable text colour by blending towards black or white in 64 equal steps until the
 * ratio is met.
 */
#include "skinui/text_contrast.h"

#include <cmath>

namespace tavrel {
namespace {

double Channel(uint32_t colour, int shift) {
  const double c = ((colour >> shift) & 0xFF) / 255.0;
  // Undoes the sRGB transfer curve, giving linear light from 0 to 1.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t colour) {
  return 0.2126 * Channel(colour, 0) + 0.7152 * Channel(colour, 8) + 0.0722 * Channel(colour, 16);
}

// Each channel moved the fraction t of the way towards the target (0 or 255).
uint32_t Towards(uint32_t colour, uint32_t target, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double from = (colour >> shift) & 0xFF;
    const double to = (target >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
  }
  return out;
}

}  // namespace

double ContrastRatio(uint32_t first, uint32_t second) {
  const double a = Luminance(first), b = Luminance(second);
  return a > b ? (a + 0.05) / (b + 0.05) : (b + 0.05) / (a + 0.05);
}

uint32_t ReadableOn(uint32_t text, uint32_t background, double minRatio) {
  text &= 0xFFFFFF;
  // Example: a white background has luminance 1, so the text is blended towards black; step 0
  // tests the unchanged text first.
  const uint32_t target = Luminance(background) > 0.18 ? 0x000000 : 0xFFFFFF;
  constexpr int kSteps = 64;
  for (int step = 0; step <= kSteps; ++step) {
    const uint32_t candidate = Towards(text, target, static_cast<double>(step) / kSteps);
    if (ContrastRatio(candidate, background) >= minRatio) return candidate;
  }
  return target;
}

}  // namespace tavrel
