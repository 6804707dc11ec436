#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "cvcl/LevelDetectors.h"
#include "cvcl/RampGenerator.h"
#include "cvcl/SignalFunctions.h"

namespace corvx::cvcl {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Feeds the samples one call at a time and records the reading after each,
// so that every window boundary is visible; the input must stay unchanged.
template <typename Detector, typename Read>
std::vector<float> readings(Detector& detector, Read read, const std::vector<float>& samples) {
  std::vector<float> result;
  for (float sample : samples) {
    const float before = sample;
    processChannel(detector, &sample, 1);
    EXPECT_EQ(sample, before) << "a detector changed its input";
    result.push_back(read(detector));
  }
  return result;
}

TEST(RmsDetector, ReportsOnlyCompletedWindows) {
  std::unique_ptr<RmsDetector> detector(createRmsDetector(4));
  const auto rms = [](const RmsDetector& d) { return getRms(d); };
  EXPECT_EQ(readings(*detector, rms, {1.0f, 1.0f, 1.0f, 1.0f}), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
  // The second window starts from nothing: √(4 / 4), and the reading holds
  // until the window ends.
  EXPECT_EQ(readings(*detector, rms, {2.0f, 0.0f, 0.0f, 0.0f}), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(readings(*detector, rms, {-3.0f, 0.0f, 0.0f, 0.0f}), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.5f}));
}

TEST(RmsDetector, WindowsSpanBlocks) {
  std::unique_ptr<RmsDetector> detector(createRmsDetector(3));
  std::vector<float> block{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  processChannel(*detector, block.data(), 2);
  EXPECT_EQ(getRms(*detector), 0.0f);
  processChannel(*detector, block.data() + 2, 3);
  EXPECT_EQ(getRms(*detector), 0.5f);
}

TEST(RmsDetector, AnEmptyWindowNeverCompletes) {
  std::unique_ptr<RmsDetector> detector(createRmsDetector(0));
  std::vector<float> block(1000, 1.0f);
  processChannel(*detector, block.data(), block.size());
  EXPECT_EQ(getRms(*detector), 0.0f);
}

TEST(PeakDetector, HoldsThePeakForItsLength) {
  std::unique_ptr<PeakDetector> detector(createPeakDetector(3));
  const auto peak = [](const PeakDetector& d) { return getPeak(d); };
  EXPECT_EQ(readings(*detector, peak, {0.5f, 0.1f, 0.1f}), (std::vector<float>{0.5f, 0.5f, 0.1f}));
  // A larger magnitude, of either sign, takes over at once and starts a new
  // hold; when that runs out, a smaller one takes over.
  EXPECT_EQ(readings(*detector, peak, {-0.8f, 0.2f, 0.3f, 0.0f}), (std::vector<float>{0.8f, 0.8f, 0.3f, 0.3f}));
}

TEST(PeakDetector, AHoldOfOneFollowsEverySample) {
  std::unique_ptr<PeakDetector> detector(createPeakDetector(1));
  const auto peak = [](const PeakDetector& d) { return getPeak(d); };
  EXPECT_EQ(readings(*detector, peak, {0.5f, -0.25f, 0.0f, 1.0f}), (std::vector<float>{0.5f, 0.25f, 0.0f, 1.0f}));
}

// Whole blocks read as the sample-by-sample readings do at each block's end:
// for windows and holds shorter than, equal to and longer than the blocks,
// over a signal whose magnitude rises, falls and is sometimes NaN.
TEST(LevelDetectors, WholeBlocksGiveTheSampleBySampleReadings) {
  std::vector<float> signal(3000);
  uint64_t state = 3;
  for (std::size_t i = 0; i < signal.size(); ++i) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
    signal[i] = i % 331 == 0 ? kNaN : noise * static_cast<float>(1 + (i / 200) % 5);
  }
  for (const uint64_t length : {uint64_t{0}, uint64_t{1}, uint64_t{5}, uint64_t{64}, uint64_t{700}}) {
    std::unique_ptr<RmsDetector> rmsBySample(createRmsDetector(length));
    std::unique_ptr<RmsDetector> rmsByBlock(createRmsDetector(length));
    std::unique_ptr<PeakDetector> peakBySample(createPeakDetector(length));
    std::unique_ptr<PeakDetector> peakByBlock(createPeakDetector(length));
    std::vector<float> samples = signal;
    for (std::size_t offset = 0, block = 0; offset < samples.size(); ++block) {
      const std::size_t count = std::min<std::size_t>(block % 2 == 0 ? 64 : 37, samples.size() - offset);
      for (std::size_t i = offset; i < offset + count; ++i) {
        processChannel(*rmsBySample, &samples[i], 1);
        processChannel(*peakBySample, &samples[i], 1);
      }
      processChannel(*rmsByBlock, samples.data() + offset, count);
      processChannel(*peakByBlock, samples.data() + offset, count);
      offset += count;
      const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
      ASSERT_PRED2(same, getRms(*rmsByBlock), getRms(*rmsBySample)) << "length " << length << ", block " << block;
      ASSERT_PRED2(same, getPeak(*peakByBlock), getPeak(*peakBySample)) << "length " << length << ", block " << block;
    }
  }
}

// Two detectors run as a pair read as each alone, in step or not (the second
// ahead by a few samples), over blocks that end windows mid-block.
TEST(RmsDetector, APairReadsAsEachAlone) {
  std::vector<float> left(1000);
  std::vector<float> right(1000);
  for (std::size_t i = 0; i < left.size(); ++i) {
    left[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    right[i] = static_cast<float>(0.3 * std::cos(0.11 * static_cast<double>(i)));
  }
  for (const std::size_t ahead : {std::size_t{0}, std::size_t{5}}) {
    std::unique_ptr<RmsDetector> pairA(createRmsDetector(70));
    std::unique_ptr<RmsDetector> pairB(createRmsDetector(70));
    std::unique_ptr<RmsDetector> aloneA(createRmsDetector(70));
    std::unique_ptr<RmsDetector> aloneB(createRmsDetector(70));
    processChannel(*pairB, right.data(), ahead);
    processChannel(*aloneB, right.data(), ahead);
    for (std::size_t offset = 0; offset + 64 <= left.size(); offset += 64) {
      processRmsPair(*pairA, left.data() + offset, *pairB, right.data() + offset, 64);
      processChannel(*aloneA, left.data() + offset, 64);
      processChannel(*aloneB, right.data() + offset, 64);
      ASSERT_EQ(getRms(*pairA), getRms(*aloneA)) << "ahead " << ahead << ", offset " << offset;
      ASSERT_EQ(getRms(*pairB), getRms(*aloneB)) << "ahead " << ahead << ", offset " << offset;
    }
  }
}

// A pair in step fed a sample of each at a time reads as each alone, also
// when windows end inside a stretch; a pair out of step is not in step.
TEST(RmsDetector, APairSummedSampleBySampleReadsAsEachAlone) {
  std::unique_ptr<RmsDetector> pairA(createRmsDetector(70));
  std::unique_ptr<RmsDetector> pairB(createRmsDetector(70));
  std::unique_ptr<RmsDetector> aloneA(createRmsDetector(70));
  std::unique_ptr<RmsDetector> aloneB(createRmsDetector(70));
  std::vector<float> left(64);
  std::vector<float> right(64);
  for (int stretch = 0; stretch < 12; ++stretch) {
    for (std::size_t i = 0; i < left.size(); ++i) {
      const double t = static_cast<double>(stretch * 64 + static_cast<int>(i));
      left[i] = static_cast<float>(std::sin(0.05 * t));
      right[i] = static_cast<float>(0.3 * std::cos(0.11 * t));
    }
    RmsDetector* const pair[2] = {pairA.get(), pairB.get()};
    ASSERT_TRUE(RmsSumsInStep<2>::inStep(pair));
    {
      RmsSumsInStep<2> sums(pair);
      for (std::size_t i = 0; i < left.size(); ++i) sums.add({left[i], right[i]});
    }
    processChannel(*aloneA, left.data(), left.size());
    processChannel(*aloneB, right.data(), right.size());
    ASSERT_EQ(getRms(*pairA), getRms(*aloneA)) << "stretch " << stretch;
    ASSERT_EQ(getRms(*pairB), getRms(*aloneB)) << "stretch " << stretch;
  }
  processChannel(*pairB, right.data(), 1);
  RmsDetector* const outOfStep[2] = {pairA.get(), pairB.get()};
  RmsDetector* const same[2] = {pairA.get(), pairA.get()};
  EXPECT_FALSE(RmsSumsInStep<2>::inStep(outOfStep));
  EXPECT_FALSE(RmsSumsInStep<2>::inStep(same));
}

std::vector<float> run(RampGenerator& ramp, std::size_t count) {
  std::vector<float> out(count, -99.0f);
  processChannel(ramp, out.data(), out.size());
  return out;
}

// 1 ms at 4 kHz is a ramp of four samples.
TEST(RampGenerator, MovesLinearlyAndEndsOnTheTarget) {
  std::unique_ptr<RampGenerator> ramp(createRampGenerator(1, 0.0f, 4000.0));
  EXPECT_EQ(run(*ramp, 3), (std::vector<float>{0.0f, 0.0f, 0.0f}));
  setTarget(*ramp, 1.0f);
  EXPECT_EQ(run(*ramp, 6), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
  setTarget(*ramp, 1.0f);
  EXPECT_EQ(run(*ramp, 2), (std::vector<float>{1.0f, 1.0f}));
}

TEST(RampGenerator, ANewTargetRestartsFromTheLastValue) {
  std::unique_ptr<RampGenerator> ramp(createRampGenerator(1, 0.0f, 4000.0));
  setTarget(*ramp, 1.0f);
  EXPECT_EQ(run(*ramp, 2), (std::vector<float>{0.25f, 0.5f}));
  setTarget(*ramp, 0.0f);
  EXPECT_EQ(run(*ramp, 5), (std::vector<float>{0.375f, 0.25f, 0.125f, 0.0f, 0.0f}));
}

// The ramp time becomes seconds in single precision: 10 ms is 479 samples at
// 48 kHz and 440 at 44.1 kHz.
TEST(RampGenerator, TenMillisecondsIsOneSampleShortOfTheExactCount) {
  for (const auto& [sampleRate, length] :
       {std::pair{48000.0, std::size_t{479}}, std::pair{44100.0, std::size_t{440}}}) {
    std::unique_ptr<RampGenerator> ramp(createRampGenerator(10, -0.3f, sampleRate));
    setTarget(*ramp, 0.7f);
    const std::vector<float> out = run(*ramp, length + 2);
    EXPECT_LT(out[length - 2], 0.7f) << sampleRate;
    EXPECT_EQ(out[length - 1], 0.7f) << sampleRate;
    EXPECT_EQ(out[length], 0.7f) << sampleRate;
    EXPECT_EQ(out[length + 1], 0.7f) << sampleRate;
    for (std::size_t i = 1; i < length; ++i) ASSERT_GT(out[i], out[i - 1]) << sampleRate << " Hz, sample " << i;
  }
}

TEST(RampGenerator, WithoutARampTimeJumpsAtOnce) {
  for (const int64_t milliseconds : {int64_t{0}, int64_t{-10}}) {
    std::unique_ptr<RampGenerator> ramp(createRampGenerator(milliseconds, 0.5f, 48000.0));
    EXPECT_EQ(run(*ramp, 2), (std::vector<float>{0.5f, 0.5f})) << milliseconds << " ms";
    setTarget(*ramp, -2.0f);
    EXPECT_EQ(run(*ramp, 2), (std::vector<float>{-2.0f, -2.0f})) << milliseconds << " ms";
  }
}

// Worked by hand: 1 ms at 3 kHz is three samples and the step 1/3 rounds to
// 0.33333334. Counting down from the target gives 1 − 2·step = 0.33333331 and
// 1 − step = 0.66666663 exactly; adding steps up from 0 would give
// 0.33333334 and 0.6666667.
TEST(RampGenerator, CountsDownFromTheTargetByHand) {
  std::unique_ptr<RampGenerator> ramp(createRampGenerator(1, 0.0f, 3000.0));
  setTarget(*ramp, 1.0f);
  EXPECT_EQ(run(*ramp, 4), (std::vector<float>{0.33333331f, 0.66666663f, 1.0f, 1.0f}));
}

// The ramp as defined, step by step in single precision.
class PlainRamp {
 public:
  PlainRamp(uint64_t length, float initial) : length_(length), current_(initial), target_(initial) {}
  void setTarget(float target) {
    target_ = target;
    step_ = 0.0f;
    remaining_ = 0;
    if (length_ == 0) {
      current_ = target;
    } else if (current_ != target) {
      step_ = (target - current_) / static_cast<float>(length_);
      remaining_ = length_;
    }
  }
  float next() {
    if (remaining_ != 0) {
      --remaining_;
      current_ = target_ - static_cast<float>(remaining_) * step_;
    }
    return current_;
  }

 private:
  uint64_t length_;
  float current_;
  float target_;
  float step_ = 0.0f;
  uint64_t remaining_ = 0;
};

// Targets that land mid-ramp and steps that are not exact in float: every
// sample is the definition's to the bit.
TEST(RampGenerator, EverySampleIsThatOfTheDefinitionToTheBit) {
  for (const double sampleRate : {22050.0, 44100.0, 48000.0, 96000.0}) {
    SCOPED_TRACE(sampleRate);
    std::unique_ptr<RampGenerator> ramp(createRampGenerator(10, 0.0f, sampleRate));
    // 10 ms in single-precision seconds, truncated to samples.
    PlainRamp plain(static_cast<uint64_t>(static_cast<double>(10.0f / 1000.0f) * sampleRate), 0.0f);
    const float targets[] = {1.0f, -0.7f, 0.1f, 0.1f, 3.981071f, 1.5848932e-5f, -1.0f, 0.29f};
    const std::size_t lengths[] = {700, 90, 333, 5, 1000, 17, 480, 2000};
    for (std::size_t t = 0; t < std::size(targets); ++t) {
      setTarget(*ramp, targets[t]);
      plain.setTarget(targets[t]);
      const std::vector<float> out = run(*ramp, lengths[t]);
      for (std::size_t i = 0; i < out.size(); ++i) {
        const float expected = plain.next();
        ASSERT_EQ(std::memcmp(&out[i], &expected, sizeof expected), 0)
            << "target " << targets[t] << ", sample " << i << ": " << out[i] << " instead of " << expected;
      }
    }
  }
}

TEST(EqualPowerCrossfade, MixesByPosition) {
  const std::vector<float> position{-1.0f, -7.0f, 1.0f, 3.0f, 0.0f, kNaN};
  std::vector<float> a{0.3f, 0.3f, 0.3f, 0.3f, 1.0f, 0.25f};
  const std::vector<float> b{0.9f, 0.9f, 0.9f, 0.9f, 1.0f, 0.5f};
  equalPowerCrossfade(a.data(), b.data(), position.data(), 5);
  EXPECT_EQ(a[0], 0.3f) << "−1 keeps a alone";
  EXPECT_EQ(a[1], 0.3f) << "below −1 acts as −1";
  // cos of the single-precision π/2 is about −4.4e−8, not 0.
  EXPECT_NEAR(a[2], 0.9f, 3e-8f) << "+1 is b";
  EXPECT_EQ(a[3], a[2]) << "above +1 acts as +1";
  EXPECT_NEAR(a[4], 2.0f * std::cos(0.78539816f), 1e-6f) << "0 weighs both by cos(π/4)";
  EXPECT_EQ(a[5], 0.25f) << "past the count nothing changes";
}

// Positions across the whole range and beyond, each sample mixed as defined:
// angle = ((p + 1) · 0.5) · 1.5707964, then sin(angle) · b + cos(angle) · a.
TEST(EqualPowerCrossfade, EverySampleIsThatOfTheDefinitionToTheBit) {
  std::vector<float> position;
  for (int i = -5000; i <= 5000; ++i) position.push_back(static_cast<float>(i) / 4000.0f);
  for (int i = 1; i < 1000; ++i) position.push_back(1.0f - static_cast<float>(i) * 1e-7f);
  std::vector<float> a(position.size());
  std::vector<float> b(position.size());
  for (std::size_t i = 0; i < position.size(); ++i) {
    a[i] = std::sin(0.37f * static_cast<float>(i));
    b[i] = std::cos(0.11f * static_cast<float>(i)) * 0.8f;
  }
  std::vector<float> mixed = a;
  equalPowerCrossfade(mixed.data(), b.data(), position.data(), position.size());
  for (std::size_t i = 0; i < position.size(); ++i) {
    const float p = std::min(std::max(position[i], -1.0f), 1.0f);
    const float angle = ((p + 1.0f) * 0.5f) * 1.5707964f;
    const float expected = std::sin(angle) * b[i] + std::cos(angle) * a[i];
    ASSERT_EQ(std::memcmp(&mixed[i], &expected, sizeof expected), 0)
        << "position " << position[i] << ": " << mixed[i] << " instead of " << expected;
  }
}

TEST(EqualPowerCrossfade, KeepsTheSumOfSquaredWeights) {
  for (float p = -1.0f; p <= 1.0f; p += 0.125f) {
    float a = 1.0f;
    const float zero = 0.0f;
    equalPowerCrossfade(&a, &zero, &p, 1);
    float b = 0.0f;
    const float one = 1.0f;
    equalPowerCrossfade(&b, &one, &p, 1);
    EXPECT_NEAR(a * a + b * b, 1.0f, 1e-6f) << "position " << p;
  }
}

TEST(LevelConversions, DecibelsAndGain) {
  EXPECT_EQ(gainToDecibels(1.0f), 0.0f);
  EXPECT_NEAR(gainToDecibels(10.0f), 20.0f, 1e-5f);
  EXPECT_NEAR(gainToDecibels(0.5f), -6.0206f, 1e-4f);
  EXPECT_EQ(gainToDecibels(0.0f), -150.0f);
  EXPECT_EQ(gainToDecibels(-0.0f), -150.0f);
  EXPECT_EQ(gainToDecibels(-1.0f), -150.0f);
  EXPECT_EQ(decibelsToGain(0.0f), 1.0f);
  EXPECT_NEAR(decibelsToGain(20.0f), 10.0f, 1e-5f);
  EXPECT_NEAR(decibelsToGain(-6.0206f), 0.5f, 1e-6f);
  EXPECT_NEAR(decibelsToGain(-150.0f), 3.1623e-8f, 1e-11f);
}

TEST(MillisecondsToSamples, DropsFractionsOfMillisecondsAndSamples) {
  struct Case {
    double sampleRate;
    float milliseconds;
    uint64_t samples;
  };
  const Case cases[] = {
      {48000.0, 75.0f, 3600},
      {44100.0, 75.0f, 3307},
      {48000.0, 75.9f, 3600},
      {44100.0, 1000.0f, 44100},
      {192000.0, 1.0f, 192},
      {44100.0, 0.99f, 0},
      {48000.0, 0.0f, 0},
      // Durations that mean nothing count as no samples.
      {48000.0, -75.0f, 0},
      {48000.0, kNaN, 0},
      {-48000.0, 75.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(millisecondsToSamples(c.sampleRate, c.milliseconds), c.samples)
        << c.milliseconds << " ms at " << c.sampleRate << " Hz";
  }
}

}  // namespace
}  // namespace corvx::cvcl
