// Where rotated button text goes: the text rectangle is shifted so the turned
// text stays centred in the button.
#pragma once

namespace tavrel {

struct TextBox {
  int left;
  int top;
  int right;
  int bottom;
};

// box: the button's client rectangle; rotation in tenths of a degree;
// (cx, cy): the unrotated text extent.
TextBox AdjustRotatedTextBox(TextBox box, int rotation, int cx, int cy);

}  // namespace tavrel
