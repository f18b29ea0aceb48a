#include "skinui/win/skin_geometry.h"

#include "shell/win/ini_file.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

}  // namespace

SkinRect ReadSkinRect(const std::wstring& skinFile, std::string_view section, std::string_view key) {
  const std::wstring value = ReadIniString(skinFile, WidenAscii(section).c_str(), WidenAscii(key).c_str(),
                                           reinterpret_cast<const wchar_t*>(kDefaultSkinRectText), 260);
  return ParseSkinRect(ToU16(value));
}

void PlaceSkinnedButton(CPngButton& button, const StatePictures& pictures,
                        const std::wstring& skinFile, std::string_view section, std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  SetWindowPos(button, nullptr, r.x, r.y, r.w, r.h, kPlaceFlags | SWP_NOREDRAW);
  button.SetStatePictures(r.x, r.y, pictures, true);
  if (IsUnplacedPosition(r)) EnableWindow(button, FALSE);
}

void PlaceSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section,
                         std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  SetWindowPos(control, nullptr, r.x, r.y, r.w, r.h, kPlaceFlags | SWP_NOREDRAW);
}

void MoveSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section,
                        std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  SetWindowPos(control, nullptr, r.x, r.y, 0, 0, kPlaceFlags | SWP_NOSIZE);
  InvalidateRect(control, nullptr, TRUE);
}

void PlaceArrowIndicator(CPngButton& indicator, const PictureSurface& picture,
                         const std::wstring& skinFile, std::string_view section,
                         std::string_view originSection, std::string_view originKey,
                         std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  SetWindowPos(indicator, nullptr, r.x, r.y, r.w, r.h, kPlaceFlags | SWP_NOREDRAW);
  const SkinRect origin = ReadSkinRect(skinFile, originSection, originKey);
  const StatePictures all{&picture, &picture, &picture, &picture, &picture};
  indicator.SetStatePictures(origin.x, origin.y, all, true);
}

}  // namespace tavrel
