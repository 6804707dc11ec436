// Each build of the kernels' inner loops against a plain statement of what it
// does, at every offset around its vectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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

// The bitmaps: bit b of word k for samples[64 k + b], as `marks` says.
struct Bitmap {
  std::string name;
  void (*Loops::*loop)(const float*, uint64_t, uint64_t*);
  bool (*marks)(float);
};

const Bitmap kBitmaps[] = {
    // The detector's outputs: any sample that is not 0 is a trigger.
    {"nonzero_bits", &Loops::nonzero_bits, [](float x) { return x != 0.0f; }},
    // The visualization's markers: timeouts (-1) and NaN are none.
    {"positive_bits", &Loops::positive_bits, [](float x) { return x > 0.0f; }},
};

std::vector<uint64_t> bits_by_definition(const Bitmap& bitmap, const std::vector<float>& samples, uint64_t count) {
  std::vector<uint64_t> words((count + 63) / 64, 0);
  for (uint64_t i = 0; i < count; ++i)
    if (bitmap.marks(samples[i])) words[i / 64] |= uint64_t{1} << (i % 64);
  return words;
}

std::vector<uint64_t> bits(const Loops& loops, const Bitmap& bitmap, const float* samples, uint64_t count) {
  // One spare word, which must stay as it was.
  std::vector<uint64_t> words((count + 63) / 64 + 1, 0x5a5a5a5a5a5a5a5aULL);
  (loops.*bitmap.loop)(samples, count, words.data());
  EXPECT_EQ(words.back(), 0x5a5a5a5a5a5a5a5aULL) << bitmap.name << " count " << count;
  words.pop_back();
  return words;
}

// One value at every position of several words, on a background of signed
// zeros and of values that the other bitmap marks, with the block cut short
// anywhere around it, from every alignment of a vector.
TEST_P(LoopsBuild, BitmapsMarkEverySampleAsTheComparisonDoes) {
  constexpr uint64_t kLength = 200;
  constexpr uint64_t kMostLanes = 8;
  for (const Bitmap& bitmap : kBitmaps) {
    for (const float value : {1.0f, -0.5f, kNaN, -kNaN, kInf, -kInf, kDenormal, -kDenormal, -1.0f}) {
      for (uint64_t at = 0; at < kLength; ++at) {
        std::vector<float> buffer(kLength + kMostLanes, 0.0f);
        const uint64_t offset = at % kMostLanes;
        float* const samples = buffer.data() + offset;
        for (uint64_t i = 0; i < kLength; i += 3) samples[i] = -0.0f;
        for (uint64_t i = 1; i < kLength; i += 29) samples[i] = i % 2 == 0 ? -1.0f : kNaN;
        samples[at] = value;
        samples[(at * 37 + 11) % kLength] = 0.125f;
        const std::vector<float> block(samples, samples + kLength);
        for (const uint64_t count : {kLength, at + 1, at, (at / 64) * 64 + 64, uint64_t{63}, uint64_t{0}}) {
          if (count > kLength) continue;
          EXPECT_EQ(bits(loops(), bitmap, samples, count), bits_by_definition(bitmap, block, count))
              << bitmap.name << " " << value << " at " << at << " offset " << offset << " count " << count;
        }
      }
    }
  }
}

#if defined(__SSE2__)
// With denormals read as zero a denormal is marked by neither, as for the
// scalar comparisons, although its bits are not zero.
TEST_P(LoopsBuild, BitmapsReadDenormalsAsTheComparisonDoes) {
  std::vector<float> samples(128, 0.0f);
  samples[20] = kDenormal;
  samples[41] = -kDenormal;
  samples[90] = 0.25f;
  samples[100] = kDenormal;
  for (const Bitmap& bitmap : kBitmaps) {
    const unsigned mode = _mm_getcsr();
    _mm_setcsr(mode | 0x0040u);  // denormals are zero
    const std::vector<uint64_t> found = bits(loops(), bitmap, samples.data(), samples.size());
    const std::vector<uint64_t> expected = bits_by_definition(bitmap, samples, samples.size());
    _mm_setcsr(mode);
    EXPECT_EQ(expected, (std::vector<uint64_t>{0, uint64_t{1} << 26})) << bitmap.name;
    EXPECT_EQ(found, expected) << bitmap.name;
  }
}
#endif

// Every stride up to past the vectorised ones, from every alignment and for
// runs that end anywhere in a vector; the points' bits are the samples'.
TEST_P(LoopsBuild, TakeEveryTakesTheFirstSampleOfEachStrideOverTheRunOnly) {
  constexpr float kSentinel = -7.0f;
  const float odd[] = {kNaN, -0.0f, kDenormal, -kInf, kInf, -kNaN};
  for (uint64_t stride = 1; stride <= 5; ++stride) {
    for (uint64_t count = 0; count <= 40; ++count) {
      for (uint64_t offset = 0; offset < 8; ++offset) {
        std::vector<float> source(offset + count * stride + 8);
        for (uint64_t i = 0; i < source.size(); ++i) source[i] = i % 7 == 3 ? odd[i % 6] : static_cast<float>(i) + 0.5f;
        std::vector<float> points(count + 2, kSentinel);
        loops().take_every(source.data() + offset, stride, points.data() + 1, count);
        const std::string where = "stride " + std::to_string(stride) + " count " + std::to_string(count) + " offset " +
                                  std::to_string(offset);
        for (uint64_t k = 0; k < count; ++k)
          ASSERT_TRUE(same_bits(points[k + 1], source[offset + k * stride])) << where << " point " << k;
        ASSERT_EQ(points.front(), kSentinel) << where;
        ASSERT_EQ(points.back(), kSentinel) << where;
      }
    }
  }
}

#if defined(__linux__)
// The last point's sample at the very end of readable memory: a vector that
// reads past it faults.
TEST_P(LoopsBuild, TakeEveryReadsNoSamplePastTheLastPoints) {
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  void* const pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
  float* const end = reinterpret_cast<float*>(static_cast<char*>(pages) + page);
  std::fill(static_cast<float*>(pages), end, 0.25f);
  for (uint64_t stride = 1; stride <= 5; ++stride) {
    for (uint64_t count = 1; count <= 40; ++count) {
      std::vector<float> points(count);
      loops().take_every(end - ((count - 1) * stride + 1), stride, points.data(), count);
      EXPECT_EQ(points, std::vector<float>(count, 0.25f)) << "stride " << stride << " count " << count;
    }
  }
  munmap(pages, 2 * page);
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
