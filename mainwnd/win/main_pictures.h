// The main window's whole-window pictures, decoded once for the life of the
// process and shared by every part of the window: each skinned control copies
// its block out of them.
#pragma once
#include <windows.h>

#include <array>
#include <future>

#include "shell/win/skin_picture.h"
#include "skinui/win/png_button.h"

namespace tavrel {
class CBaseDialog;

class MainWindowPictures {
 public:
  enum Picture { kNormal, kOver, kDown, kDisable, kArrow, kColour0, kColour1, kCount };

  // Allocates every picture for the window, after its base initialisation;
  // false when one cannot be allocated. The normal picture is the window's
  // background when that is the same file. The two others the window's first
  // drawing shows (the selected buttons' and the arrow) are decoded on a worker
  // meanwhile; the rest on first use, so that pictures of hover, press and
  // later views cost nothing until they show.
  bool Load(const CBaseDialog& window);
  // Takes the pictures decoded ahead, waiting for them: before the first drawing.
  void TakeDecodedAhead();

  const PictureSurface& Get(Picture picture) const { return surfaces_[picture]; }
  // The five state pictures of a key button.
  StatePictures Keys() const;
  // The five state pictures spelled by five letters: N normal, O over, D down,
  // X disable.
  StatePictures Spelled(const char* states) const;
  // One picture in every state.
  StatePictures All(Picture picture) const;

 private:
  std::array<PictureSurface, kCount> surfaces_;
  std::future<std::array<PictureSurface, 2>> decodedAhead_;  // kDisable, kArrow
};

}  // namespace tavrel
