// Pictures and skin files written by the tests themselves, so each test shows
// exactly which pixel comes from where.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace tavrel::test {

// Writes a 24-bit bottom-up BMP; colour(x, y) gives COLORREF values.
void WriteBmp(const std::wstring& path, int width, int height,
              const std::function<COLORREF(int x, int y)>& colour);

// A folder of its own under %TEMP% with trailing separator, removed at the end.
class SkinFolder {
 public:
  SkinFolder();
  ~SkinFolder();
  const std::wstring& Path() const { return path_; }
  std::wstring File(const std::wstring& name) const { return path_ + name; }
  void WriteText(const std::wstring& name, const std::string& ascii) const;

 private:
  std::wstring path_;
};

// Runs the thread's messages until `done` or about five seconds have passed.
bool PumpUntil(const std::function<bool()>& done);
// Runs the thread's messages for a while.
void PumpFor(DWORD milliseconds);

}  // namespace tavrel::test
