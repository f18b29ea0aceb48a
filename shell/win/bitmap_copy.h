// Copying a bitmap, or a block of it, onto a device context.
#pragma once
#include <windows.h>

namespace tavrel {

// Copies `size` pixels of `bitmap` from `from` to the target's top left corner,
// through a memory context of the target's kind. False when nothing was drawn.
bool CopyBitmap(HDC target, HBITMAP bitmap, POINT from, SIZE size);
// The bitmap's size in pixels; zero for no bitmap.
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace tavrel
