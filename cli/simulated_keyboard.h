// The simulated keyboard the tool talks to: its memory lives in a state file,
// and the tool reaches it through the program's own device link.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "device/device_link.h"
#include "device/headless_window.h"
#include "model/program_state.h"

namespace tavrel::cli {

struct KeyboardOptions {
  std::string statePath;
  std::optional<int> capacityUnits;  // settings byte 11 of a new keyboard
  std::optional<int> activeProfile;  // active profile of a new keyboard
  std::string tracePath;             // empty: no trace
};

class SimulatedKeyboard {
 public:
  // Opens the keyboard (creating a factory-new one when the state file does not
  // exist) and attaches the device link; null with a reason on failure.
  static std::unique_ptr<SimulatedKeyboard> Open(const KeyboardOptions& options, std::string& error);
  // Detaches, and appends every report that crossed the wire to the trace file.
  ~SimulatedKeyboard();

  ProgramState& State() { return state_; }
  device::KeyboardCommands& Commands() { return link_->Commands(); }

 private:
  explicit SimulatedKeyboard(std::string tracePath) : tracePath_(std::move(tracePath)) {}

  std::string tracePath_;
  ProgramState state_;
  device::HeadlessWindow window_;
  std::unique_ptr<device::DeviceLink> link_;
};

}  // namespace tavrel::cli
