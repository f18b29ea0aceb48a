// Help and the web: the manual in the window's language (the Help button, F1),
// and the addresses the logo and the two web buttons open, which the skin
// names and their tooltips show.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win/ini_file.h"

namespace tavrel {
class CCommandButtons;

class CHelpLinks {
 public:
  // Reads the addresses from the skin and gives the buttons their tooltips.
  void Create(const CIniFile& mainSkin, CCommandButtons& buttons);
  void Help();
  // Opens the address of the logo or a web button; false for another control.
  bool OpenAddress(int buttonId);

 private:
  std::wstring addresses_[3];  // logo, first and second web button
};

}  // namespace tavrel
