// Picture surfaces: a whole-window skin picture decoded once and drawn 1:1 into
// an off-screen bitmap sized to its window's client area plus 100 pixels, from
// which skinned controls copy their blocks.
#pragma once
#include <windows.h>

#include <string>

namespace tavrel {

class PictureSurface {
 public:
  PictureSurface() = default;
  ~PictureSurface();
  PictureSurface(PictureSurface&& other) noexcept;
  PictureSurface& operator=(PictureSurface&& other) noexcept;
  PictureSurface(const PictureSurface&) = delete;
  PictureSurface& operator=(const PictureSurface&) = delete;

  // Memory drawing context holding the bitmap (null for an empty surface).
  HDC Dc() const { return dc_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return dc_ == nullptr; }
  // Whether a picture was decoded into it (else it is blank).
  bool HasPicture() const { return hasPicture_; }
  void Release();

 private:
  friend PictureSurface LoadPictureSurface(const std::wstring&, HWND);
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool hasPicture_ = false;
};

// Decodes the picture at fullPath with GDI+ into a surface for `window`. A
// picture that cannot be decoded leaves the surface blank (no message).
PictureSurface LoadPictureSurface(const std::wstring& fullPath, HWND window);
// The same for a name relative to the program folder ("Skins\main_normal.jpg").
PictureSurface LoadSkinPicture(const std::wstring& relativeName, HWND window);

}  // namespace tavrel
