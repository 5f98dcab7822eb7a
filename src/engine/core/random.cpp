#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {

// xoshiro256** : small, fast and the same on every platform, so seeded runs repeat.
struct Generator {
  uint64_t s[4];
  void Seed(uint64_t seed) {
    for (auto& word : s) {  // splitmix64 fills the state
      seed += 0x9e3779b97f4a7c15ULL;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};

Generator& Source() {
  static Generator generator = [] {
    Generator g{};
    g.Seed(std::random_device{}());
    return g;
  }();
  return generator;
}

}  // namespace

void Random::Seed(uint64_t seed) { Source().Seed(seed); }

uint64_t Random::NextBits() { return Source().Next(); }

float Random::Value() {
  // 24 random bits over 2^24 - 1 reaches both 0 and 1.
  return static_cast<float>(Source().Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t bits;
  do bits = Source().Next();
  while (bits >= limit);
  return static_cast<int>(min + static_cast<int64_t>(bits % span));
}

}  // namespace engine
