//===- paired_runs.cpp - Wall time of two programs in paired rounds -------===//
//
//   paired_runs ROUNDS RUNS INPUT PROGRAM_A PROGRAM_B [SETTING_A [SETTING_B]]
//
// Starts A and B alternately, RUNS times each per round, each as a process of
// its own with standard input from INPUT and standard output to /dev/null,
// and times each run from the start of the process to its end. The ratio of
// a round is the median time of A over the median time of B; alternating
// within a round keeps the two under the same load of the machine. Prints
// each round, then the median and range of the ratios and the medians of the
// times. A SETTING (NAME=VALUE, or - for none) is added to the environment of
// that program's runs: the same program under two settings, such as
// FRAME_CPU=avx512 against FRAME_CPU=baseline.
//
//===----------------------------------------------------------------------===//

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The environment with `setting` (NAME=VALUE) in place of NAME's own, or as
// it is for "-"; kept for the whole run of the rounds.
std::vector<char*> environment(const char* setting) {
  std::vector<char*> env;
  const std::string s = setting;
  const std::string name = s.substr(0, s.find('=') + 1);
  for (char** e = environ; *e; ++e)
    if (s == "-" || std::string(*e).rfind(name, 0) != 0) env.push_back(*e);
  if (s != "-") env.push_back(const_cast<char*>(setting));
  env.push_back(nullptr);
  return env;
}

// Seconds from the start of `program` to its end; exits on a failed run.
double run_once(const char* program, const char* input, char* const* env) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program), nullptr};
  const double start = now();
  pid_t pid;
  if (posix_spawn(&pid, program, &files, nullptr, argv, env) != 0) {
    std::perror(program);
    std::exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = now() - start;
  posix_spawn_file_actions_destroy(&files);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not end with status 0\n", program);
    std::exit(1);
  }
  return seconds;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || argc > 8) {
    std::fprintf(stderr, "usage: paired_runs ROUNDS RUNS INPUT PROGRAM_A PROGRAM_B [SETTING_A [SETTING_B]]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[1]), runs = std::atoi(argv[2]);
  const char* input = argv[3];
  const char* a = argv[4];
  const char* b = argv[5];
  const std::vector<char*> env_a = environment(argc > 6 ? argv[6] : "-");
  const std::vector<char*> env_b = environment(argc > 7 ? argv[7] : "-");
  const auto run_a = [&] { return run_once(a, input, env_a.data()); };
  const auto run_b = [&] { return run_once(b, input, env_b.data()); };
  for (int k = 0; k < 20; ++k) run_a(), run_b();  // warm the caches
  std::vector<double> ratios, all_a, all_b;
  for (int r = 0; r < rounds; ++r) {
    std::vector<double> ta, tb;
    for (int k = 0; k < runs; ++k) {
      ta.push_back(run_a());
      tb.push_back(run_b());
    }
    const double ma = median(ta), mb = median(tb);
    ratios.push_back(ma / mb);
    all_a.insert(all_a.end(), ta.begin(), ta.end());
    all_b.insert(all_b.end(), tb.begin(), tb.end());
    std::printf("round %d: %.3f ms against %.3f ms, ratio %.3f\n", r + 1, ma * 1e3, mb * 1e3, ma / mb);
  }
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("ratio median %.3f, range %.3f-%.3f over %d rounds of %d runs each; medians %.3f ms and %.3f ms\n",
              median(ratios), *low, *high, rounds, runs, median(all_a) * 1e3, median(all_b) * 1e3);
  return 0;
}
