/*
 * Draws a block of a bitmap into a device context by selecting it into a temporary memory context
 * and blitting, and reports a bitmap's size in pixels.
 */
#include "shell/win/bitmap_copy.h"

#include "shell/win/win32_handles.h"

namespace tavrel {

bool CopyBitmap(HDC target, HBITMAP bitmap, POINT from, SIZE size) {
  if (!bitmap) return false;
  const MemoryDc source(CreateCompatibleDC(target));
  if (!source) return false;
  // Because it is declared after source, it is destroyed before source.
  const Selection selected(source.Get(), bitmap);
  return BitBlt(target, 0, 0, size.cx, size.cy, source.Get(), from.x, from.y, SRCCOPY) != FALSE;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace tavrel
