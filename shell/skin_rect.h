// Skin rectangles: "x,y,w,h" values of a skin file's BUTTONINFO section.
#pragma once
#include <string_view>

namespace tavrel {

struct SkinRect {
  int x = 1;
  int y = 1;
  int w = 1;
  int h = 1;
};

// The value a missing key or file reads as.
inline constexpr char16_t kDefaultSkinRectText[] = u"1,1,1,1,x";

// Reads up to four decimal numbers separated by commas (as "%d,%d,%d,%d" would);
// anything after the fourth number is ignored. Members that cannot be read keep
// the default 1.
SkinRect ParseSkinRect(std::u16string_view text);

// A skinned button at (1, 1) is one the skin does not place: it is disabled.
inline bool IsUnplacedPosition(const SkinRect& r) { return r.x == 1 && r.y == 1; }

}  // namespace tavrel
