#pragma once
// The script cipher and the script key builder, shared by the shell and by
// korvane-pack. Both must encipher and decipher with exactly these values; this
// header is the one place that holds them, so the two can never disagree.
//
// Header-only and free of the shell's other code so that the packer can use it
// without linking the shell. It needs the compile definition
// KORVANE_SCRIPT_KEY_SEED, which the CMake target korvane_script_cipher carries
// (cache variable of the same name; see docs/script-cipher.md).
#include <cstddef>
#include <cstdint>

#ifndef KORVANE_SCRIPT_KEY_SEED
#error "KORVANE_SCRIPT_KEY_SEED is not defined: link the CMake target korvane_script_cipher"
#endif

namespace App::script_cipher {

// ---- Block cipher (XXTEA family) ------------------------------------------

// Round constant: the first 32 bits of the fractional part of sqrt(2)
// (a nothing-up-the-sleeve value). Must be odd so that deciphering, which
// counts the sum down to zero, runs exactly as many rounds as enciphering.
inline constexpr std::uint32_t kDelta = 0x6A09E667u;
static_assert(kDelta % 2 == 1, "the round constant must be odd");

// Salt mixed into every step: the high 16 bits of the fractional part of
// sqrt(3). Must stay below 65536.
inline constexpr std::uint32_t kStaticSalt = 0xBB67u;
static_assert(kStaticSalt < 65536u, "the salt is a 16-bit value");

// Shift amounts of the mixing function:
// (((z >> A) ^ (y << B)) + ((y >> C) ^ (z << D))) ^ ((sum ^ y ^ salt) + (k[(p & 3) ^ e] ^ z))
// A and C shift right, B and D shift left. They differ from the textbook
// 5/2/3/4 but keep its property that every shifted word still overlaps the
// others in most bit positions.
inline constexpr unsigned kShiftA = 6;
inline constexpr unsigned kShiftB = 3;
inline constexpr unsigned kShiftC = 2;
inline constexpr unsigned kShiftD = 5;
static_assert(kShiftA < 32 && kShiftB < 32 && kShiftC < 32 && kShiftD < 32);

inline constexpr std::size_t kKeyBytes = 16;

constexpr std::uint32_t Mix(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p,
                            std::uint32_t e, const std::uint32_t* k) {
  return (((z >> kShiftA) ^ (y << kShiftB)) + ((y >> kShiftC) ^ (z << kShiftD))) ^
         ((sum ^ y ^ kStaticSalt) + (k[(p & 3) ^ e] ^ z));
}

constexpr std::uint32_t Rounds(std::size_t words) {
  return 6u + 52u / static_cast<std::uint32_t>(words);
}

// Enciphers n words in place with a 4-word key; fewer than two words stay as
// they are.
constexpr void EncipherWords(std::uint32_t* v, std::size_t count, const std::uint32_t* k) {
  if (count < 2) return;
  const std::size_t n = count - 1;
  std::uint32_t rounds = Rounds(count);
  std::uint32_t z = v[n];
  std::uint32_t sum = 0;
  while (rounds-- > 0) {
    sum += kDelta;
    const std::uint32_t e = (sum >> 2) & 3u;
    std::uint32_t y;
    for (std::size_t p = 0; p < n; ++p) {
      y = v[p + 1];
      z = v[p] += Mix(sum, y, z, p, e, k);
    }
    y = v[0];
    z = v[n] += Mix(sum, y, z, n, e, k);
  }
}

// Deciphers n words in place; the inverse of EncipherWords.
constexpr void DecipherWords(std::uint32_t* v, std::size_t count, const std::uint32_t* k) {
  if (count < 2) return;
  const std::size_t n = count - 1;
  std::uint32_t sum = Rounds(count) * kDelta;
  std::uint32_t y = v[0];
  while (sum != 0) {
    const std::uint32_t e = (sum >> 2) & 3u;
    std::uint32_t z;
    for (std::size_t p = n; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= Mix(sum, y, z, p, e, k);
    }
    z = v[n];
    y = v[0] -= Mix(sum, y, z, 0, e, k);
    sum -= kDelta;
  }
}

// ---- Seeded generator and script key ----------------------------------------

// Linear congruential generator: the classic 31-bit one (multiplier
// 1103515245, increment 12345, modulus 2^31). Every state after a step from
// a non-negative one lies in [0, 2^31); a negative state stays negative.
inline constexpr std::int64_t kMultiplier = 1103515245;
inline constexpr std::int64_t kIncrement = 12345;
inline constexpr std::int64_t kModulus = 2147483648;  // 2^31

// One generator step: state = (state * multiplier + increment) remainder
// modulus in 64-bit two's-complement arithmetic: the product and the sum wrap
// on overflow (done unsigned, so the wrap is defined), and the remainder
// takes the sign of the dividend. A seed whose product wraps steps into the
// same state as on every other implementation of the recurrence, negative
// ones included; tools that replay a seeded sequence rely on that.
constexpr std::int64_t Step(std::int64_t state) {
  const std::uint64_t wrapped =
      static_cast<std::uint64_t>(state) * static_cast<std::uint64_t>(kMultiplier) + static_cast<std::uint64_t>(kIncrement);
  return static_cast<std::int64_t>(wrapped) % kModulus;
}

// The key's seed, a build setting (positive, below 2^31).
inline constexpr std::int64_t kKeySeed = static_cast<std::int64_t>(KORVANE_SCRIPT_KEY_SEED);
static_assert(kKeySeed > 0 && kKeySeed <= 0x7FFFFFFF,
              "KORVANE_SCRIPT_KEY_SEED must be a positive 32-bit value");

// Widening of one step: w = s * kScale / kModulus + kWidenOffset. kScale is
// Knuth's multiplicative-hash constant (2^32 / golden ratio); with s below
// 2^31 the product stays below 2^63, and w stays small enough for Step not to
// wrap.
inline constexpr std::int64_t kScale = 2654435761;
inline constexpr std::int64_t kWidenOffset = 7919;

// Character code: (low 32 bits of Step(w), signed) / kDivisor + kCharOffset.
// kDivisor = ceil(2^31 / 94) maps [0, 2^31) onto 0..93, so codes run from
// '!' (33) to '~' (126): printable ASCII without the blank.
inline constexpr std::int32_t kDivisor = 22845571;
inline constexpr std::int32_t kCharOffset = 33;
static_assert((kModulus - 1) / kDivisor + kCharOffset == 126);

constexpr std::int64_t CharCode(std::int64_t seed) {
  const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(Step(seed)));
  return static_cast<std::int64_t>(low / kDivisor + kCharOffset);
}

constexpr std::int64_t Widen(std::int64_t s) { return s * kScale / kModulus + kWidenOffset; }

// Builds the 16 key bytes from a seed into out; the script key is
// BuildKey(kKeySeed, ...). Called at run time each time the key is needed; the
// key is never kept.
constexpr void BuildKey(std::int64_t seed, std::uint8_t (&out)[kKeyBytes]) {
  std::int64_t state = seed;
  for (std::size_t i = 0; i < kKeyBytes; ++i) {
    state = Step(state);
    out[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(CharCode(Widen(state))) & 0xFFu);
  }
}

}  // namespace App::script_cipher
