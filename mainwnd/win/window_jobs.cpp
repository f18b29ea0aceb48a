#include "mainwnd/win/window_jobs.h"

#include "mainwnd/win/window_tasks.h"
#include "model/program_state.h"
#include "shell/win/win32_text.h"

namespace tavrel {

const char WindowJobs::kKeyViewRefresh = 0, WindowJobs::kCaptionRefresh = 0, WindowJobs::kGKeyRefresh = 0;

// The store's calls from the jobs' thread, carried to the window's thread.
// Answers are sent (the job waits: the window never waits for a job); the
// rest is posted and runs once the jobs are done, since refreshes take the
// profile record that a later job may hold.
class WindowJobs::CarriedStoreUi final : public StoreUi {
 public:
  CarriedStoreUi(WindowJobs& jobs, StoreUi& windowUi, std::function<void(const ApplyOutcome&)> applied)
      : jobs_(jobs), windowUi_(windowUi), applied_(std::move(applied)) {}

  void ShowMessage(std::string_view key, const std::u16string& text) override {
    const int arrival = jobs_.readingArrival_.load();
    if (arrival < 0) {
      Later([this, key = std::string(key), text] { windowUi_.ShowMessage(key, text); });
      return;
    }
    // What an arrival's read found is told as a notice, and not at all once
    // a later arrival or removal has overtaken it.
    Later([this, text, arrival] { jobs_.TellOfArrival(ToWide(text), BoxCaption::kAppTitle, arrival); });
  }
  bool AskYesNo(std::string_view key, const std::u16string& text) override {
    return Answer([&] { return windowUi_.AskYesNo(key, text); });
  }
  void RefreshKeyView(int profile) override {
    Later([this, profile] { windowUi_.RefreshKeyView(profile); }, &kKeyViewRefresh);
  }
  void SetModified(bool modified) override {
    Later([this, modified] { windowUi_.SetModified(modified); });
  }
  bool HasUnsavedChanges() override {
    return Answer([&] { return windowUi_.HasUnsavedChanges(); });
  }
  bool EditingDialogOpen() override {
    return Answer([&] { return windowUi_.EditingDialogOpen(); });
  }
  // The switch uploads before it switches: the Apply runs here, in the job.
  void RunApply() override {
    const ApplyOutcome outcome = jobs_.Store().Apply();
    Later([this, outcome] { applied_(outcome); });
  }
  void ProfileSwitchedQuietly(int profile) override {
    Later([this, profile] { windowUi_.ProfileSwitchedQuietly(profile); });
  }
  void RefreshProfileCaption() override {
    Later([this] { windowUi_.RefreshProfileCaption(); }, &kCaptionRefresh);
  }

 private:
  void Later(Task task, const void* kind = nullptr) {
    PostWindowTask(jobs_.window_, [this, task = std::move(task), kind] { jobs_.WhenIdle(task, kind); });
  }
  bool Answer(const std::function<bool()>& ask) {
    bool answer = false;
    SendWindowTask(jobs_.window_, [&] { answer = ask(); });
    return answer;
  }

  WindowJobs& jobs_;
  StoreUi& windowUi_;
  const std::function<void(const ApplyOutcome&)> applied_;
};

WindowJobs::WindowJobs(HWND window, ProgramState& state, device::KeyboardCommands& commands, const TextSource& texts,
                       StoreUi& windowUi, const std::string& baseFolder, std::function<void(bool busy)> busyChanged,
                       std::function<void(const ApplyOutcome&)> applied)
    : window_(window),
      state_(state),
      notice_(window),
      ui_(std::make_unique<CarriedStoreUi>(*this, windowUi, std::move(applied))),
      store_(std::make_unique<ProfileStore>(state, commands, texts, *ui_, baseFolder)),
      jobs_(std::make_unique<device::KeyboardJobs>(
          [window](Task task) { return PostWindowTask(window, std::move(task)); }, std::move(busyChanged))) {}

WindowJobs::~WindowJobs() { jobs_.reset(); }

void WindowJobs::RunArrivalRead(Task work, Task done) {
  const int arrival = state_.mirror.presenceEvents.load();
  ++arrivalReads_;
  Run(
      [this, arrival, work = std::move(work)] {
        readingArrival_ = arrival;
        work();
        readingArrival_ = -1;
      },
      [this, done = std::move(done)] {
        --arrivalReads_;
        if (done) done();
      });
}

void WindowJobs::TellOfArrival(const std::wstring& text, BoxCaption caption, int arrival) {
  notice_.Show(text, caption, [this, arrival] { return state_.mirror.presenceEvents.load() == arrival; });
}

}  // namespace tavrel
