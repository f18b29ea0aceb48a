/*
 * Loads a skinned dialog's background and mask pictures, cuts the window outline from the mask,
 * and applies both when the dialog initialises. LoadPictures works only from the two paths it is
 * given, so PrefetchPictures can run it on a worker before the window exists; TakePictures takes
 * that result from the future or loads at once. The outline comes from scanning the mask into
 * one-row rectangles and OR-ing them into a region batch by batch. The message handler paints the
 * background itself and turns a left-button press into a caption drag.
 */
#include "skinui/win/base_dialog.h"

#include <ole2.h>
#include <olectl.h>

#include <vector>

#include "shell/win/bitmap_copy.h"
#include "shell/win/picture_worker.h"
#include "skinui/region_runs.h"

namespace tavrel {
namespace {

// The whole file in a movable memory block, as a stream over memory wants it;
// empty when the file cannot be read whole.
GlobalMemory ReadIntoMemory(const std::wstring& path, DWORD& size) {
  const FileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  size = GetFileSize(file.Get(), nullptr);
  // A zero-length file gives an empty block too.
  if (!size || size == INVALID_FILE_SIZE) return {};
  // Movable memory, as CreateStreamOnHGlobal requires.
  GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!block) return {};
  void* data = GlobalLock(block.Get());
  DWORD got = 0;
  // A short read gives an empty block rather than part of the file.
  const bool read = data && ReadFile(file.Get(), data, size, &got, nullptr) && got == size;
  GlobalUnlock(block.Get());
  return read ? std::move(block) : GlobalMemory();
}

}  // namespace

GdiObject<HBITMAP> LoadDialogPicture(const std::wstring& path) {
  // A bitmap file is read without the picture decoder: under Wine the decoder
  // took 25 ms for the main window's mask, and slowed the window's thread
  // meanwhile by more. One it cannot read still goes to the decoder.
  const size_t dot = path.find_last_of(L'.');
  // The extension check ignores case, so ".BMP" matches too.
  if (dot != std::wstring::npos && _wcsicmp(path.c_str() + dot, L".bmp") == 0) {
    GdiObject<HBITMAP> bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (bitmap) return bitmap;
  }
  DWORD size = 0;
  GlobalMemory block = ReadIntoMemory(path, size);
  if (!block) return {};
  IStream* stream = nullptr;
  // On failure the block is still owned here and freed on return.
  if (FAILED(CreateStreamOnHGlobal(block.Get(), TRUE, &stream))) return {};
  block.Release();  // the stream frees it
  IPicture* picture = nullptr;
  GdiObject<HBITMAP> bitmap;
  if (SUCCEEDED(
          OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture))) &&
      picture) {
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_UNINITIALIZED;
    // Only bitmap pictures give a result; an icon or metafile yields a null bitmap.
    if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle))) {
      // The picture object owns its bitmap; keep a copy of our own.
      bitmap.Reset(static_cast<HBITMAP>(CopyImage(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)),
                                                  IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    }
    picture->Release();
  }
  stream->Release();
  return bitmap;
}

GdiObject<HRGN> RegionFromPicture(HBITMAP picture, COLORREF keyColour, COLORREF tolerance) {
  const SIZE size = BitmapSize(picture);
  if (size.cx <= 0 || size.cy <= 0) return {};
  const int width = size.cx;
  const int height = size.cy;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // rows top-down
  format.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel every row is a whole number of four-byte words, so rows lie exactly width
  // * 4 bytes apart, the stride passed below.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  // A memory DC, not the screen's: this runs on a picture worker while the
  // window's thread takes screen DCs of its own to build the dialog.
  const MemoryDc dc(CreateCompatibleDC(nullptr));
  const int rows = dc ? GetDIBits(dc.Get(), picture, 0, height, pixels.data(), &format, DIB_RGB_COLORS) : 0;
  // A partial read gives a null region, not a partial outline.
  if (rows != height) return {};

  // Starts empty and each batch is OR-ed in, so a mask with no opaque pixel returns this empty
  // region.
  GdiObject<HRGN> result(CreateRectRgn(0, 0, 0, 0));
  std::vector<std::uint8_t> data;
  CollectOpaqueRuns(pixels.data(), width, height, width * 4, keyColour, tolerance, kRegionBatch,
                    [&](const std::vector<RunRect>& runs, const RunRect& bounds) {
                      // The buffer is reused for each batch: the header followed directly by the
                      // rectangles.
                      data.assign(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT), 0);
                      auto* region = reinterpret_cast<RGNDATA*>(data.data());
                      region->rdh.dwSize = sizeof(RGNDATAHEADER);
                      region->rdh.iType = RDH_RECTANGLES;
                      region->rdh.nCount = static_cast<DWORD>(runs.size());
                      region->rdh.nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
                      region->rdh.rcBound = RECT{bounds.left, bounds.top, bounds.right, bounds.bottom};
                      auto* rects = reinterpret_cast<RECT*>(region->Buffer);
                      for (std::size_t i = 0; i < runs.size(); ++i) {
                        rects[i] = RECT{runs[i].left, runs[i].top, runs[i].right, runs[i].bottom};
                      }
                      const GdiObject<HRGN> part(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region));
                      // A batch whose region cannot be created is left out of the outline.
                      if (part) CombineRgn(result.Get(), result.Get(), part.Get(), RGN_OR);
                    });
  return result;
}

