// A device link over the simulated keyboard, with recorded window calls, recorded
// service calls and virtual time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "corvex/simulated_service.h"
#include "device/command_report.h"
#include "device/device_link.h"
#include "fakes.h"
#include "model/program_state.h"
#include "sim/keyboard_simulator.h"

namespace tavrel::device::testing {

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::TheSimulatedService().Reset();
    ForgetServiceCalls();
    link_ = std::make_unique<DeviceLink>(RecordingServiceApi(), state_, window_, clock_);
  }
  void TearDown() override {
    link_.reset();
    sim::TheSimulatedService().WaitUntilIdle();
  }

  // Lets the events queued so far reach the link and the workers they started end.
  void Settle(uint64_t workers) {
    sim::TheSimulatedService().WaitUntilIdle();
    ASSERT_TRUE(link_->WaitForWorkersFinished(workers, 10000));
  }
  // Started with the keyboard attached; the arrival's work is done and forgotten.
  void StartAttached() {
    state_.startHidden = true;
    link_->Start();
    Settle(1);
    ForgetServiceCalls();
    window_.Forget();
  }

  std::vector<std::vector<uint8_t>> SentReports() {
    std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
    return TheServiceRecord().reports;
  }
  std::vector<std::string> ServiceCalls() {
    std::lock_guard<std::mutex> hold(TheServiceRecord().lock);
    return TheServiceRecord().calls;
  }
  sim::KeyboardSimulator& Keyboard() { return sim::TheSimulatedService().Keyboard(); }
  KeyboardCommands& Commands() { return link_->Commands(); }

  ProgramState state_;
  RecordingWindow window_;
  VirtualClock clock_;
  std::unique_ptr<DeviceLink> link_;
};

// Every test starts with the keyboard attached and nothing recorded yet.
class AttachedLinkTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    StartAttached();
  }
};

}  // namespace tavrel::device::testing
