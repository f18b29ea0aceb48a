// A slider drawn as whole pictures: one bitmap of the complete slider per
// position. It takes over a trackbar of the dialog template, keeps the
// trackbar's position equal to its own, and on every press, drag, release or
// arrow key posts the lighting-slider message (10449) to its parent with its
// control id and position.
#pragma once
#include <windows.h>

#include <functional>

#include "shell/win/win32_control.h"

namespace tavrel {

class CBitmapSlider : public CControl {
 public:
  // The picture of each of `count` positions, 0 (left end) first, asked for
  // when it is first drawn; the slider does not own them.
  using PictureOf = std::function<HBITMAP(int position)>;
  void SetPictures(int count, PictureOf pictureOf);
  // Shows the position (clamped to the pictures) without telling the parent.
  void SetPosition(int position);
  int Position() const { return position_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  int LastPosition() const { return count_ - 1; }
  int PositionAt(int x) const;
  // Moves to the position and tells the parent, even when it did not change.
  void MoveTo(int position);
  void Paint();

  int count_ = 0;
  PictureOf pictureOf_;
  int position_ = 0;
  bool dragging_ = false;
};

}  // namespace tavrel
