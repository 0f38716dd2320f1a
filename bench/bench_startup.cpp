// Start-up time of the window program: from spawning `orbel` to its first presented frame.
// Each run is a fresh process on SDL's offscreen driver (no display needed), so this includes
// loading the libraries, making the GL context, building the start scene and shutting down.
//
// The program is found next to this benchmark's build folder (../orbel), or at $ORBEL_EXE.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string OrbelPath() {
  if (const char* exe = std::getenv("ORBEL_EXE"))
    return exe;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path().parent_path() / "orbel").string();
}

/// Runs orbel with `args` and waits for it; the exit status, or -1 if it could not start.
int RunOrbel(const std::vector<std::string>& args) {
  const std::string exe = OrbelPath();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  std::vector<std::string> envStore;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("SDL_VIDEODRIVER=", 0) != 0)
      envStore.emplace_back(*e);
  }
  envStore.emplace_back("SDL_VIDEODRIVER=offscreen");
  std::vector<char*> envp;
  for (std::string& e : envStore)
    envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state) {
    const int status = RunOrbel(args);
    if (status != 0) {
      state.SkipWithError(("orbel at " + OrbelPath() + " failed (status " + std::to_string(status) +
                           "); build the orbel target first")
                              .c_str());
      break;
    }
  }
}

/// Start, one frame drawn and swapped, exit.
void BM_StartupToFirstFrame(benchmark::State& state) {
  Run(state, {"--frames", "1", "--no-vsync", "--log-level", "off"});
}

/// The same with the first frame read back and saved as a 1280x720 PNG.
void BM_StartupToFirstScreenshot(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orbel-bench-startup-" + std::to_string(getpid()) + ".png"))
                               .string();
  Run(state, {"--screenshot", path, "--at-frame", "1", "--no-vsync", "--log-level", "off"});
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

BENCHMARK(BM_StartupToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(11)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
      return *std::min_element(v.begin(), v.end());
    });
BENCHMARK(BM_StartupToFirstScreenshot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(11);
