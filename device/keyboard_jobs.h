// Long keyboard exchanges kept off the thread that asks for them: one thread
// runs the jobs one at a time, in the order they were asked for, and hands
// each job's ending back to the asking thread, where it shows the outcome.
// The asking thread (the window's) stays free meanwhile; what it must not do
// while a job may hold the keyboard or the profile record, it defers until the
// jobs are done.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrel::device {

class KeyboardJobs {
 public:
  using Task = std::function<void()>;
  // post hands a task to the asking thread, to run there later; false when it
  // cannot (the task is then dropped). busyChanged runs on the asking thread
  // when the first job is asked for and when the last one has ended.
  KeyboardJobs(std::function<bool(Task)> post, std::function<void(bool busy)> busyChanged);
  // The running job finishes; jobs not started yet are dropped.
  ~KeyboardJobs();
  KeyboardJobs(const KeyboardJobs&) = delete;
  KeyboardJobs& operator=(const KeyboardJobs&) = delete;

  // The rest runs on the asking thread only.
  // work runs on the jobs' thread after every job asked for before it; then
  // done (may be empty) runs on the asking thread.
  void Run(Task work, Task done = {});
  // Runs task now when no job is pending and none waits, else after the last
  // pending job's ending, in the order asked: one waiting task per handed-back
  // task, so the asking thread answers in between. A task of a `kind` one of
  // which already waits is dropped: the waiting one does the same, later
  // (refreshes that read the current state when they run).
  void WhenIdle(Task task, const void* kind = nullptr);
  // A job is queued, running, or its ending has not run yet.
  bool Busy() const { return pending_ > 0; }
  // No job is pending and no task waits for them.
  bool Settled() const { return pending_ == 0 && whenIdle_.empty(); }

 private:
  void Loop();
  void Ended(const Task& done);
  void RunNextWaiting();

  const std::function<bool(Task)> post_;
  const std::function<void(bool)> busyChanged_;

  std::mutex lock_;
  std::condition_variable queued_;
  std::deque<std::pair<Task, Task>> jobs_;  // guarded by lock_
  bool stopping_ = false;                   // guarded by lock_

  // Asking thread only.
  int pending_ = 0;
  bool shownBusy_ = false;
  std::deque<std::pair<const void*, Task>> whenIdle_;  // kind (or null), task

  std::thread thread_;  // last: starts when everything above is ready
};

}  // namespace tavrel::device
