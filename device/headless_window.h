// A main window that is not there: for tools and measurements that run the
// device link without a user interface. It counts as initialised at once.
#pragma once
#include "device/main_window_port.h"

namespace tavrel::device {

class HeadlessWindow final : public MainWindowPort {
 public:
  void SendToWindow(uint32_t, uint32_t) override {}
  void PostToWindow(uint32_t, uint32_t) override {}
  void StartTimer(uint32_t, uint32_t) override {}
  void SetTrayIcon(int, int) override {}
  void HideWindow() override {}
  bool IsInitialised() const override { return true; }
  void ShowGKeyBank() override {}
  void ShowMessageBox(std::string_view) override {}
};

}  // namespace tavrel::device
