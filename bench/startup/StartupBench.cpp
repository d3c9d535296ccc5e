// Start-up as a user meets it: the real executable launched, timed from the
// launch to the end of its first frame (the line the frame loop writes at
// debug level), then stopped. Wall time is measured here; the CPU time of
// all the process's threads up to that line is the process's own figure.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
// The executable launched: this build's, or BRASQUELL_BENCH_BIN's (an older
// build kept aside, to set the two side by side).
const char* Executable() {
  const char* other = std::getenv("BRASQUELL_BENCH_BIN");
  return other && *other ? other : BRASQUELL_BIN;
}

struct Launch {
  double wallSeconds = 0;
  double cpuMs = 0;
  bool ok = false;
};

// Runs the game with `args` until it reports its first frame (or 20 s pass).
Launch FirstFrame(const std::vector<std::string>& args) {
  Launch out;
  int pipeFd[2];
  if (pipe(pipeFd) != 0) return out;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 2);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(pipeFd[1]);
  if (rc == 0) {
    const std::string marker = "first frame done, ";
    std::string text;
    char buf[4096];
    pollfd p{pipeFd[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      const ssize_t n = read(pipeFd[0], buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
      if (auto at = text.find(marker);
          at != std::string::npos && text.find('\n', at) != text.npos) {
        out.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out.cpuMs = std::strtod(text.c_str() + at + marker.size(), nullptr);
        out.ok = true;
        break;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(pipeFd[0]);
  return out;
}

void Run(benchmark::State& state, std::vector<std::string> command) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const auto data = std::filesystem::temp_directory_path() / "bq_bench_startup";
  std::vector<std::string> args = {Executable(),  "--log-level", "debug", "--data-dir",
                                   data.string(), "--seed",      "1"};
  args.insert(args.end(), command.begin(), command.end());
  FirstFrame(args);  // the first start creates the save files; later starts are the usual case
  double cpuMs = 0;
  for (auto _ : state) {
    Launch l = FirstFrame(args);
    if (!l.ok) {
      state.SkipWithError("the game did not report its first frame");
      break;
    }
    state.SetIterationTime(l.wallSeconds);
    cpuMs += l.cpuMs;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
  std::filesystem::remove_all(data);
}

void BM_StartDemoHeadless(benchmark::State& state) {
  Run(state, {"demo", "--headless"});
}
void BM_StartScreenshot(benchmark::State& state) {
  const auto png = (std::filesystem::temp_directory_path() / "bq_bench_startup.png").string();
  Run(state, {"screenshot", "--frames", "1", "--out", png});
}
void BM_StartVersionOnly(benchmark::State& state) {
  // Loading the executable and its libraries, for comparison: no frame, so
  // timed to the exit.
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(Executable()), const_cast<char*>("--version"), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&fa);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_StartDemoHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_StartScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartVersionOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

BENCHMARK_MAIN();
