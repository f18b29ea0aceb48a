#include "skinui/win/base_dialog.h"

#include <ole2.h>
#include <olectl.h>

#include <vector>

#include "skinui/region_runs.h"

namespace tavrel {

HBITMAP LoadDialogPicture(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const DWORD size = GetFileSize(file, nullptr);
  HGLOBAL block = (size && size != INVALID_FILE_SIZE) ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
  bool read = false;
  if (block) {
    void* data = GlobalLock(block);
    DWORD got = 0;
    read = data && ReadFile(file, data, size, &got, nullptr) && got == size;
    GlobalUnlock(block);
  }
  CloseHandle(file);
  if (!read) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  IStream* stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  HBITMAP bitmap = nullptr;
  if (SUCCEEDED(OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                               reinterpret_cast<void**>(&picture))) &&
      picture) {
    OLE_HANDLE handle = 0;
    SHORT type = PICTYPE_UNINITIALIZED;
    if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP &&
        SUCCEEDED(picture->get_Handle(&handle))) {
      // The picture object owns its bitmap; keep a copy of our own.
      bitmap = static_cast<HBITMAP>(CopyImage(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)),
                                              IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    picture->Release();
  }
  stream->Release();
  return bitmap;
}

HRGN RegionFromPicture(HBITMAP picture, COLORREF keyColour, COLORREF tolerance) {
  BITMAP info{};
  if (!picture || !GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 ||
      info.bmHeight <= 0) {
    return nullptr;
  }
  const int width = info.bmWidth;
  const int height = info.bmHeight;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // rows top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  HDC screen = GetDC(nullptr);
  const int rows = GetDIBits(screen, picture, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  if (rows != height) return nullptr;

  HRGN result = CreateRectRgn(0, 0, 0, 0);
  std::vector<std::uint8_t> data;
  CollectOpaqueRuns(
      pixels.data(), width, height, width * 4, keyColour, tolerance, kRegionBatch,
      [&](const std::vector<RunRect>& runs, const RunRect& bounds) {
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
        if (HRGN part = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region)) {
          CombineRgn(result, result, part, RGN_OR);
          DeleteObject(part);
        }
      });
  return result;
}

CBaseDialog::CBaseDialog(UINT templateId, HWND parent, const std::wstring& skinFile,
                         const std::wstring& skinFolder)
    : CDialog(templateId, parent), skinFile_(skinFile), skinFolder_(skinFolder) {}

CBaseDialog::~CBaseDialog() { ReleasePictures(); }

void CBaseDialog::ReleasePictures() {
  if (background_) DeleteObject(background_);
  if (mask_) DeleteObject(mask_);
  background_ = nullptr;
  mask_ = nullptr;
}

CBaseDialog::DialogPictures CBaseDialog::LoadPictures(const std::wstring& skinFile,
                                                     const std::wstring& skinFolder) {
  DialogPictures pictures;
  const CIniFile reader(skinFile);
  const auto main = reader.Read(L"SCREEN", L"Main", L"");
  const auto mask = reader.Read(L"SCREEN", L"Mask", main ? main->c_str() : L"");
  if (main && mask) {
    pictures.backgroundPath = skinFolder + *main;
    pictures.background = LoadDialogPicture(pictures.backgroundPath);
    pictures.mask = LoadDialogPicture(skinFolder + *mask);
    pictures.outline = RegionFromPicture(pictures.mask, RGB(255, 255, 255), 0);
  }
  return pictures;
}

void CBaseDialog::PrefetchPictures() {
  prefetched_ = std::async(std::launch::async, [skinFile = skinFile_, skinFolder = skinFolder_] {
    // The picture decoder is a COM object; the worker is a thread of its own.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    DialogPictures pictures = LoadPictures(skinFile, skinFolder);
    if (com) CoUninitialize();
    return pictures;
  });
}

BOOL CBaseDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  skinReader_.SetPath(skinFile_);
  TakePictures();
  return TRUE;
}

void CBaseDialog::TakePictures() {
  ReleasePictures();
  DialogPictures pictures = prefetched_.valid() ? prefetched_.get() : LoadPictures(skinFile_, skinFolder_);
  backgroundPath_ = pictures.backgroundPath;
  background_ = pictures.background;
  mask_ = pictures.mask;
  // Without its pictures the window cannot be drawn or shaped: end quietly.
  if (!background_ || !mask_) ExitProcess(0);

  BITMAP info{};
  GetObjectW(background_, sizeof info, &info);
  backgroundSize_ = SIZE{info.bmWidth, info.bmHeight};
  SetWindowPos(m_hWnd, HWND_TOP, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_HIDEWINDOW);
  if (pictures.outline) SetWindowRgn(m_hWnd, pictures.outline, TRUE);  // the window owns the region from here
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
    case WM_ERASEBKGND:
      result = 1;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(m_hWnd, &paint);
      if (background_) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(source, background_);
        BitBlt(dc, 0, 0, backgroundSize_.cx, backgroundSize_.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
      }
      EndPaint(m_hWnd, &paint);
      result = 0;
      return true;
    }
    case WM_NCPAINT:
      result = 0;
      return true;
    case WM_LBUTTONDOWN: {
      // Dragging anywhere moves the window, as if by a caption (whose
      // messages carry screen positions).
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(m_hWnd, &at);
      ReleaseCapture();
      SendMessageW(m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
      UpdateWindow(m_hWnd);
      return false;
    }
    default:
      (void)wParam;
      return false;
  }
}

}  // namespace tavrel
