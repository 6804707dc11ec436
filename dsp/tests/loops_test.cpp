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

#include "common/cpu.h"
#include "common/loops.h"
#include "common/triggers.h"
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
  all.push_back({"Avx2", &kAvx2Loops, avx2_runs});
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

// The bitmap of a block as the detector's outputs are read: one bit per
// sample that is not 0.
std::vector<uint64_t> nonzero_bits_by_definition(const std::vector<float>& samples, uint64_t count) {
  std::vector<uint64_t> words((count + 63) / 64, 0);
  for (uint64_t i = 0; i < count; ++i)
    if (samples[i] != 0.0f) words[i / 64] |= uint64_t{1} << (i % 64);
  return words;
}

std::vector<uint64_t> nonzero_bits(const Loops& loops, const std::vector<float>& samples, uint64_t count) {
  // One spare word, which must stay as it was.
  std::vector<uint64_t> words((count + 63) / 64 + 1, 0x5a5a5a5a5a5a5a5aULL);
  loops.nonzero_bits(samples.data(), count, words.data());
  EXPECT_EQ(words.back(), 0x5a5a5a5a5a5a5a5aULL) << "count " << count;
  words.pop_back();
  return words;
}

// One trigger at every position of several words, on a background of signed
// zeros, with the block cut short anywhere around it.
TEST_P(LoopsBuild, NonzeroBitsMarkEverySampleThatIsNotZero) {
  constexpr uint64_t kLength = 200;
  for (const float value : {1.0f, -0.5f, kNaN, -kInf, kDenormal}) {
    for (uint64_t at = 0; at < kLength; ++at) {
      std::vector<float> samples(kLength, 0.0f);
      for (uint64_t i = 0; i < kLength; i += 3) samples[i] = -0.0f;
      samples[at] = value;
      samples[(at * 37 + 11) % kLength] = 0.125f;
      for (const uint64_t count : {kLength, at + 1, at, (at / 64) * 64 + 64, uint64_t{63}, uint64_t{0}}) {
        if (count > kLength) continue;
        EXPECT_EQ(nonzero_bits(loops(), samples, count), nonzero_bits_by_definition(samples, count))
            << value << " at " << at << " count " << count;
      }
    }
  }
}

#if defined(__SSE2__)
// With denormals read as zero a denormal is no trigger, as for x != 0.0f,
// although its bits are not zero.
TEST_P(LoopsBuild, NonzeroBitsReadDenormalsAsTheComparisonDoes) {
  std::vector<float> samples(128, 0.0f);
  samples[20] = kDenormal;
  samples[41] = -kDenormal;
  samples[90] = 0.25f;
  const unsigned mode = _mm_getcsr();
  _mm_setcsr(mode | 0x0040u);  // denormals are zero
  const std::vector<uint64_t> found = nonzero_bits(loops(), samples, samples.size());
  const std::vector<uint64_t> expected = nonzero_bits_by_definition(samples, samples.size());
  _mm_setcsr(mode);
  EXPECT_EQ(expected, (std::vector<uint64_t>{0, uint64_t{1} << 26}));
  EXPECT_EQ(found, expected);
}
#endif

