/*
 * Writes test pictures as uncompressed 24-bit BMP files and runs the thread's message loop for the
 * skin UI tests. WriteBmp lays out padded bottom-up rows of blue, green, red bytes from a colour
 * callback, then writes the file header, info header and pixels through a FileHandle. PumpUntil
 * dispatches queued messages before each check of its condition, and PumpFor builds on it with an
 * elapsed-time condition.
 */
#include "skin_fixture.h"

#include "shell/win/win32_handles.h"

#include <vector>

#include "testkit/win/poll.h"

namespace tavrel::test {

void WriteBmp(const std::wstring& path, int width, int height, const std::function<COLORREF(int x, int y)>& colour) {
  // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded up to 16.
  const int stride = (width * 3 + 3) & ~3;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(stride) * height, 0);
  for (int y = 0; y < height; ++y) {
    // Picture row y goes to file row height - 1 - y because a positive biHeight means bottom-up
    // storage.
    unsigned char* row = &pixels[static_cast<std::size_t>(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x) {
      const COLORREF c = colour(x, y);
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = static_cast<DWORD>(pixels.size());
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + info.biSizeImage;
  const FileHandle out(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  WriteFile(out.Get(), &file, sizeof file, &written, nullptr);
  WriteFile(out.Get(), &info, sizeof info, &written, nullptr);
  WriteFile(out.Get(), pixels.data(), info.biSizeImage, &written, nullptr);
}

bool PumpUntil(const std::function<bool()>& done) {
  return Poll(
      [&] {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessageW(&msg);
        }
        return done();
      },
      5000, 5);
}

void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right across a tick-count wraparound.
  PumpUntil([&] { return GetTickCount() - start >= milliseconds; });
}

}  // namespace tavrel::test
