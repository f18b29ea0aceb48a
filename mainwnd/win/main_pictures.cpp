#include "mainwnd/win/main_pictures.h"

namespace tavrel {

bool MainWindowPictures::Load(HWND window) {
  const wchar_t* names[kCount] = {L"Skins\\main_normal.jpg",  L"Skins\\main_over.jpg",
                                  L"Skins\\main_down.jpg",    L"Skins\\main_disable.jpg",
                                  L"Skins\\Arrow.jpg",        L"Skins\\main_color0.jpg",
                                  L"Skins\\main_color1.jpg"};
  for (int i = 0; i < kCount; ++i) {
    surfaces_[i] = LoadSkinPicture(names[i], window);
    if (surfaces_[i].Empty()) return false;
  }
  return true;
}

void MainWindowPictures::Release() {
  for (PictureSurface& surface : surfaces_) surface.Release();
}

StatePictures MainWindowPictures::Keys() const {
  return StatePictures{&surfaces_[kNormal], &surfaces_[kOver], &surfaces_[kDown], &surfaces_[kNormal],
                       &surfaces_[kDisable]};
}

StatePictures MainWindowPictures::Spelled(const char* states) const {
  auto pick = [&](char c) -> const PictureSurface* {
    switch (c) {
      case 'O': return &surfaces_[kOver];
      case 'D': return &surfaces_[kDown];
      case 'X': return &surfaces_[kDisable];
      default: return &surfaces_[kNormal];
    }
  };
  return StatePictures{pick(states[0]), pick(states[1]), pick(states[2]), pick(states[3]), pick(states[4])};
}

StatePictures MainWindowPictures::All(Picture picture) const {
  const PictureSurface* p = &surfaces_[picture];
  return StatePictures{p, p, p, p, p};
}

}  // namespace tavrel
