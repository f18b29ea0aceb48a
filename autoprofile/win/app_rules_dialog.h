// The dialogs of per-application profiles: the list of rules (add, edit,
// remove, reorder; the profile when no rule matches; the switch on or off),
// and one rule (a program typed, picked from the running programs or browsed
// to; an optional part of the window title; the profile). Both edit copies:
// the caller takes the rules when the list closes with OK.
#pragma once
#include <windows.h>

#include "autoprofile/app_rules.h"
#include "shell/win/win32_dialog.h"

namespace tavrel {

class CAppRulesDlg : public CDialog {
 public:
  CAppRulesDlg(HWND parent, autoprofile::AppRuleSet rules);
  const autoprofile::AppRuleSet& Rules() const { return rules_; }
  // Ends the dialog, and the rule open over it, as Cancel would (the program ends).
  void CloseWithoutSaving();

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ApplyLanguage();
  // Fills the list from the rules and selects row `select` (-1: none).
  void ShowRules(int select);
  void EnableButtons();
  int Selected() const;
  // Edits rule `index`, or adds one after the selected row when index is -1.
  void EditRule(int index);
  void MoveSelected(int delta);

  autoprofile::AppRuleSet rules_;
  CDialog* editing_ = nullptr;  // the rule dialog while open
};

class CAppRuleDlg : public CDialog {
 public:
  CAppRuleDlg(HWND parent, autoprofile::AppRule rule);
  const autoprofile::AppRule& Rule() const { return rule_; }

 protected:
  BOOL OnInitDialog() override;
  bool OnCommand(WORD id, WORD notifyCode, HWND control) override;
  void OnOK() override;

 private:
  void Browse();

  autoprofile::AppRule rule_;
};

}  // namespace tavrel
