// The image button: draws its own rectangle out of whole-window picture
// surfaces, one per state (normal, hover, pressed, disabled, selected), with
// optional text (also rotated), a key frame instead of the picture, a tooltip
// and a paint callback. Clicks reach the parent as ordinary button commands;
// a double-click counts as a second click.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "shell/win/win32_control.h"

namespace tavrel {

class PictureSurface;

struct StatePictures {
  const PictureSurface* normal = nullptr;
  const PictureSurface* hover = nullptr;
  const PictureSurface* pressed = nullptr;
  const PictureSurface* disabled = nullptr;
  const PictureSurface* selected = nullptr;
};

enum class ButtonLook { Normal, Hover, Pressed, Disabled, Selected, Alternative1, Alternative2 };

// A window's painting of its children's looks: a DC of the window that does
// not clip the children out, and the part of the window waiting to be painted,
// taken before its own painting validated it. A child lying there is drawn as
// it looks, whether it waited itself or not: asking each child instead cost a
// window-server request a child.
struct ParentDrawing {
  HDC dc;
  HRGN waiting;
};

class CPngButton : public CControl {
 public:
  // Told after each paint; the owner keeps its own context in the callable.
  using PaintCallback = std::function<void(bool normalPictureUsed)>;

  CPngButton() = default;
  ~CPngButton() override;

  void SetStatePictures(int originX, int originY, const StatePictures& pictures, bool redraw);
  void SetStatePicturesOnly(const StatePictures& pictures, bool redraw);
  void SetAltPictures(const PictureSurface* alt1, const PictureSurface* alt2, bool altMode, int selector, bool redraw);
  void SetSelected(bool selected, bool redraw);
  void SetKeyFrame(COLORREF colour, bool on);
  void SetTextStyle(bool drawText, int pointSize, const std::wstring& face, const COLORREF colours[5], UINT format);
  void SetTextRotation(int rotation, bool rotated);
  // An empty text changes nothing. The tip is a tool of the one tooltip
  // control of the button's top-level window, which `activate` switches on
  // or off as a whole.
  void SetTooltipText(const std::wstring& text, bool activate);
  void SetPaintCallback(PaintCallback callback) { paintCallback_ = std::move(callback); }

  HWND Tooltip() const { return tooltip_; }

  // Paints the button now (what every owner-draw request does).
  void Paint(HDC dc, bool pressed);
  // Paints the button into its parent's drawing when it shows and lies in
  // what waits to be painted there, as it would paint itself; it then has
  // nothing left to paint.
  void PaintFromParent(const ParentDrawing& drawing);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The state a paint shows, by precedence.
  ButtonLook CurrentLook() const;
  void Redraw();
  // Adds the button's tool to its window's tooltip when not there yet; false
  // when there is no tooltip.
  bool EnsureTool();
  void RemoveTool();

  StatePictures pictures_;
  const PictureSurface* alt1_ = nullptr;
  const PictureSurface* alt2_ = nullptr;
  bool altMode_ = false;
  int altSelector_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  bool hover_ = false;
  bool tracking_ = false;
  bool pressed_ = false;
  bool selected_ = false;
  bool drawText_ = false;
  int pointSize_ = 8;
  std::wstring face_ = L"Tahoma Unicode MS";
  COLORREF colours_[5] = {0, 0, 0, 0, 0};
  UINT format_ = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 37
  int rotation_ = 0;
  bool rotated_ = false;
  bool frameOn_ = false;
  COLORREF frameColour_ = 0;
  std::wstring tooltipText_;
  HWND tooltip_ = nullptr;  // the window's shared tooltip, once this button has a tool in it
  PaintCallback paintCallback_;
};

}  // namespace tavrel
