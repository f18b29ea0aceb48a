/*
 * Runs the queued jobs on one worker thread that the constructor starts. Run counts a job as
 * pending and queues it under the lock. Loop takes jobs in order, runs each, then posts Ended to
 * the asking thread. Ended lowers the pending count, clears the busy display at zero, runs the
 * ending, then starts the deferred WhenIdle tasks. Only jobs_ and stopping_ are shared between
 * threads.
 */
#include "device/keyboard_jobs.h"

#include <algorithm>
#include <utility>

namespace tavrel::device {

KeyboardJobs::KeyboardJobs(std::function<bool(Task)> post, std::function<void(bool busy)> busyChanged)
    : post_(std::move(post)), busyChanged_(std::move(busyChanged)), thread_([this] { Loop(); }) {}

KeyboardJobs::~KeyboardJobs() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    // Jobs not started are dropped here; Loop sees stopping_ when it next wakes and returns
    // without taking another.
    jobs_.clear();
  }
  queued_.notify_all();
  thread_.join();
}

void KeyboardJobs::Run(Task work, Task done) {
  ++pending_;
  if (!shownBusy_) {
    shownBusy_ = true;
    busyChanged_(true);
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    jobs_.emplace_back(std::move(work), std::move(done));
  }
  queued_.notify_all();
}

void KeyboardJobs::WhenIdle(Task task, const void* kind) {
  // A null kind always queues; a non-null kind queues only when no task of that kind is waiting.
  if (pending_ == 0 && whenIdle_.empty()) return task();
  const bool waiting = kind && std::any_of(whenIdle_.begin(), whenIdle_.end(),
                                           [kind](const auto& waiting) { return waiting.first == kind; });
  if (!waiting) whenIdle_.emplace_back(kind, std::move(task));
}

void KeyboardJobs::Loop() {
  for (;;) {
    std::pair<Task, Task> job;
    {
      std::unique_lock<std::mutex> hold(lock_);
      queued_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job.first();
    // The ending is posted even when done is empty, because Ended must still count the job off
    // pending_.
    post_([this, done = std::move(job.second)] { Ended(done); });
  }
}

// The last job is over before its ending runs: an ending that shows a message
// does so with the window free and the progress display gone. Deferred tasks
// follow the ending.
void KeyboardJobs::Ended(const Task& done) {
  if (--pending_ == 0 && shownBusy_) {
    shownBusy_ = false;
    busyChanged_(false);
  }
  if (done) done();
  RunNextWaiting();
}

void KeyboardJobs::RunNextWaiting() {
  if (pending_ != 0 || whenIdle_.empty()) return;
  Task task = std::move(whenIdle_.front().second);
  whenIdle_.pop_front();
  task();
  // Only one waiting task runs per turn; the next one is posted so the asking thread handles other
  // messages in between.
  if (pending_ == 0 && !whenIdle_.empty()) post_([this] { RunNextWaiting(); });
}

}  // namespace tavrel::device
