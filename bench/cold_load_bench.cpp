// The first validate + load of a profile file holding 100 macros of 2,000
// actions (1.69 MB) in a fresh process, and of one without macros: Restore runs
// once per process, so this is the call the user waits for. Each sample starts this program again, and
// the child measures only its first call (wall, CPU, page faults), then the
// same call warm. The baseline, measured in the same run and taking turns with
// the load, is a fresh process that reads the same file's bytes into memory
// of its own, mapped in one go: the bytes the record must hold, with nothing
// else done.
// Goal: the first call 1 ms or less.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/fresh_memory.h"
#include "profile/profile_file.h"

extern char** environ;

using namespace tavrel;

namespace {

constexpr int kSamples = 41;

struct Cost {
  double wallMs = 0;
  double cpuMs = 0;
  long faults = 0;
};

double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long Faults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Runs `work` once and gives what it cost this process.
template <typename Work>
Cost Measure(Work work) {
  const double wall = ClockMs(CLOCK_MONOTONIC), cpu = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
  const long faults = Faults();
  work();
  return {ClockMs(CLOCK_MONOTONIC) - wall, ClockMs(CLOCK_PROCESS_CPUTIME_ID) - cpu, Faults() - faults};
}

// A profile with `macros` macros of 2,000 actions and 100 texts.
bool WriteProfile(const std::string& path, int macros) {
  ProfileRecord record;
  BuildDefaultRecord(record);
  record.macros.resize(size_t(macros));
  for (int i = 0; i < macros; ++i) {
    std::memset(&record.macros[i], 0, sizeof(MacroRecord));
    record.macros[i].id = uint16_t(i + 1);
    record.macros[i].cycles = 1;
    record.macros[i].actionCount = kMaxActions;
    for (int a = 0; a < kMaxActions; ++a)
      record.macros[i].actions[a] = {uint32_t(a), uint16_t(0x04 + a % 26), uint16_t(a % 2)};
  }
  for (int slot = 0; slot < 100; ++slot) {
    EntryAt(record, 0, slot).kind = kKindText;
    record.strings[EntryIndex(0, slot)] = u"some text typed by the key";
  }
  return WriteProfileFile(record, path);
}

// Child: the first validate + load of the process, then the same warm: the
// allocator keeps a large block for reuse only from its third use on.
int FirstLoad(const std::string& path) {
  bool ok = true;
  ProfileRecord record;
  Cost cost[3];
  for (Cost& call : cost) {
    record = ProfileRecord();  // what the previous call loaded goes before the clock starts
    call = Measure([&] {
      ok = ok && CheckProfileFile(path).result == kFileValid && LoadProfileFile(path, record).result == kFileValid;
    });
  }
  if (!ok) return 1;
  const Cost& cold = cost[0];
  const Cost& warm = cost[2];
  std::printf("%f %f %ld %f %f %ld\n", cold.wallMs, cold.cpuMs, cold.faults, warm.wallMs, warm.cpuMs, warm.faults);
  return 0;
}

// Child: the file's bytes into fresh memory of this process, mapped as the
// loader maps its macro table, and nothing else.
int FirstRead(const std::string& path) {
  bool ok = false;
  const Cost cold = Measure([&] {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return;
    const size_t size = std::filesystem::file_size(path);
    std::unique_ptr<char[]> bytes(new char[size]);
    MapForWriting(bytes.get(), size);
    setvbuf(file, nullptr, _IONBF, 0);
    ok = std::fread(bytes.get(), 1, size, file) == size;
    std::fclose(file);
  });
  if (!ok) return 1;
  std::printf("%f %f %ld\n", cold.wallMs, cold.cpuMs, cold.faults);
  return 0;
}

// Starts this program with `mode` and reads the numbers it prints.
bool RunChild(const char* mode, const std::string& path, std::vector<double>& numbers) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(mode), const_cast<char*>(path.c_str()), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  numbers.clear();
  char* at = text.data();
  for (char* end = nullptr;; at = end) {
    const double value = std::strtod(at, &end);
    if (end == at) break;
    numbers.push_back(value);
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Samples {
  std::vector<double> wall, cpu, faults;
  void Add(const std::vector<double>& numbers, size_t first) {
    wall.push_back(numbers[first]);
    cpu.push_back(numbers[first + 1]);
    faults.push_back(numbers[first + 2]);
  }
  void Print(const char* what) const {
    std::printf("%-44s wall %6.3f ms  CPU %6.3f ms  page faults %4.0f   (wall from %.3f to %.3f)\n", what, Median(wall),
                Median(cpu), Median(faults), *std::min_element(wall.begin(), wall.end()),
                *std::max_element(wall.begin(), wall.end()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--first-load") == 0) return FirstLoad(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--first-read") == 0) return FirstRead(argv[2]);

  // The 100-macro file the record can hold at most, and one without macros
  // (what most users restore): the second shows what every first load costs.
  for (const int macros : {kMaxMacros, 0}) {
    const std::string file = (std::filesystem::temp_directory_path() / "tavrel_cold_load_bench.tvp").string();
    if (!WriteProfile(file, macros)) return 1;
    Samples cold, warm, read;
    std::vector<double> numbers;
    for (int i = 0; i < kSamples; ++i) {
      // Taking turns, each going first every other sample.
      for (int turn = 0; turn < 2; ++turn) {
        if ((i + turn) % 2 == 0) {
          if (!RunChild("--first-load", file, numbers) || numbers.size() != 6) return 1;
          cold.Add(numbers, 0);
          warm.Add(numbers, 3);
        } else {
          if (!RunChild("--first-read", file, numbers) || numbers.size() != 3) return 1;
          read.Add(numbers, 0);
        }
      }
    }
    std::printf("validate + load of a %ju-byte file with %d macros, medians of %d fresh processes:\n",
                uintmax_t(std::filesystem::file_size(file)), macros, kSamples);
    cold.Print("first call in the process (what Restore costs)");
    warm.Print("third call, warm");
    read.Print("baseline: first read of the bytes, no work");
    std::printf("first call: %.2f x the baseline\n", Median(cold.wall) / Median(read.wall));
    std::filesystem::remove(file);
  }
  return 0;
}
