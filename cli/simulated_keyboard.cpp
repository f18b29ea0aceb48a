/*
 * Opens the simulated keyboard behind the process-wide simulated service and connects the
 * program's device link to it. On destruction it writes the reports it exchanged to an optional
 * trace file. Open binds the service to a state file, creating a factory-new keyboard when there
 * is none. It then starts the service and the link, and waits for the connection worker to finish.
 */
#include "cli/simulated_keyboard.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "corvex/simulated_service.h"
#include "corvex/state_file_lock.h"
#include "sim/keyboard_simulator.h"

namespace tavrel::cli {
namespace {

constexpr int kConnectionTimeoutMs = 10000;

// "-> vendor 04 01 ..." becomes "> 04 01 ..." in lower case; other lines are not reports.
bool TraceLineOf(const std::string& wireLine, std::string& traceLine) {
  static const std::string kSent = "-> vendor ", kReceived = "<- vendor ";
  const bool sent = wireLine.rfind(kSent, 0) == 0;
  if (!sent && wireLine.rfind(kReceived, 0) != 0) return false;
  // Both prefixes have ten characters, so one substr serves sent and received lines.
  std::string bytes = wireLine.substr(kSent.size());
  if (bytes.empty() || !std::isxdigit(static_cast<unsigned char>(bytes[0]))) return false;  // "(dropped)"
  std::transform(bytes.begin(), bytes.end(), bytes.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  traceLine = (sent ? "> " : "< ") + bytes;
  return true;
}

}  // namespace

std::unique_ptr<SimulatedKeyboard> SimulatedKeyboard::Open(const KeyboardOptions& options, std::string& error) {
  using StateFile = sim::SimulatedService::StateFile;
  sim::SimulatedService& service = sim::TheSimulatedService();
  sim::KeyboardSimulator& keyboard = service.Keyboard();
  switch (service.UseStateFile(options.statePath)) {
    case StateFile::kInUse:
      // Its memory would be saved over whatever this command writes.
      error = "the keyboard " + options.statePath +
              " is in use by another program, such as the Tavrel window; close it and try again";
      return nullptr;
    case StateFile::kNoLock:
      error = "cannot make the lock file " + sim::LockPathOf(options.statePath) +
              " beside the keyboard's state file; check that its folder can be written";
      return nullptr;
    case StateFile::kInvalid:
      // The service is released from the unusable file before returning.
      service.UseStateFile(std::string());
      error = options.statePath + " is not a keyboard state file";
      return nullptr;
    case StateFile::kMissing:
    case StateFile::kNone:
      // The capacity and active-profile options apply only here, to a new keyboard; a loaded state
      // keeps its own values.
      keyboard.ResetToFactory();
      if (options.capacityUnits) keyboard.SetMacroCapacityUnits(static_cast<uint8_t>(*options.capacityUnits));
      if (options.activeProfile) {
        keyboard.Write(sim::Area::kSettings, kSettingsActiveProfile, {static_cast<uint8_t>(*options.activeProfile)});
      }
      if (!keyboard.SaveState(options.statePath)) {
        service.UseStateFile(std::string());
        error = "cannot create the keyboard state " + options.statePath;
        return nullptr;
      }
      break;
    case StateFile::kLoaded: break;
  }
  // Clearing the log first keeps reports from earlier sessions out of this command's trace.
  keyboard.ClearWireLog();

  if (!device::InitialiseService(sim::SimulatedServiceApi())) {
    error = "the device service did not start";
    return nullptr;
  }
  std::unique_ptr<SimulatedKeyboard> opened(new SimulatedKeyboard(options.tracePath));
  opened->link_ = std::make_unique<device::DeviceLink>(sim::SimulatedServiceApi(), opened->state_, opened->window_);
  opened->link_->Start();
  // The connection worker reads the default key map and the macro capacity.
  if (!opened->link_->WaitForWorkersFinished(1, kConnectionTimeoutMs)) {
    error = "the keyboard did not answer";
    return nullptr;
  }
  return opened;
}

SimulatedKeyboard::~SimulatedKeyboard() {
  // The link is dropped before the service shuts down. The wire log is read only after both, so
  // the trace holds every report of the session.
  link_.reset();
  sim::SimulatedService& service = sim::TheSimulatedService();
  service.Shutdown();
  if (tracePath_.empty()) return;
  // The trace is appended in binary mode, so lines end in a bare newline on every platform.
  std::ofstream trace(std::filesystem::u8path(tracePath_), std::ios::app | std::ios::binary);
  std::string line;
  for (const std::string& wireLine : service.Keyboard().WireLogLines()) {
    if (TraceLineOf(wireLine, line)) trace << line << '\n';
  }
}

}  // namespace tavrel::cli
