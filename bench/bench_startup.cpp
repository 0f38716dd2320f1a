// Start-up time and peak memory of the window program, each beside a bare SDL2 + GL window (the
// floor: bench/probe/bare_window.cpp, which opens, clears and swaps one frame). Each run is a
// fresh process, so this includes loading the libraries, making the GL context, building the
// start scene and shutting down.
//
// Goals: the first frame within 1.5x the bare window's time (`x_bare` against `goal_x`), also
// straight into the school; peak memory within the bare window + 30 MiB in the window and 30 MiB
// headless (`over_bare_MiB` / `peak_MiB` against `goal_MiB`).
//
// Renders on SDL's offscreen driver (no display needed) unless ORBEL_BENCH_VIDEO names another
// (`ORBEL_BENCH_VIDEO=x11` under Xvfb). The programs are found next to this benchmark's build
// folder (../orbel, ./bare_window_probe), or at $ORBEL_EXE.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kFirstFrameGoal = 1.5;       // [x the bare window]
constexpr double kWindowMemoryGoal = 30.0;    // [MiB over the bare window]
constexpr double kHeadlessMemoryGoal = 30.0;  // [MiB]

std::filesystem::path BenchFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::string OrbelPath() {
  if (const char* exe = std::getenv("ORBEL_EXE"))
    return exe;
  return (BenchFolder().parent_path() / "orbel").string();
}

std::string ProbePath() {
  return (BenchFolder() / "bare_window_probe").string();
}

struct Outcome {
  bool ok = false;
  double seconds = 0.0;
  double peakMiB = 0.0;  ///< the process's largest resident set
};

/// Runs `exe` with `args` in a scratch data folder and waits for it.
Outcome Spawn(const std::string& exe, const std::vector<std::string>& args) {
  const char* driver = std::getenv("ORBEL_BENCH_VIDEO");
  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0)
      envStore.emplace_back(*e);
  }
  envStore.emplace_back(std::string("SDL_VIDEODRIVER=") +
                        (driver != nullptr ? driver : "offscreen"));
  std::vector<char*> envp;
  for (std::string& e : envStore)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  // The player's own preferences and files stay out of a measurement.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "orbel-bench-startup-XXXXXX").string();
  const bool scratch = mkdtemp(pattern.data()) != nullptr;
  std::vector<std::string> all = args;
  if (scratch && exe == OrbelPath()) {
    all.emplace_back("--data-dir");
    all.emplace_back(pattern);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : all)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      outcome.ok = true;
      outcome.seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      outcome.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    }
  }
  if (scratch) {
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
  }
  return outcome;
}

/// The bare window's median over a few runs, measured once per benchmark program.
const Outcome& Bare() {
  static const Outcome bare = [] {
    std::vector<Outcome> runs;
    for (int i = 0; i < 5; ++i)
      runs.push_back(Spawn(ProbePath(), {}));
    std::sort(runs.begin(), runs.end(),
              [](const Outcome& a, const Outcome& b) { return a.seconds < b.seconds; });
    Outcome median = runs[runs.size() / 2];
    for (const Outcome& run : runs) {
      median.ok = median.ok && run.ok;
      median.peakMiB = std::max(median.peakMiB, run.peakMiB);
    }
    return median;
  }();
  return bare;
}

/// Times each run in the benchmark's own clock (manual time) and reports its ratio to the bare
/// window and its peak memory.
void Run(benchmark::State& state, const std::string& exe, const std::vector<std::string>& args,
         bool againstBare) {
  if (againstBare && !Bare().ok) {
    state.SkipWithError(("the bare window at " + ProbePath() + " did not run").c_str());
    return;
  }
  Outcome last;
  for (auto _ : state) {
    last = Spawn(exe, args);
    if (!last.ok) {
      state.SkipWithError(
          (exe + " failed; build the orbel and bare_window_probe targets first").c_str());
      return;
    }
    state.SetIterationTime(last.seconds);
  }
  state.counters["peak_MiB"] = last.peakMiB;
  if (againstBare) {
    state.counters["x_bare"] = last.seconds / Bare().seconds;
    state.counters["over_bare_MiB"] = last.peakMiB - Bare().peakMiB;
  }
}

void BM_BareWindow(benchmark::State& state) {
  Run(state, ProbePath(), {}, false);
}

/// Start at the launch screen, one frame drawn and swapped, exit.
void BM_StartupToFirstFrame(benchmark::State& state) {
  Run(state, OrbelPath(), {"--frames", "1", "--no-vsync", "--log-level", "off"}, true);
  state.counters["goal_x"] = kFirstFrameGoal;
}

/// The same, starting straight in the school (its map, navigation and cast built first).
void BM_StartupStraightIntoSchool(benchmark::State& state) {
  Run(state, OrbelPath(),
      {"--scene", "School", "--frames", "1", "--no-vsync", "--log-level", "off"}, true);
  state.counters["goal_x"] = kFirstFrameGoal;
}

/// The first frame read back and saved as a 1280x720 PNG.
void BM_StartupToFirstScreenshot(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orbel-bench-startup-" + std::to_string(getpid()) + ".png"))
                               .string();
  Run(state, OrbelPath(),
      {"--screenshot", path, "--at-frame", "1", "--no-vsync", "--log-level", "off"}, true);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

/// Peak memory of five seconds in the window's school, every picture and sound in use.
void BM_PeakMemoryWindowSchool(benchmark::State& state) {
  Run(state, OrbelPath(),
      {"--scene", "School", "--frames", "300", "--no-vsync", "--log-level", "off"}, true);
  state.counters["goal_MiB"] = kWindowMemoryGoal;
}

/// Peak memory of a headless game played by the bot to its end.
void BM_PeakMemoryHeadlessSchool(benchmark::State& state) {
  Run(state, OrbelPath(), {"--headless", "--autoplay", "--seed", "1", "--log-level", "off"}, false);
  state.counters["goal_MiB"] = kHeadlessMemoryGoal;
}

void Options(benchmark::internal::Benchmark* b, int repetitions) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(repetitions);
}

}  // namespace

BENCHMARK(BM_BareWindow)->Apply([](auto* b) { Options(b, 7); });
BENCHMARK(BM_StartupToFirstFrame)->Apply([](auto* b) { Options(b, 7); });
BENCHMARK(BM_StartupStraightIntoSchool)->Apply([](auto* b) { Options(b, 7); });
BENCHMARK(BM_StartupToFirstScreenshot)->Apply([](auto* b) { Options(b, 5); });
BENCHMARK(BM_PeakMemoryWindowSchool)->Apply([](auto* b) { Options(b, 3); });
BENCHMARK(BM_PeakMemoryHeadlessSchool)->Apply([](auto* b) { Options(b, 1); });
