// The keyboard jobs: work off the asking thread, one job at a time in order,
// endings and deferred tasks back on the asking thread, and a clean stop.
#include "device/keyboard_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavrel::device {
namespace {

using Task = KeyboardJobs::Task;

// The asking thread's queue: the test thread plays the window and runs what
// the jobs hand back when it pumps.
class Owner {
 public:
  bool Post(Task task) {
    {
      std::lock_guard<std::mutex> hold(lock_);
      posted_.push_back(std::move(task));
    }
    changed_.notify_all();
    return true;
  }
  bool NothingPosted() {
    std::lock_guard<std::mutex> hold(lock_);
    return posted_.empty();
  }
  // Runs handed-back tasks until `enough` holds; false after two seconds.
  bool PumpUntil(const std::function<bool()>& enough) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!enough()) {
      Task task;
      {
        std::unique_lock<std::mutex> hold(lock_);
        if (!changed_.wait_until(hold, deadline, [this] { return !posted_.empty(); })) return false;
        task = std::move(posted_.front());
        posted_.erase(posted_.begin());
      }
      task();
    }
    return true;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<Task> posted_;
};

class KeyboardJobsTest : public testing::Test {
 protected:
  void Log(const std::string& what) {
    std::lock_guard<std::mutex> hold(logLock_);
    log_.push_back(what);
  }
  std::vector<std::string> LogSoFar() {
    std::lock_guard<std::mutex> hold(logLock_);
    return log_;
  }

  Owner owner_;
  std::mutex logLock_;
  std::vector<std::string> log_;
  KeyboardJobs jobs_{[this](Task task) { return owner_.Post(std::move(task)); },
                     [this](bool busy) { Log(busy ? "busy" : "idle"); }};
};

TEST_F(KeyboardJobsTest, JobsRunOneAtATimeInOrderOffTheAskingThreadAndEndOnIt) {
  const std::thread::id asking = std::this_thread::get_id();
  std::atomic<int> running{0};
  std::atomic<bool> overlapped{false}, onAskingThread{false};
  for (int n = 1; n <= 3; ++n) {
    jobs_.Run(
        [&, n] {
          if (++running > 1) overlapped = true;
          if (std::this_thread::get_id() == asking) onAskingThread = true;
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          Log("work " + std::to_string(n));
          --running;
        },
        [&, n] {
          if (std::this_thread::get_id() != asking) onAskingThread = false;
          Log("done " + std::to_string(n));
        });
  }
  EXPECT_TRUE(jobs_.Busy());
  ASSERT_TRUE(owner_.PumpUntil([&] { return !jobs_.Busy(); }));
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(onAskingThread);
  const std::vector<std::string> log = LogSoFar();
  // Work of later jobs may run before earlier endings are pumped; each in its own order.
  std::vector<std::string> work, done;
  for (const std::string& line : log) (line.rfind("work", 0) == 0 ? work : done).push_back(line);
  EXPECT_EQ(work, (std::vector<std::string>{"work 1", "work 2", "work 3"}));
  EXPECT_EQ(done, (std::vector<std::string>{"busy", "done 1", "done 2", "idle", "done 3"}));
}

TEST_F(KeyboardJobsTest, DeferredTasksRunAtOnceWhenIdleElseAfterTheLastEnding) {
  jobs_.WhenIdle([&] { Log("now"); });
  EXPECT_EQ(LogSoFar(), (std::vector<std::string>{"now"}));

  jobs_.Run([] {}, [&] { Log("done 1"); });
  jobs_.WhenIdle([&] { Log("deferred"); });
  // An ending that asks for the next job makes the jobs busy again: the deferred task waits for it too.
  jobs_.Run([] {}, [&] { jobs_.Run([] {}, [&] { Log("done 3"); }); });
  EXPECT_EQ(LogSoFar().size(), 2u) << "nothing deferred ran yet";
  ASSERT_TRUE(owner_.PumpUntil([&] { return !jobs_.Busy(); }));
  EXPECT_EQ(LogSoFar(),
            (std::vector<std::string>{"now", "busy", "done 1", "idle", "busy", "idle", "done 3", "deferred"}));
}

// After a storm of arrivals the waiting tasks run one per handed-back task, so
// the window answers in between, and a second refresh of one kind is dropped.
TEST_F(KeyboardJobsTest, WaitingTasksRunOnePerMessageAndRefreshesOfAKindOnce) {
  static const char kRefresh = 0;
  jobs_.Run([] {});
  jobs_.WhenIdle([&] { Log("refresh"); }, &kRefresh);
  jobs_.WhenIdle([&] { Log("other"); });
  jobs_.WhenIdle([&] { Log("refresh again"); }, &kRefresh);
  ASSERT_TRUE(owner_.PumpUntil([&] { return LogSoFar().size() == 3; }));
  EXPECT_EQ(LogSoFar(), (std::vector<std::string>{"busy", "idle", "refresh"})) << "one task, then the window's turn";
  jobs_.WhenIdle([&] { Log("asked now"); });  // waits its turn behind "other"
  ASSERT_TRUE(owner_.PumpUntil([&] { return LogSoFar().size() == 5; }));
  EXPECT_EQ(LogSoFar(), (std::vector<std::string>{"busy", "idle", "refresh", "other", "asked now"}));
  EXPECT_TRUE(owner_.NothingPosted()) << "the repeated refresh was dropped";
}

TEST(KeyboardJobsStop, TheRunningJobFinishesAndQueuedOnesAreDropped) {
  std::atomic<bool> release{false};
  std::atomic<int> worked{0};
  {
    KeyboardJobs jobs([](const Task&) { return false; }, [](bool) {});
    std::atomic<bool> started{false};
    jobs.Run([&] {
      started = true;
      while (!release) std::this_thread::yield();
      ++worked;
    });
    jobs.Run([&] { worked += 10; });
    while (!started) std::this_thread::yield();
    std::thread releaser([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      release = true;
    });
    releaser.detach();
  }
  EXPECT_EQ(worked.load(), 1);
}

}  // namespace
}  // namespace tavrel::device
