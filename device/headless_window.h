// A main window that is not there: for tools and measurements that run the
// device link without a user interface. It counts as initialised at once.
#pragma once
#include "device/main_window_port.h"

namespace tavrel::device {

class HeadlessWindow final : public MainWindowPort {
 public:
  void CloseChildDialogs() override {}
  void RefreshFromKeyboard() override {}
  void OpenWindow() override {}
  void StartLightingRefresh() override {}
  void ShowAttached(bool) override {}
  void ShowSignal(bool) override {}
  void HideWindow() override {}
  bool IsInitialised() const override { return true; }
  void ShowGKeyBank() override {}
  void Tell(LinkNotice) override {}
};

}  // namespace tavrel::device
