// Each build of the kernels' inner loops against a plain statement of what it
// does, at every offset around its vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "common/loops.h"
#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDenormal = 1e-45f;
constexpr float kEpsilon = 1e-10f;

struct Build {
  std::string name;
  const Loops* loops;
  bool (*runs_here)();
};

void PrintTo(const Build& build, std::ostream* os) { *os << build.name; }

std::vector<Build> builds() {
  std::vector<Build> all = {{"Baseline", &kBaselineLoops, [] { return true; }}};
#if defined(ORVO_DSP_AVX2)
  all.push_back({"Avx2", &kAvx2Loops, [] { return __builtin_cpu_supports("avx2") != 0; }});
#endif
  return all;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class LoopsBuild : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (!GetParam().runs_here()) GTEST_SKIP() << "this processor lacks the instructions";
  }
  const Loops& loops() const { return *GetParam().loops; }
};

uint64_t next_nonzero_by_definition(const std::vector<float>& samples, uint64_t begin) {
  for (uint64_t i = begin; i < samples.size(); ++i)
    if (samples[i] != 0.0f) return i;
  return samples.size();
}

// One trigger at every position over several vectors, on a background of
// signed zeros, searched for from before, at and after it.
TEST_P(LoopsBuild, NextNonzeroFindsTheFirstSampleThatIsNotZero) {
  constexpr uint64_t kLength = 77;
  for (const float value : {1.0f, -0.5f, kNaN, -kInf, kDenormal}) {
    for (uint64_t at = 0; at <= kLength; ++at) {
      std::vector<float> samples(kLength, 0.0f);
      for (uint64_t i = 0; i < kLength; i += 3) samples[i] = -0.0f;
      if (at < kLength) samples[at] = value;
      for (const uint64_t begin : {uint64_t{0}, uint64_t{1}, at / 2, at, at + 1}) {
        if (begin > kLength) continue;
        EXPECT_EQ(loops().next_nonzero(samples.data(), begin, kLength), next_nonzero_by_definition(samples, begin))
            << value << " at " << at << " from " << begin;
      }
    }
  }
}

#if defined(__SSE2__)
// With denormals read as zero a denormal is no trigger, as for x != 0.0f,
// although its bits are not zero.
TEST_P(LoopsBuild, NextNonzeroReadsDenormalsAsTheComparisonDoes) {
  std::vector<float> samples(100, 0.0f);
  samples[20] = kDenormal;
  samples[41] = -kDenormal;
  samples[90] = 0.25f;
  const unsigned mode = _mm_getcsr();
  _mm_setcsr(mode | 0x0040u);  // denormals are zero
  const uint64_t found = loops().next_nonzero(samples.data(), 0, samples.size());
  const uint64_t expected = next_nonzero_by_definition(samples, 0);
  _mm_setcsr(mode);
  EXPECT_EQ(expected, 90u);
  EXPECT_EQ(found, expected);
}
#endif

// Sentinels on both sides show that nothing outside the run is written.
TEST_P(LoopsBuild, FillRampAndFillWriteTheScalarValuesOverTheRunOnly) {
  constexpr float kSentinel = -7.0f;
  for (uint64_t count = 0; count <= 40; ++count) {
    for (const int32_t first : {0, 1, 999, (int32_t{1} << 30) + 3, std::numeric_limits<int32_t>::max() - 40}) {
      for (const float step : {1.0f / 7.0f, 1.0f / 3000.0f, 3.0f}) {
        const float scale = 1.0f / 0.3f;
        std::vector<float> samples(count + 2, kSentinel);
        loops().fill_ramp(samples.data() + 1, count, first, step, scale);
        for (uint64_t k = 0; k < count; ++k) {
          const float expected = (static_cast<float>(first + static_cast<int32_t>(k)) * step) * scale;
          ASSERT_TRUE(same_bits(samples[k + 1], expected)) << "count " << count << " first " << first << " k " << k;
        }
        EXPECT_EQ(samples.front(), kSentinel);
        EXPECT_EQ(samples.back(), kSentinel);
      }
    }
    for (const float value : {0.5f, -0.0f, kNaN}) {
      std::vector<float> samples(count + 2, kSentinel);
      loops().fill(samples.data() + 1, count, value);
      for (uint64_t k = 0; k < count; ++k) ASSERT_TRUE(same_bits(samples[k + 1], value)) << "count " << count;
      EXPECT_EQ(samples.front(), kSentinel);
      EXPECT_EQ(samples.back(), kSentinel);
    }
  }
}