CBaseDialog::CBaseDialog(UINT templateId, HWND parent, const std::wstring& skinFile, const std::wstring& skinFolder)
    : CDialog(templateId, parent), skinFile_(skinFile), skinFolder_(skinFolder) {}

CBaseDialog::~CBaseDialog() = default;

void CBaseDialog::ReleasePictures() {
  background_.Reset();
  mask_.Reset();
}

CBaseDialog::DialogPictures CBaseDialog::LoadPictures(const std::wstring& skinFile, const std::wstring& skinFolder) {
  DialogPictures pictures;
  const CIniFile reader(skinFile);
  const auto main = reader.Read(L"SCREEN", L"Main", L"");
  // The Mask name defaults to the Main name, so a skin without a Mask entry cuts its outline from
  // the background picture.
  const auto mask = reader.Read(L"SCREEN", L"Mask", main ? main->c_str() : L"");
  // Both names must be non-empty; otherwise every picture stays null and TakePictures ends the
  // process.
  if (main && mask) {
    pictures.backgroundPath = skinFolder + *main;
    pictures.background = LoadDialogPicture(pictures.backgroundPath);
    pictures.mask = LoadDialogPicture(skinFolder + *mask);
    pictures.outline = RegionFromPicture(pictures.mask.Get(), RGB(255, 255, 255), 0);
  }
  return pictures;
}

void CBaseDialog::PrefetchPictures() {
  // The lambda captures copies of the two paths, so the worker never touches the dialog itself.
  prefetched_ =
      DecodeOnWorker([skinFile = skinFile_, skinFolder = skinFolder_] { return LoadPictures(skinFile, skinFolder); });
}

bool CBaseDialog::PrefetchedPicturesReady() const { return TakenWithoutWaiting(prefetched_); }

BOOL CBaseDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  skinReader_.SetPath(skinFile_);
  TakePictures();
  return TRUE;
}

void CBaseDialog::TakePictures() {
  ReleasePictures();
  // get() leaves the future empty, so a later call loads synchronously unless PrefetchPictures has
  // run again.
  DialogPictures pictures = prefetched_.valid() ? prefetched_.get() : LoadPictures(skinFile_, skinFolder_);
  backgroundPath_ = pictures.backgroundPath;
  background_ = std::move(pictures.background);
  mask_ = std::move(pictures.mask);
  // Without its pictures the window cannot be drawn or shaped: end quietly.
  if (!background_ || !mask_) ExitProcess(0);

  backgroundSize_ = BitmapSize(background_.Get());
  // Sizes the window to the background picture without moving or activating it, and leaves it
  // hidden.
  SetWindowPos(m_hWnd, HWND_TOP, 0, 0, backgroundSize_.cx, backgroundSize_.cy,
               SWP_NOMOVE | SWP_HIDEWINDOW | SWP_NOACTIVATE);
  // The window owns the region from here.
  if (pictures.outline) SetWindowRgn(m_hWnd, pictures.outline.Release(), TRUE);
}

void CBaseDialog::OnOK() {
  ReleasePictures();
  CDialog::OnOK();
}

void CBaseDialog::OnCancel() {
  ReleasePictures();
  CDialog::OnCancel();
}

bool CBaseDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    // Reporting the erase as done leaves all drawing to WM_PAINT, which covers the window with the
    // picture.
    case WM_ERASEBKGND: result = 1; return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(m_hWnd, &paint);
      CopyBitmap(dc, background_.Get(), POINT{0, 0}, backgroundSize_);
      EndPaint(m_hWnd, &paint);
      result = 0;
      return true;
    }
    // The frame is never drawn.
    case WM_NCPAINT: result = 0; return true;
    case WM_LBUTTONDOWN: {
      // Dragging anywhere moves the window, as if by a caption (whose
      // messages carry screen positions).
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(m_hWnd, &at);
      ReleaseCapture();
      // The caption press starts the system's move, which follows the mouse until the button is
      // released.
      SendMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
      // Repaints straight away once the move has ended.
      UpdateWindow(m_hWnd);
      // Returning false lets the press reach the default handling as well.
      return false;
    }
    default: (void)wParam; return false;
  }
}

}  // namespace tavrel
