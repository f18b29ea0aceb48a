/*
 * Projects the text's width onto the rotated axes and moves the box's left and bottom edges by
 * half the room left over.
 */
#include "skinui/rotated_text.h"

#include <cmath>

namespace tavrel {

TextBox AdjustRotatedTextBox(TextBox box, int rotation, int cx, int cy) {
  const double theta = rotation / 10.0 * 3.1415927 / 180.0;
  const double sinT = std::sin(theta);
  const double cosT = std::cos(theta);
  const int width = box.right - box.left;
  const int height = box.bottom - box.top;
  const int a = static_cast<int>(cx * cosT);
  const int b = static_cast<int>(cx * sinT);
  if (a < width) box.left += (width - a) / 2 - static_cast<int>(cy * sinT / 2);
  // Example: rotation 900 gives cos 0 and sin 1, so a is 0 and b is cx.
  if (b < height) box.bottom += -((height - b) / 2) + static_cast<int>(cy * cosT / 2);
  return box;
}

}  // namespace tavrel
