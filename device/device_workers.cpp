// The connection worker and the tray-icon worker: short-lived threads started by
// the service's events, never joined.
#include "device/device_link.h"

#include <algorithm>

namespace tavrel::device {
namespace {

constexpr int kTrayPollMs = 1;
constexpr int kWindowPollMs = 50;

}  // namespace

bool DeviceLink::WaitForWindow() {
  for (;;) {
    if (stopping_.load()) return false;
    if (window_.IsInitialised()) return true;
    clock_.Wait(windowReady_, kWindowPollMs);
  }
}

void DeviceLink::RunOldestConnectionWorker() {
  std::lock_guard<std::mutex> turn(connectionTurn_);
  int presence = 0;
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    if (pendingPresence_.empty()) return;
    presence = pendingPresence_.front();
    pendingPresence_.pop_front();
    handlingPresence_ = presence;
  }
  if (!stopping_.load()) RunConnectionWorker(presence);
  bool open = false;
  {
    std::lock_guard<std::mutex> hold(pendingLock_);
    handlingPresence_ = 0;
    // Asked while the keyboard was on its way: once it is here, or once no
    // event is left (the window then says no keyboard is there).
    if (openOnArrival_ && (state_.mirror.attachState.load() != 0 || pendingPresence_.empty())) {
      openOnArrival_ = false;
      open = true;
    }
  }
  if (open && !stopping_.load()) window_.OpenWindow();
}

bool DeviceLink::OpenOnArrival() {
  std::lock_guard<std::mutex> hold(pendingLock_);
  const bool arriving = handlingPresence_ != 0 ||
                        std::any_of(pendingPresence_.begin(), pendingPresence_.end(), [](int p) { return p != 0; });
  if (arriving) openOnArrival_ = true;
  return arriving;
}

void DeviceLink::RunConnectionWorker(int presence) {
  KeyboardMirror& mirror = state_.mirror;
  const int attached = mirror.attachState.load();
  if (presence == attached) return;
  if (presence == 0) {
    state_.activeProfile.store(-1);
    window_.CloseChildDialogs();
    window_.HideWindow();
  } else {
    KeyMap map{};
    if (commands_.ReadDefaultKeyMap(map.data()) == kDone)
      mirror.SetDefaultKeyMap(map);
    else if (!stopping_.load())
      window_.Tell(LinkNotice::kDefaultKeyMapUnread);
    SettingsBlock settings{};
    if (commands_.ReadSettings(settings.data()) == kDone) {
      mirror.SetSettings(settings);
      mirror.macroCapacity.store(settings[kSettingsMacroCapacity] * 128u);
    }
    if (stopping_.load()) return;  // the reads were cut short; the window may be gone
    window_.RefreshFromKeyboard();
  }
  if (!WaitForWindow()) return;
  window_.ShowAttached(presence != 0);
  mirror.attachState.store(presence);
  if (!state_.startHidden.load()) {
    if (presence != 0) window_.OpenWindow();
    state_.startHidden.store(true);
  }
}

void DeviceLink::RunTraySignalWorker(bool on) {
  while (trayWorkerBusy_.exchange(true)) {
    if (stopping_.load()) return;
    clock_.SleepMs(kTrayPollMs);
  }
  window_.ShowSignal(on);
  clock_.SleepMs(kTrayPollMs);
  trayWorkerBusy_.store(false);
}

}  // namespace tavrel::device
