// The command-line tool's side of the profile store: the program's English
// texts and a window side that only collects the messages for the tool to print.
#pragma once
#include <string>
#include <vector>

#include "model/text_source.h"
#include "profile/store_ui.h"

namespace tavrel::cli {

// The program's English language texts.
class ConsoleTexts : public TextSource {
 public:
  std::u16string Text(std::string_view key) const override;
};

class ConsoleUi : public StoreUi {
 public:
  void ShowMessage(std::string_view key, const std::u16string& text) override;
  bool AskYesNo(std::string_view, const std::u16string&) override { return false; }
  void RefreshKeyView(int) override {}
  void SetModified(bool) override {}
  bool HasUnsavedChanges() override { return false; }
  bool EditingDialogOpen() override { return false; }
  void RunApply() override {}
  void ProfileSwitchedQuietly(int) override {}
  void RefreshProfileCaption() override {}

  // The messages shown so far, as UTF-8 lines.
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

}  // namespace tavrel::cli
