// The skinned dialog: a frameless dialog whose look is a whole-window picture
// ("SCREEN"/"Main" of its skin file) and whose outline is cut from a mask
// picture ("SCREEN"/"Mask", default the Main picture): pure white is cut away.
// Dragging anywhere that is not a control moves the window.
#pragma once
#include <windows.h>

#include <future>
#include <string>

#include "shell/win/ini_file.h"
#include "shell/win/win32_dialog.h"
#include "shell/win/win32_handles.h"

namespace tavrel {

class CBaseDialog : public CDialog {
 public:
  // skinFile: full path of the skin file; skinFolder: its drive and directory
  // (with trailing separator), against which picture names are resolved.
  CBaseDialog(UINT templateId, HWND parent, const std::wstring& skinFile, const std::wstring& skinFolder);
  ~CBaseDialog() override;

  // Deletes the background and mask bitmaps; OK, Cancel and every override of
  // them call it before ending, so each showing loads the pictures afresh.
  void ReleasePictures();
  // Starts decoding the background and mask pictures and cutting the outline
  // on a worker thread, for the next initialisation to take: called before the
  // window is created, the decoding overlaps the creation of its controls.
  void PrefetchPictures();
  // Whether the next initialisation finds its pictures at hand, without
  // waiting for the worker: none asked for, or decoded.
  bool PrefetchedPicturesReady() const;

  const std::wstring& SkinFile() const { return skinFile_; }
  const CIniFile& SkinReader() const { return skinReader_; }
  HBITMAP BackgroundPicture() const { return background_.Get(); }
  // The full path of the background picture's file (empty before it is read).
  const std::wstring& BackgroundPath() const { return backgroundPath_; }

 protected:
  // Derived dialogs call this first, then place their controls. Loads the
  // pictures (ending the process silently when one cannot be loaded), sizes
  // and hides the window, and sets its region. Returns TRUE.
  BOOL OnInitDialog() override;
  // A window kept between showings takes its pictures again before each
  // showing after the first (OK and Cancel released them): prefetched when
  // PrefetchPictures ran, else loaded now; sizes and hides the window and sets
  // its region.
  void TakePictures();
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  struct DialogPictures {
    std::wstring backgroundPath;  // empty when the skin file names none
    GdiObject<HBITMAP> background;
    GdiObject<HBITMAP> mask;
    GdiObject<HRGN> outline;
  };
  // Reads the picture names from the skin file, decodes both pictures and cuts
  // the outline from the mask.
  static DialogPictures LoadPictures(const std::wstring& skinFile, const std::wstring& skinFolder);

  std::wstring skinFile_;
  std::wstring skinFolder_;
  std::future<DialogPictures> prefetched_;
  CIniFile skinReader_;
  std::wstring backgroundPath_;
  GdiObject<HBITMAP> background_;
  GdiObject<HBITMAP> mask_;
  SIZE backgroundSize_{0, 0};
};

// Reads a BMP file as a bitmap, and decodes a JPEG or GIF file (or a BMP that
// cannot be read so) with the platform's picture decoder; null when the file is
// missing or cannot be decoded.
GdiObject<HBITMAP> LoadDialogPicture(const std::wstring& path);
// The region of the picture's pixels that are not within `tolerance` of
// `keyColour` (null when the picture cannot be read; an empty region when every
// pixel is transparent).
GdiObject<HRGN> RegionFromPicture(HBITMAP picture, COLORREF keyColour, COLORREF tolerance);

}  // namespace tavrel
