// The main window's keyboard jobs: the long exchanges (reading the keyboard on
// arrival, Apply's upload, the lighting reads, the report-rate and profile
// changes) run on a thread of their own, one at a time in the order asked, and
// each job's ending runs on the window's thread. The window keeps answering
// meanwhile; commands that need the keyboard or the profile record wait until
// the jobs are done (WhenIdle), and the progress picture shows while they run.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "device/keyboard_jobs.h"
#include "mainwnd/win/user_notice.h"
#include "profile/profile_store.h"

namespace tavrel {

class WindowJobs {
 public:
  using Task = device::KeyboardJobs::Task;
  // windowUi: the window's own store interface, called on its thread only.
  // busyChanged: the progress display. applied: the ending of an Apply that a
  // job ran itself (a profile switch whose question was answered Yes).
  WindowJobs(HWND window, ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
             StoreUi& windowUi, const std::string& baseFolder, std::function<void(bool busy)> busyChanged,
             std::function<void(const ApplyOutcome&)> applied);
  ~WindowJobs();

  // Window's thread (see device::KeyboardJobs).
  void Run(Task work, Task done = {}) { jobs_->Run(std::move(work), std::move(done)); }
  void WhenIdle(Task task, const void* kind = nullptr) { jobs_->WhenIdle(std::move(task), kind); }
  // Kinds of waiting refreshes, each of which need run once.
  static const char kKeyViewRefresh, kCaptionRefresh, kGKeyRefresh;
  bool Busy() const { return jobs_->Busy(); }
  bool Settled() const { return jobs_->Settled(); }
  // The read of the keyboard at its arrival: what it finds to tell is told as
  // a notice, dropped once a later presence change overtook the arrival.
  void RunArrivalRead(Task work, Task done);
  // An arrival read is asked for and has not ended yet.
  bool ArrivalReadInFlight() const { return arrivalReads_ > 0; }
  // What the arrival counted as `arrival` found, told as a notice unless a
  // later presence change has overtaken it (checked again when its turn comes).
  void TellOfArrival(const std::wstring& text, BoxCaption caption, int arrival);

  // The profile store for work on the jobs' thread: its messages, questions and
  // refreshes are carried to the window's thread.
  ProfileStore& Store() { return *store_; }
  // How jobs tell the user of a change the keyboard refused.
  UserNotice& Notice() { return notice_; }

 private:
  class CarriedStoreUi;

  HWND window_;
  ProgramState& state_;
  UserNotice notice_;
  // The presence count the running arrival read began at; -1 for other jobs.
  std::atomic<int> readingArrival_{-1};
  // Window's thread only.
  int arrivalReads_ = 0;
  std::unique_ptr<CarriedStoreUi> ui_;
  std::unique_ptr<ProfileStore> store_;
  std::unique_ptr<device::KeyboardJobs> jobs_;  // last: its thread ends first
};

}  // namespace tavrel
