/*
 * Loads the main window's seven whole-window pictures in three ways. The normal picture reuses the
 * window's background when that is the same file, and the disabled and arrow pictures are decoded
 * on a worker. The rest are deferred until first use. TakeDecodedAhead collects the worker's
 * result, and Keys, Spelled and All hand out pointers into the surfaces array for each of the five
 * button states.
 */
#include "mainwnd/win/main_pictures.h"

#include "shell/win/app_paths.h"
#include "shell/win/picture_worker.h"
#include "shell/win/win32_text.h"
#include "skinui/win/base_dialog.h"

namespace tavrel {

bool MainWindowPictures::Load(const CBaseDialog& window) {
  const wchar_t* names[kCount] = {L"Skins\\main_normal.jpg",  L"Skins\\main_over.jpg", L"Skins\\main_down.jpg",
                                  L"Skins\\main_disable.jpg", L"Skins\\Arrow.jpg",     L"Skins\\main_color0.jpg",
                                  L"Skins\\main_color1.jpg"};
  const std::wstring programFolder = ToWide(GetProgramPaths().programFolder);
  for (int i = 0; i < kCount; ++i) {
    const std::wstring path = programFolder + names[i];
    // The path comparison ignores case, as Windows paths do.
    if (i == kNormal && window.BackgroundPicture() && _wcsicmp(path.c_str(), window.BackgroundPath().c_str()) == 0) {
      surfaces_[i] = SurfaceFromBitmap(window.BackgroundPicture(), window);
    } else if (i != kDisable && i != kArrow) {
      surfaces_[i] = DeferPictureSurface(path, window);
    }
  }
  // Decoded on the window's thread as it first drew, these two held it up by
  // about 40 ms under Wine.
  decodedAhead_ = DecodeOnWorker(
      [disable = programFolder + names[kDisable], arrow = programFolder + names[kArrow], hwnd = window.GetSafeHwnd()] {
        // The paths and the window handle are captured as copies, since the lambda runs after Load
        // has returned.
        return std::array<PictureSurface, 2>{LoadPictureSurface(disable, hwnd), LoadPictureSurface(arrow, hwnd)};
      });
  // The others are allocated on first use; one that cannot be stays blank.
  return !surfaces_[kNormal].Empty();
}

void MainWindowPictures::TakeDecodedAhead() {
  // valid() turns false once get() has run, so a second call returns at once.
  if (!decodedAhead_.valid()) return;
  std::array<PictureSurface, 2> decoded = decodedAhead_.get();
  surfaces_[kDisable] = std::move(decoded[0]);
  surfaces_[kArrow] = std::move(decoded[1]);
}

StatePictures MainWindowPictures::Keys() const {
  // The fourth state shows the normal picture again.
  return StatePictures{&surfaces_[kNormal], &surfaces_[kOver], &surfaces_[kDown], &surfaces_[kNormal],
                       &surfaces_[kDisable]};
}

StatePictures MainWindowPictures::Spelled(const char* states) const {
  auto pick = [&](char c) -> const PictureSurface* {
    switch (c) {
      case 'O': return &surfaces_[kOver];
      case 'D': return &surfaces_[kDown];
      case 'X': return &surfaces_[kDisable];
      // Any other letter, N included, gives normal; the string must hold at least five characters.
      default: return &surfaces_[kNormal];
    }
  };
  // For example, "NODNX" gives normal, over, down, normal and disable, the same as Keys().
  return StatePictures{pick(states[0]), pick(states[1]), pick(states[2]), pick(states[3]), pick(states[4])};
}

StatePictures MainWindowPictures::All(Picture picture) const {
  const PictureSurface* p = &surfaces_[picture];
  return StatePictures{p, p, p, p, p};
}

}  // namespace tavrel
