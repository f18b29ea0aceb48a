// The key assignment dialog: four pages (key, macro, multimedia, function)
// decide what the clicked key does. Nothing reaches the profile record before
// Apply or OK; the main window's own Apply uploads.
#pragma once
#include <windows.h>

#include <array>
#include <future>
#include <memory>
#include <string>

#include "assign/assignment_rules.h"
#include "assign/win/key_capture.h"
#include "macro/win/macro_page.h"
#include "shell/win/skin_picture.h"
#include "shell/win/win32_handles.h"
#include "skinui/win/base_dialog.h"
#include "skinui/win/png_button.h"

namespace tavrel {
struct ProgramState;

// What the dialog needs of the window that opens it.
class AssignmentHost {
 public:
  virtual ~AssignmentHost() = default;
  // The record changed: refresh the key view and mark the window modified.
  virtual void AssignmentApplied() = 0;
  // The dialog closed: the clicked key button shows its own look again.
  virtual void AssignmentClosed(int controlId) = 0;
};

class Tavrel_DlgComposite : public CBaseDialog {
 public:
  // parent: the main window; skinFile: "Skins\Composite.ini" with its folder.
  Tavrel_DlgComposite(HWND parent, const std::wstring& skinFile, const std::wstring& skinFolder, ProgramState& state,
                      AssignmentHost& host);
  ~Tavrel_DlgComposite() override;

  // Shows the dialog modally for a key slot of the active profile, beside the
  // key button's screen rectangle; macro-edit mode for the macro G-key.
  // The window is made once and kept hidden between showings.
  void Open(int keySlot, int controlId, bool macroEditMode, const RECT& keyButton);
  // Makes the window (hidden) ahead of the first click, once the main window
  // is on the screen, so that the first showing costs no more than later ones.
  // Nothing yet, and false, while its pictures are still being decoded: the
  // caller's thread would wait for them.
  bool BuildAhead();
  // Keyboard removal and shutdown: cancels the dialog when it is open.
  void CloseIfOpen();
  // Decodes on a worker what the next showing needs, so that it opens without
  // waiting for its pictures: the background, mask and outline, and the first
  // time the buttons' state pictures (surfaces sized for `sizeFrom`, a window
  // at least as large as the dialog). Called once the main window is up, and
  // again after each showing.
  void PrepareNextShowing(HWND sizeFrom);
  int OpenCount() const { return openCount_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool PreTranslateMessage(MSG& message) override;
  void OnShown() override;

 private:
  enum Set { kKeySet, kMacroSet, kGreySet, kMediaSet, kFunctionSet, kSetCount };
  struct PlacedButton {
    CPngButton* button;
    const char* key;
    Set set;
  };

  void LoadPictures();
  bool PicturesDecoded() const;
  StatePictures PicturesOf(Set set, bool pagePicture = false) const;
  // The picture buttons with their skin keys and, for the current mode, their sets.
  std::array<PlacedButton, 10> PlacedButtons();
  void PlaceControls();
  void ShowButtonPictures();
  void PrepareShowing();
  void UpdateLists();
  void UpdateTexts();
  void FocusPage();
  void FillLists();
  void ShowPage(bool initialise);
  void SetPageKind(assign::PageKind kind);
  void ShowKeyChoice();
  void CheckKeyboard(bool keyboard);
  void OnCaptured(KeyCode code);
  void ApplyLanguage();
  void Apply();
  void Close(INT_PTR result);
  bool KeyboardChecked() const;

  ProgramState& state_;
  AssignmentHost& host_;
  KeyCapture capture_;
  MacroPage macroPage_;

  // Per showing.
  int editedSlot_ = 0;
  int clickedControl_ = 0;
  bool macroEditMode_ = false;
  RECT keyButton_{};
  assign::PageKind pageKind_ = assign::kPageDefault;
  KeyCode capturedCode_ = 0;
  uint32_t entryValue_ = 0;
  uint16_t entryCode_ = 0;
  uint16_t entryKind_ = 0;
  int openCount_ = 0;
  // What the lists and texts were last made for.
  int listsLanguage_ = -1;
  int textsLanguage_ = -1;
  bool textsEditMode_ = false;

  // Kept for the life of the dialog object: the picture sets and fonts.
  std::array<PictureSurface, 17> surfaces_;
  bool picturesLoaded_ = false;
  std::future<std::array<PictureSurface, 17>> prefetchedSurfaces_;
  HWND sizeFrom_ = nullptr;
  GdiObject<HFONT> keyFont_;
  GdiObject<HFONT> listFont_;
  GdiObject<HFONT> labelFont_;
  GdiObject<HFONT> actionFont_;

  CPngButton ok_, cancel_, pageKey_, pageMacro_, pageMedia_, pageFunction_, clear_, osk_, pagePicture_, titlePicture_;
};

}  // namespace tavrel
