// Text that reads on its background: the contrast ratio of two colours (as
// the accessibility guidelines define it) and the nearest colour of a text's
// hue that reaches a wanted ratio.
#pragma once
#include <cstdint>

namespace tavrel {

// Colours as 0x00BBGGRR, the layout of a COLORREF.
double ContrastRatio(uint32_t first, uint32_t second);
// The text colour itself when it reaches minRatio on the background; else it
// is darkened (on a light background) or lightened (on a dark one) step by
// step until it does, or black or white when even that is not enough.
uint32_t ReadableOn(uint32_t text, uint32_t background, double minRatio);

}  // namespace tavrel
