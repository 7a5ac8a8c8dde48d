// File digest throughput: Util::md5file of a 256 MiB file against the
// system's md5sum run as a process on the same file. Both are timed by the
// wall clock (the child's work is not this process's CPU time) with the file
// in the page cache. Goal: md5file at least 0.95x md5sum's bytes per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "shell/util.h"

namespace {

constexpr std::int64_t kFileBytes = std::int64_t{256} << 20;

// Made once for both benchmarks and removed at exit.
class BenchFile {
 public:
  BenchFile() {
    path_ = (std::filesystem::temp_directory_path() / ("korvane_md5_bench_" + std::to_string(::getpid()))).string();
    std::mt19937_64 rng(7);
    std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
    std::ofstream out(path_, std::ios::binary);
    for (std::int64_t done = 0; done < kFileBytes; done += 1 << 20) {
      for (auto& w : block) w = rng();
      out.write(reinterpret_cast<const char*>(block.data()), 1 << 20);
    }
  }
  ~BenchFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& FilePath() {
  static BenchFile file;
  return file.path();
}

// md5sum FILE with its output thrown away; false when it does not exit 0.
bool RunMd5Sum(const std::string& file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execlp("md5sum", "md5sum", file.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Md5File(benchmark::State& state) {
  const std::string& file = FilePath();
  for (auto _ : state) benchmark::DoNotOptimize(App::Util::md5file(file));
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Md5File)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Md5Sum(benchmark::State& state) {
  const std::string& file = FilePath();
  for (auto _ : state)
    if (!RunMd5Sum(file)) {
      state.SkipWithError("md5sum failed");
      break;
    }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_Md5Sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
