// Placing controls from a skin file's rectangles ("x,y,w,h", default
// "1,1,1,1,x"). Keys are written literally at the call sites.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "shell/skin_rect.h"
#include "skinui/win/png_button.h"

namespace tavrel {

SkinRect ReadSkinRect(const std::wstring& skinFile, std::string_view section, std::string_view key);

// Moves the button to the rectangle, gives it the five pictures with origin
// (x, y), and disables it when x = 1 and y = 1.
void PlaceSkinnedButton(CPngButton& button, const StatePictures& pictures,
                        const std::wstring& skinFile, std::string_view section, std::string_view key);
// Moves and sizes a control to the rectangle without repainting; never disables.
void PlaceSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section,
                         std::string_view key);
// Moves a control to (x, y), keeping its size, and repaints it.
void MoveSkinnedControl(HWND control, const std::wstring& skinFile, std::string_view section,
                        std::string_view key);
// Moves the indicator to the rectangle of `key`; its pictures are `picture`
// in all five states, with the origin taken from x and y of originKey in
// originSection; never disables.
void PlaceArrowIndicator(CPngButton& indicator, const PictureSurface& picture,
                         const std::wstring& skinFile, std::string_view section,
                         std::string_view originSection, std::string_view originKey, std::string_view key);

}  // namespace tavrel
