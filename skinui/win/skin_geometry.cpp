/*
 * Reads "x,y,w,h" rectangles from skin files and moves controls and image buttons to them. Each
 * placing function goes through ReadSkinRect. That function takes its text from the thread's live
 * SkinPlacementPass when there is one, with each file section read once into a cached IniSection,
 * and otherwise reads the file for every key. A pass publishes its cache through a thread-local
 * pointer from construction to destruction, and only the outermost pass owns it. Button placement
 * then passes the rectangle's corner to CPngButton as the picture origin.
 */
#include "skinui/win/skin_geometry.h"

#include <map>
#include <utility>

#include "shell/win/ini_file.h"
#include "shell/win/win32_text.h"

namespace tavrel {
namespace {

constexpr UINT kPlaceFlags = SWP_NOZORDER | SWP_NOACTIVATE;

// Points at the outermost live pass's cache on this thread, or is null when none lives;
// ReadSkinRect chooses its read path by it.
thread_local SkinPlacementPass::Sections* t_passSections = nullptr;

}  // namespace

struct SkinPlacementPass::Sections {
  // Keyed by file and section; a pass reads few of them.
  std::map<std::pair<std::wstring, std::wstring>, IniSection> read;

  // Reads the section on its first request only. The returned reference stays valid while more
  // sections are added, because std::map insertion never moves existing elements.
  const IniSection& Of(const std::wstring& file, const std::wstring& section) {
    auto key = std::make_pair(file, section);
    auto found = read.find(key);
    if (found == read.end()) found = read.emplace(key, IniSection(file, section.c_str())).first;
    return found->second;
  }
};

SkinPlacementPass::SkinPlacementPass() {
  // A nested pass leaves sections_ null: the outer cache keeps serving, and this pass's destructor
  // will not clear the pointer.
  if (t_passSections) return;
  sections_ = std::make_unique<Sections>();
  t_passSections = sections_.get();
}

SkinPlacementPass::~SkinPlacementPass() {
  // Only the owning pass clears the pointer, so an inner pass ending leaves the outer pass's cache
  // in use.
  if (sections_) t_passSections = nullptr;
}

SkinRect ReadSkinRect(const std::wstring& skinFile, std::string_view section, std::string_view key) {
  const auto* fallback = reinterpret_cast<const wchar_t*>(kDefaultSkinRectText);
  const std::wstring wideSection = WidenAscii(section);
  const std::wstring wideKey = WidenAscii(key);
  // Both paths use the same fallback and the same 260-character limit, so a key reads the same
  // text with or without a pass.
  const std::wstring value = t_passSections
                                 ? t_passSections->Of(skinFile, wideSection).Read(wideKey.c_str(), fallback, 260)
                                 : ReadIniString(skinFile, wideSection.c_str(), wideKey.c_str(), fallback, 260);
  return ParseSkinRect(ToU16(value));
}

void PlaceSkinnedButton(CPngButton& button, const StatePictures& pictures, const std::wstring& skinFile,
                        std::string_view section, std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  // No repaint at the move. The SetStatePictures call below redraws with the new pictures, and
  // painting here would show the old ones.
  SetWindowPos(button, nullptr, r.x, r.y, r.w, r.h, kPlaceFlags | SWP_NOREDRAW);
  // The rectangle's corner becomes the blit origin: Paint copies from (originX-1, originY-1). A
  // button at 40,20 takes its pixels from 39,19 of each picture.
  button.SetStatePictures(r.x, r.y, pictures, true);
  // Disabling comes after the pictures are set, so the disabled picture is the one shown.
  if (IsUnplacedPosition(r)) EnableWindow(button, FALSE);
}

void PlaceSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section, std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  SetWindowPos(control, nullptr, r.x, r.y, r.w, r.h, kPlaceFlags | SWP_NOREDRAW);
}

void MoveSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section, std::string_view key) {
  const SkinRect r = ReadSkinRect(skinFile, section, key);
  // SWP_NOSIZE makes the 0,0 size ignored. The invalidation with erase repaints the control at its
  // new place.
  SetWindowPos(control, nullptr, r.x, r.y, 0, 0, kPlaceFlags | SWP_NOSIZE);
  InvalidateRect(control, nullptr, TRUE);
}

void PlaceArrowIndicator(CPngButton& indicator, const PictureSurface& picture, const SkinRect& place,
                         const SkinRect& origin) {
  // Left alone when in place: under Wine a SetWindowPos in the middle of the
  // window's painting, even to the same place, took 6-21 ms.
  const RECT now = indicator.PlaceInParent();
  // Compares width and height, not the right and bottom edges, because SkinRect holds a size.
  if (now.left != place.x || now.top != place.y || now.right - now.left != place.w || now.bottom - now.top != place.h) {
    SetWindowPos(indicator, nullptr, place.x, place.y, place.w, place.h, kPlaceFlags | SWP_NOREDRAW);
  }
  // The same picture in every state, so hover or press changes only the text colour and never the
  // image.
  const StatePictures all{&picture, &picture, &picture, &picture, &picture};
  // No redraw here: the Invalidate below defers painting until after the current paint.
  indicator.SetStatePictures(origin.x, origin.y, all, false);
  indicator.Invalidate();  // painted after what paints now, which it lies over
}

}  // namespace tavrel
