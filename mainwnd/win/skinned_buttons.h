// A part's own skinned buttons of the main window, built from a table: each is
// bound to its control, placed from the main skin file and given its pictures.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "mainwnd/win/main_pictures.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class CBaseDialog;

struct ButtonSkin {
  int controlId;
  const char* skinKey;  // null: the part places the button itself
  const char* states;   // five letters for MainWindowPictures::Spelled
};

class SkinnedButtons {
 public:
  // Binds every button of the table to its control and places those with a skin key.
  template <size_t N>
  void Create(CBaseDialog& window, const MainWindowPictures& pictures, const ButtonSkin (&table)[N]) {
    Create(window, pictures, table, N);
  }
  // The button of the control, or null when it is not one of these.
  CPngButton* Find(int controlId);
  // See CPngButton::PaintFromParent.
  void PaintFromParent(const ParentDrawing& drawing);

 private:
  void Create(CBaseDialog& window, const MainWindowPictures& pictures, const ButtonSkin* table, size_t count);

  struct Entry {
    int controlId;
    CPngButton button;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
};

// A caption from the language file in the window's caption font and colours.
void SetButtonCaption(CPngButton& button, const char* textKey);

// Caption colours: normal, hover, pressed, disabled, selected. A disabled
// caption is dim grey, so that a disabled button (Apply with nothing to
// apply) reads as one.
inline constexpr COLORREF kCaptionColours[5] = {0xFFFFFF, 0x0082FF, 0x049BFF, 0x80786E, 0xFF6400};

}  // namespace tavrel