// From every alignment; sentinels on both sides show that nothing outside
// the run is written.
TEST_P(LoopsBuild, FillRampAndFillWriteTheScalarValuesOverTheRunOnly) {
  constexpr float kSentinel = -7.0f;
  for (uint64_t count = 0; count <= 40; ++count) {
    for (uint64_t offset = 1; offset <= 8; ++offset) {
      for (const int32_t first : {0, 1, 999, (int32_t{1} << 30) + 3, std::numeric_limits<int32_t>::max() - 40}) {
        for (const float step : {1.0f / 7.0f, 1.0f / 3000.0f, 3.0f}) {
          const float scale = 1.0f / 0.3f;
          std::vector<float> samples(count + offset + 1, kSentinel);
          loops().fill_ramp(samples.data() + offset, count, first, step, scale);
          for (uint64_t k = 0; k < count; ++k) {
            const float expected = (static_cast<float>(first + static_cast<int32_t>(k)) * step) * scale;
            ASSERT_TRUE(same_bits(samples[k + offset], expected))
                << "count " << count << " offset " << offset << " first " << first << " k " << k;
          }
          ASSERT_EQ(samples[offset - 1], kSentinel);
          ASSERT_EQ(samples.back(), kSentinel);
        }
      }
      for (const float value : {0.5f, -0.0f, kNaN}) {
        std::vector<float> samples(count + offset + 1, kSentinel);
        loops().fill(samples.data() + offset, count, value);
        for (uint64_t k = 0; k < count; ++k) ASSERT_TRUE(same_bits(samples[k + offset], value)) << "count " << count;
        ASSERT_EQ(samples[offset - 1], kSentinel);
        ASSERT_EQ(samples.back(), kSentinel);
      }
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

          const QuietStop vectors = positive ? loops().max_below(samples.data(), begin, end, -kEpsilon, start)
                                             : loops().min_above(samples.data(), begin, end, kEpsilon, start);
          const uint64_t stop = vectors.stop;
          const std::string where = (positive ? "positive" : "negative") + std::string(" begin ") +
                                    std::to_string(begin) + " end " + std::to_string(end) + " cross " +
                                    std::to_string(cross);
          ASSERT_GE(stop, begin) << where;
          ASSERT_LE(stop, expected.stop) << where;
          // Only the last samples before end, too few for a vector, may be left.
          if (stop < expected.stop) {
            ASSERT_LT(end - stop, lanes) << where;
          }
          const Quiet rest = quiet_by_definition(positive, samples, stop, end, vectors.extreme);
          ASSERT_EQ(rest.stop, expected.stop) << where;
          ASSERT_TRUE(same_bits(rest.extreme, expected.extreme)) << where << ": " << rest.extreme;
          for (uint64_t i = 0; i < kLength; ++i)
            ASSERT_TRUE(same_bits(rest.samples[i], expected.samples[i])) << where << " sample " << i;
        }
      }
    }
  }
}

struct Trigger {
  uint64_t length;
  float value;
  bool operator==(const Trigger& other) const {
    return length == other.length && std::memcmp(&value, &other.value, sizeof value) == 0;
  }
};

std::ostream& operator<<(std::ostream& os, const Trigger& t) { return os << "{" << t.length << ", " << t.value << "}"; }

// Blocks longer than the scan's bitmap holds at once, with triggers on both
// sides of where it starts over.
TEST(ScanTriggers, ReportsEveryTriggerOfALongBlockInOrder) {
  for (const uint64_t count : {0u, 1u, 4095u, 4096u, 4097u, 8193u, 9000u}) {
    std::vector<float> samples(count, 0.0f);
    for (const uint64_t at : {0u, 63u, 64u, 4095u, 4096u, 4097u, 8191u, 8192u, 8999u})
      if (at < count) samples[at] = at % 2 == 0 ? -1.0f : kNaN;
    const uint64_t since_before = 17;

    // Lengths count from the previous trigger's sample, since_before samples
    // before the block's first for the first one.
    std::vector<Trigger> expected;
    int64_t previous = -static_cast<int64_t>(since_before);
    for (uint64_t i = 0; i < count; ++i) {
      if (samples[i] != 0.0f) {
        expected.push_back({static_cast<uint64_t>(static_cast<int64_t>(i) - previous), samples[i]});
        previous = static_cast<int64_t>(i);
      }
    }
    const auto since = static_cast<uint64_t>(static_cast<int64_t>(count) - previous);
    std::vector<Trigger> found;
    const uint64_t since_after =
        scan_triggers(samples.data(), count, since_before, [&found](uint64_t length, float value) {
          found.push_back({length, value});
        });
    EXPECT_EQ(found, expected) << "count " << count;
    EXPECT_EQ(since_after, since) << "count " << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, LoopsBuild, ::testing::ValuesIn(builds()),
                         [](const ::testing::TestParamInfo<Build>& info) { return info.param.name; });

}  // namespace
}  // namespace orvo::dsp::test
