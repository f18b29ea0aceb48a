// The skinned dialog: a frameless dialog whose look is a whole-window picture
// ("SCREEN"/"Main" of its skin file) and whose outline is cut from a mask
// picture ("SCREEN"/"Mask", default the Main picture): pure white is cut away.
// Dragging anywhere that is not a control moves the window.
#pragma once
#include <windows.h>

#include <string>

#include "shell/win/win32_dialog.h"
#include "shell/win/ini_file.h"

namespace tavrel {

class CBaseDialog : public CDialog {
 public:
  // skinFile: full path of the skin file; skinFolder: its drive and directory
  // (with trailing separator), against which picture names are resolved.
  CBaseDialog(UINT templateId, HWND parent, const std::wstring& skinFile,
              const std::wstring& skinFolder);
  ~CBaseDialog() override;

  // Deletes the background and mask bitmaps; OK, Cancel and every override of
  // them call it before ending, so each showing loads the pictures afresh.
  void ReleasePictures();

  const std::wstring& SkinFile() const { return skinFile_; }
  const CIniFile& SkinReader() const { return skinReader_; }
  HBITMAP BackgroundPicture() const { return background_; }
  SIZE BackgroundSize() const { return backgroundSize_; }

 protected:
  // Derived dialogs call this first, then place their controls. Loads the
  // pictures (ending the process silently when one cannot be loaded), sizes
  // and hides the window, and sets its region. Returns TRUE.
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  std::wstring skinFile_;
  std::wstring skinFolder_;
  CIniFile skinReader_;
  HBITMAP background_ = nullptr;
  HBITMAP mask_ = nullptr;
  SIZE backgroundSize_{0, 0};
};

// Decodes a BMP, JPEG or GIF file with the platform's picture decoder; null
// when the file is missing or cannot be decoded.
HBITMAP LoadDialogPicture(const std::wstring& path);
// The region of the picture's pixels that are not within `tolerance` of
// `keyColour` (null when the picture cannot be read; an empty region when every
// pixel is transparent).
HRGN RegionFromPicture(HBITMAP picture, COLORREF keyColour, COLORREF tolerance);

}  // namespace tavrel
