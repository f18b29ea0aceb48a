// What the profile store needs from the windows: messages, questions and
// refreshes. The Windows program implements it; tests record the calls.
#pragma once
#include <string>
#include <string_view>

namespace tavrel {

class StoreUi {
 public:
  virtual ~StoreUi() = default;
  // A message box with an OK button; `key` names the language text, `text` is
  // that text already formatted.
  virtual void ShowMessage(std::string_view key, const std::u16string& text) = 0;
  // A Yes/No question with No as the default; true for Yes.
  virtual bool AskYesNo(std::string_view key, const std::u16string& text) = 0;
  // Shows the key assignments of one on-board profile on the keyboard picture.
  virtual void RefreshKeyView(int profile) = 0;
  virtual void SetModified(bool modified) = 0;
  // The main window's or the profile dialog's Apply button is enabled.
  virtual bool HasUnsavedChanges() = 0;
  // The composite assignment dialog is open.
  virtual bool EditingDialogOpen() = 0;
  // Runs the main window's Apply command (save and upload).
  virtual void RunApply() = 0;
  // A switch without pending changes: the profile dialog, when open, checks the
  // row of the new profile and disables its Apply button.
  virtual void ProfileSwitchedQuietly(int profile) = 0;
  virtual void RefreshProfileCaption() = 0;
};

}  // namespace tavrel
