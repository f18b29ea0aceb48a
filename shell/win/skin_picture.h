// Picture surfaces: a whole-window skin picture decoded once and drawn 1:1 into
// an off-screen bitmap sized to its window's client area plus 100 pixels, from
// which skinned controls copy their blocks.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win/win32_handles.h"

namespace tavrel {

class PictureSurface {
 public:
  PictureSurface() = default;
  ~PictureSurface();
  PictureSurface(PictureSurface&& other) noexcept;
  PictureSurface& operator=(PictureSurface&& other) noexcept;
  PictureSurface(const PictureSurface&) = delete;
  PictureSurface& operator=(const PictureSurface&) = delete;

  // Memory drawing context holding the bitmap (null for an empty surface). A
  // deferred surface is allocated and its picture decoded by the first of
  // these calls, on the window's thread.
  HDC Dc() const;
  int Width() const;
  int Height() const;
  bool Empty() const { return Dc() == nullptr; }
  // Whether a picture was decoded into it (else it is blank).
  bool HasPicture() const;
  void Release();

 private:
  friend PictureSurface LoadPictureSurface(const std::wstring&, HWND);
  friend PictureSurface DeferPictureSurface(const std::wstring&, HWND);
  friend PictureSurface SurfaceFromBitmap(HBITMAP, HWND);
  // The bitmap for the window, blank (white); false when it cannot be allocated.
  bool Allocate(HWND window) const;
  void Decode(const std::wstring& path) const;
  // Allocates and decodes a deferred surface.
  void Realise() const;

  // Filled on first use for a deferred surface; the object is used on its
  // window's thread only. The bitmap stays selected into the context while
  // both live (declared in this order, it is put out before either goes).
  mutable GdiObject<HBITMAP> bitmap_;
  mutable MemoryDc dc_;
  mutable Selection bitmapSelected_;
  mutable int width_ = 0;
  mutable int height_ = 0;
  mutable bool hasPicture_ = false;
  // A deferred surface: its window and picture, until first use.
  mutable HWND pendingWindow_ = nullptr;
  mutable std::wstring pendingPath_;
};

// Decodes the picture at fullPath with GDI+ into a surface for `window`. A
// picture that cannot be decoded leaves the surface blank (no message).
PictureSurface LoadPictureSurface(const std::wstring& fullPath, HWND window);
// The same for a name relative to the program folder ("Skins\main_normal.jpg").
PictureSurface LoadSkinPicture(const std::wstring& relativeName, HWND window);
// The surface is allocated and the picture decoded on its first use (it stays
// empty when it cannot be allocated): for pictures the window's first view may
// not show.
PictureSurface DeferPictureSurface(const std::wstring& fullPath, HWND window);
// A surface holding an already decoded picture, drawn 1:1.
PictureSurface SurfaceFromBitmap(HBITMAP picture, HWND window);

}  // namespace tavrel