struct Quiet {
  uint64_t stop;
  float extreme;
  std::vector<float> samples;
};

// A run of a positive half-wave (negated for a negative one) up to the first
// sample that may cross, one sample at a time as the detector states it.
Quiet quiet_by_definition(bool positive, std::vector<float> samples, uint64_t begin, uint64_t end, float extreme) {
  uint64_t i = begin;
  for (; i < end; ++i) {
    const float x = samples[i];
    if (positive ? x < -kEpsilon : x > kEpsilon) break;
    if (positive ? x > extreme : x < extreme) extreme = x;
    samples[i] = 0.0f;
  }
  return {i, extreme, samples};
}

// Runs with NaN, infinities, signed zeros and band-level samples, crossed at
// every lane of the vectors around begin, or not at all.
TEST_P(LoopsBuild, QuietRunsStopAtTheFirstSampleThatMayCross) {
  constexpr uint64_t kLength = 64;
  const uint64_t lanes = GetParam().name == "Avx2" ? 8 : 4;
  Lcg random(3);
  for (const bool positive : {true, false}) {
    const float sign = positive ? 1.0f : -1.0f;
    for (const uint64_t begin : {0u, 1u, 5u, 13u}) {
      for (const uint64_t length : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 31u, 51u}) {
        const uint64_t end = begin + length;
        for (uint64_t cross = begin; cross <= end; ++cross) {
          std::vector<float> samples(kLength);
          for (uint64_t i = 0; i < kLength; ++i) {
            const uint32_t pick = random.next() % 8;
            const float in_run[] = {0.5f * random.bipolar() + 0.5f, kNaN, kInf, -0.0f, -kEpsilon, 1e-11f, 0.3f, 2.0f};
            samples[i] = sign * in_run[pick];
          }
          if (cross < end) samples[cross] = sign * (cross % 2 == 0 ? -0.5f : -kInf);
          const float start = sign * 0.25f;
          const Quiet expected = quiet_by_definition(positive, samples, begin, end, start);

          float extreme = start;
          const uint64_t stop = positive ? loops().max_below(samples.data(), begin, end, -kEpsilon, extreme)
                                         : loops().min_above(samples.data(), begin, end, kEpsilon, extreme);
          const std::string where = (positive ? "positive" : "negative") + std::string(" begin ") +
                                    std::to_string(begin) + " end " + std::to_string(end) + " cross " +
                                    std::to_string(cross);
          ASSERT_GE(stop, begin) << where;
          ASSERT_LE(stop, expected.stop) << where;
          // Only the last samples before end, too few for a vector, may be left.
          if (stop < expected.stop) {
            ASSERT_LT(end - stop, lanes) << where;
          }
          const Quiet rest = quiet_by_definition(positive, samples, stop, end, extreme);
          ASSERT_EQ(rest.stop, expected.stop) << where;
          ASSERT_TRUE(same_bits(rest.extreme, expected.extreme)) << where << ": " << rest.extreme;
          for (uint64_t i = 0; i < kLength; ++i)
            ASSERT_TRUE(same_bits(rest.samples[i], expected.samples[i])) << where << " sample " << i;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, LoopsBuild, ::testing::ValuesIn(builds()),
                         [](const ::testing::TestParamInfo<Build>& info) { return info.param.name; });

}  // namespace
}  // namespace orvo::dsp::test
