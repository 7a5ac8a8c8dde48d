// Script decipher throughput: XXTEA::Decrypt (copy into words, decipher in
// place, copy out) against the cost floor, a textbook in-place loop of the
// same cipher with the same constants. Goal: at least 0.9x the floor's
// bytes per second, and no allocation beyond the copy in and the copy out.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "shell/script_cipher_constants.h"
#include "shell/xxtea.h"

namespace {
std::atomic<long> g_allocations{0};
}

// Counting replacement of the global allocator. GCC cannot see that these
// pair up and warns about malloc/free behind new/delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

namespace sc = App::script_cipher;

#define TEXTBOOK_MX                                                                    \
  ((((z >> sc::kShiftA) ^ (y << sc::kShiftB)) + ((y >> sc::kShiftC) ^ (z << sc::kShiftD))) ^ \
   ((sum ^ y ^ sc::kStaticSalt) + (k[(p & 3) ^ e] ^ z)))

void TextbookDecipher(std::uint32_t* v, std::uint32_t n, const std::uint32_t k[4]) {
  std::uint32_t y, z, sum, p, rounds, e;
  rounds = 6 + 52 / n;
  sum = rounds * sc::kDelta;
  y = v[0];
  do {
    e = (sum >> 2) & 3;
    for (p = n - 1; p > 0; p--) {
      z = v[p - 1];
      y = v[p] -= TEXTBOOK_MX;
    }
    z = v[n - 1];
    y = v[0] -= TEXTBOOK_MX;
    sum -= sc::kDelta;
  } while (--rounds);
}

const XXTEA::Bytes kKey = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

XXTEA::Bytes Enciphered(std::size_t plainBytes) {
  XXTEA::Bytes plain(plainBytes);
  std::mt19937 rng(7);
  for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
  return XXTEA::Encrypt(plain, kKey);
}

void BM_XXTEA_Decrypt(benchmark::State& state) {
  const XXTEA::Bytes data = Enciphered(static_cast<std::size_t>(state.range(0)));
  long allocations = 0;
  for (auto _ : state) {
    const long before = g_allocations.load(std::memory_order_relaxed);
    auto out = XXTEA::Decrypt(data, kKey);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(out);
    if (!out) state.SkipWithError("decipher failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
  state.counters["allocs/op"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// Deciphers the same words over and over (each pass costs the same) with
// `decipher(words, count, key)`, the in-place loop under test.
template <class Decipher>
void DecipherInPlace(benchmark::State& state, Decipher decipher) {
  const XXTEA::Bytes data = Enciphered(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint32_t> words(data.size() / 4);
  std::memcpy(words.data(), data.data(), data.size());
  std::uint32_t k[4];
  std::memcpy(k, kKey.data(), sizeof k);
  for (auto _ : state) {
    decipher(words.data(), words.size(), k);
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_Textbook_Decipher(benchmark::State& state) {
  DecipherInPlace(state, [](std::uint32_t* v, std::size_t n, const std::uint32_t* k) {
    TextbookDecipher(v, static_cast<std::uint32_t>(n), k);
  });
}

BENCHMARK(BM_XXTEA_Decrypt)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);
BENCHMARK(BM_Textbook_Decipher)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

// The shared core alone (no copies), to show what the copies cost.
void BM_Core_Decipher(benchmark::State& state) {
  DecipherInPlace(state, [](std::uint32_t* v, std::size_t n, const std::uint32_t* k) { sc::DecipherWords(v, n, k); });
}
BENCHMARK(BM_Core_Decipher)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20);

}  // namespace
