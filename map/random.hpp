// The generator's own random numbers: xoshiro256** seeded through splitmix64,
// with our own bounded draw and shuffle. Only 64-bit integer arithmetic, so
// a seed gives the same numbers with every compiler, library and machine
// (the standard library's distributions differ between implementations).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace duke::mapgen {

// One step of splitmix64: the state moves on by a fixed odd constant and
// the result is a mix of it.
[[nodiscard]] constexpr std::uint64_t splitMix(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31U);
}

class Random {
 public:
  explicit constexpr Random(std::uint64_t seed) {
    for (std::uint64_t& word : state_) word = splitMix(seed);
  }

  [[nodiscard]] constexpr std::uint64_t next() {
    const std::uint64_t result = rotate(state_[1] * 5U, 7) * 9U;
    const std::uint64_t t = state_[1] << 17U;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotate(state_[3], 45);
    return result;
  }

  // A whole number from 0 to bound - 1, each equally likely: draws that fall
  // in the incomplete last block of size bound are thrown away. bound > 0.
  [[nodiscard]] constexpr std::uint64_t below(std::uint64_t bound) {
    const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
      const std::uint64_t r = next();
      if (r >= threshold) return r % bound;
    }
  }

  // A whole number from low to high, both included. low <= high.
  [[nodiscard]] constexpr std::int64_t between(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1U;
    return low + static_cast<std::int64_t>(below(span));
  }

  // Fisher-Yates, from the last element down.
  template <typename T, std::size_t N>
  constexpr void shuffle(std::array<T, N>& items) {
    for (std::size_t i = N; i > 1; --i) {
      const auto j = static_cast<std::size_t>(below(i));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  static constexpr std::uint64_t rotate(std::uint64_t x, unsigned k) {
    return (x << k) | (x >> (64U - k));
  }

  std::array<std::uint64_t, 4> state_{};
};

}  // namespace duke::mapgen
