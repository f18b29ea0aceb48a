#include "shell/win/skin_picture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <mutex>
#include <utility>

#include "shell/win/app_paths.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

namespace gp = Gdiplus::DllExports;

// GDI+ is started once, on first use, and left running until the process ends.
bool StartGdiplus() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  });
  return started;
}

}  // namespace

PictureSurface::~PictureSurface() { Release(); }

PictureSurface::PictureSurface(PictureSurface&& other) noexcept { *this = std::move(other); }

PictureSurface& PictureSurface::operator=(PictureSurface&& other) noexcept {
  if (this != &other) {
    Release();
    std::swap(dc_, other.dc_);
    std::swap(bitmap_, other.bitmap_);
    std::swap(oldBitmap_, other.oldBitmap_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(hasPicture_, other.hasPicture_);
  }
  return *this;
}

void PictureSurface::Release() {
  if (dc_) {
    SelectObject(dc_, oldBitmap_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr;
  bitmap_ = nullptr;
  oldBitmap_ = nullptr;
  width_ = height_ = 0;
  hasPicture_ = false;
}

PictureSurface LoadPictureSurface(const std::wstring& fullPath, HWND window) {
  PictureSurface surface;
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  surface.width_ = client.right - client.left + 100;
  surface.height_ = client.bottom - client.top + 100;
  HDC windowDc = GetDC(window);
  surface.dc_ = CreateCompatibleDC(windowDc);
  surface.bitmap_ = CreateCompatibleBitmap(windowDc, surface.width_, surface.height_);
  ReleaseDC(window, windowDc);
  if (!surface.dc_ || !surface.bitmap_) {
    surface.Release();
    return surface;
  }
  surface.oldBitmap_ = SelectObject(surface.dc_, surface.bitmap_);
  // A blank surface is white, not whatever the new bitmap happened to hold.
  RECT all{0, 0, surface.width_, surface.height_};
  FillRect(surface.dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

  if (!StartGdiplus()) return surface;
  Gdiplus::GpImage* image = nullptr;
  if (gp::GdipLoadImageFromFile(fullPath.c_str(), &image) != Gdiplus::Ok || !image) return surface;
  UINT width = 0;
  UINT height = 0;
  gp::GdipGetImageWidth(image, &width);
  gp::GdipGetImageHeight(image, &height);
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gp::GdipCreateFromHDC(surface.dc_, &graphics) == Gdiplus::Ok) {
    // Drawn with the pixel size: the plain draw call would scale by the file's DPI.
    surface.hasPicture_ = gp::GdipDrawImageRectI(graphics, image, 0, 0, static_cast<INT>(width),
                                                 static_cast<INT>(height)) == Gdiplus::Ok;
    gp::GdipDeleteGraphics(graphics);
  }
  gp::GdipDisposeImage(image);
  return surface;
}

PictureSurface LoadSkinPicture(const std::wstring& relativeName, HWND window) {
  return LoadPictureSurface(ToWide(GetProgramPaths().programFolder) + relativeName, window);
}

}  // namespace tavrel
