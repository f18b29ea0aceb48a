/*
 * Builds off-screen pictures for skinned windows. A surface is a memory context with a bitmap
 * selected into it, sized to the window's client area plus 100 pixels each way and filled white;
 * GDI+ then draws the picture file onto it at its pixel size. A deferred surface records only its
 * window and path, and the first call to Dc, Width, Height or HasPicture runs Realise, which
 * allocates and decodes then. A move hands over every field and leaves the source empty. GDI+ is
 * started on the first decode and never shut down.
 */
#include "shell/win/skin_picture.h"

#include <objidl.h>
#include <gdiplus.h>

#include <mutex>
#include <utility>

#include "shell/win/app_paths.h"
#include "shell/win/bitmap_copy.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

namespace gp = Gdiplus::DllExports;

// GDI+ is started once, on first use, and left running until the process ends.
bool StartGdiplus() {
  static std::once_flag once;
  static bool started = false;
  // Threads that arrive while the start-up runs wait for it; the token is not kept, since nothing
  // here shuts GDI+ down.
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
    // Releasing first means the swap gives the source only empty fields.
    Release();
    std::swap(bitmap_, other.bitmap_);
    std::swap(dc_, other.dc_);
    std::swap(bitmapSelected_, other.bitmapSelected_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    std::swap(hasPicture_, other.hasPicture_);
    std::swap(pendingWindow_, other.pendingWindow_);
    std::swap(pendingPath_, other.pendingPath_);
  }
  return *this;
}

void PictureSurface::Release() {
  // The bitmap is put out of the context before either is destroyed.
  bitmapSelected_ = Selection();
  dc_.Reset();
  bitmap_.Reset();
  width_ = height_ = 0;
  hasPicture_ = false;
  pendingWindow_ = nullptr;
  pendingPath_.clear();
}

HDC PictureSurface::Dc() const {
  Realise();
  return dc_.Get();
}

int PictureSurface::Width() const {
  Realise();
  return width_;
}

int PictureSurface::Height() const {
  Realise();
  return height_;
}

bool PictureSurface::HasPicture() const {
  Realise();
  return hasPicture_;
}

bool PictureSurface::Allocate(HWND window) const {
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  // A client area of 400 by 300 gives a bitmap of 500 by 400.
  width_ = client.right - client.left + 100;
  height_ = client.bottom - client.top + 100;
  {
    // The window's context lives only for this block and is given back once the compatible objects
    // exist.
    const WindowDc windowDc(window);
    dc_.Reset(CreateCompatibleDC(windowDc.Get()));
    bitmap_.Reset(CreateCompatibleBitmap(windowDc.Get(), width_, height_));
  }
  // When either one fails, both are dropped and the surface is empty, with a null context.
  if (!dc_ || !bitmap_) {
    dc_.Reset();
    bitmap_.Reset();
    width_ = height_ = 0;
    return false;
  }
  bitmapSelected_ = Selection(dc_.Get(), bitmap_.Get());
  // A blank surface is white, not whatever the new bitmap happened to hold.
  RECT all{0, 0, width_, height_};
  FillRect(dc_.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  return true;
}

void PictureSurface::Decode(const std::wstring& path) const {
  // Without GDI+ the surface stays blank white and HasPicture is false.
  if (!StartGdiplus()) return;
  Gdiplus::GpImage* image = nullptr;
  if (gp::GdipLoadImageFromFile(path.c_str(), &image) != Gdiplus::Ok || !image) return;
  UINT width = 0;
  UINT height = 0;
  gp::GdipGetImageWidth(image, &width);
  gp::GdipGetImageHeight(image, &height);
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gp::GdipCreateFromHDC(dc_.Get(), &graphics) == Gdiplus::Ok) {
    // Drawn with the pixel size: the plain draw call would scale by the file's DPI.
    hasPicture_ =
        gp::GdipDrawImageRectI(graphics, image, 0, 0, static_cast<INT>(width), static_cast<INT>(height)) == Gdiplus::Ok;
    gp::GdipDeleteGraphics(graphics);
  }
  gp::GdipDisposeImage(image);
}

void PictureSurface::Realise() const {
  if (!pendingWindow_) return;
  const HWND window = pendingWindow_;
  const std::wstring path = std::move(pendingPath_);
  // The pending fields are cleared before allocating, so a surface that fails is not tried again
  // on later calls.
  pendingWindow_ = nullptr;
  pendingPath_.clear();
  if (Allocate(window)) Decode(path);
}

PictureSurface DeferPictureSurface(const std::wstring& fullPath, HWND window) {
  PictureSurface surface;
  surface.pendingWindow_ = window;
  surface.pendingPath_ = fullPath;
  return surface;
}

PictureSurface LoadPictureSurface(const std::wstring& fullPath, HWND window) {
  PictureSurface surface = DeferPictureSurface(fullPath, window);
  // Realised at once rather than on first use.
  surface.Realise();
  return surface;
}

PictureSurface SurfaceFromBitmap(HBITMAP picture, HWND window) {
  PictureSurface surface;
  const SIZE size = BitmapSize(picture);
  // An allocation failure returns an empty surface, while an unreadable bitmap returns a blank
  // white one.
  if (!surface.Allocate(window) || size.cx == 0) return surface;
  surface.hasPicture_ = CopyBitmap(surface.dc_.Get(), picture, POINT{0, 0}, size);
  return surface;
}

PictureSurface LoadSkinPicture(const std::wstring& relativeName, HWND window) {
  // The relative name is appended straight to the program folder.
  return LoadPictureSurface(ToWide(GetProgramPaths().programFolder) + relativeName, window);
}

}  // namespace tavrel
