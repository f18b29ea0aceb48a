// Placing controls from a skin file's rectangles ("x,y,w,h", default
// "1,1,1,1,x"). Keys are written literally at the call sites.
#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "shell/skin_rect.h"
#include "skinui/win/png_button.h"

namespace tavrel {

// While one lives, ReadSkinRect on this thread reads each section of a skin
// file once and takes its keys from that copy: placing a window's controls one
// key at a time cost a file read each (about 0.3 ms under Wine). The copy goes
// with the pass, so a later pass reads the file afresh. A pass made while
// another lives on the thread leaves the reads to the outer one.
class SkinPlacementPass {
 public:
  SkinPlacementPass();
  ~SkinPlacementPass();
  SkinPlacementPass(const SkinPlacementPass&) = delete;
  SkinPlacementPass& operator=(const SkinPlacementPass&) = delete;

  struct Sections;

 private:
  std::unique_ptr<Sections> sections_;  // null when an outer pass reads
};

SkinRect ReadSkinRect(const std::wstring& skinFile, std::string_view section, std::string_view key);

// Moves the button to the rectangle, gives it the five pictures with origin
// (x, y), and disables it when x = 1 and y = 1.
void PlaceSkinnedButton(CPngButton& button, const StatePictures& pictures, const std::wstring& skinFile,
                        std::string_view section, std::string_view key);
// Moves and sizes a control to the rectangle without repainting; never disables.
void PlaceSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section, std::string_view key);
// Moves a control to (x, y), keeping its size, and repaints it.
void MoveSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section, std::string_view key);
// Moves the indicator to `place` unless it is there, gives it `picture` in all
// five states with the origin taken from x and y of `origin`, and has it
// painted again; never disables.
void PlaceArrowIndicator(CPngButton& indicator, const PictureSurface& picture, const SkinRect& place,
                         const SkinRect& origin);

}  // namespace tavrel
