/*
 * Checks that two engines driven together by a LockstepPair give bit for bit what two separately
 * driven engines give. Four engines come from one factory: two run alone, two are joined by the
 * pair, and each couple gets the same settings, signal and block sizes. Audio is processed in
 * place, levels are compared after each call, and the listeners' frames are compared at the end.
 * Further tests cover pairs that must be refused and the absence of heap allocations while
 * processing.
 */
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include "orvo/testing/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kestrel/engine/Factory.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/Lockstep.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {
namespace {

// Every frame an engine hands out, flattened.
class FrameLog : public IEngine::Listener {
 public:
  void onVisualizationData(uint64_t, const VisualizationData& frame) override {
    // The traces go in one after another in a fixed order and samples keeps growing from frame to
    // frame, so comparing two logs also catches a missing, extra or reordered frame.
    for (const Buffer* trace : {&frame.input, &frame.synthesized, &frame.output, &frame.zeroCrossings})
      samples.insert(samples.end(), trace->data(), trace->data() + trace->size());
  }
  std::vector<float> samples;
};

using orvo::testing::sameBits;

// One channel's settings; the two channels differ in all of them, so that a
// mixed-up lane shows.
void apply(IEngine& engine, uint64_t channel, int stage) {
  const float c = static_cast<float>(channel);
  engine.getZeroXProcessor().setSkip(channel);
  engine.getAdditiveProcessor().setHarmonic(1 + channel, 0.5f);
  engine.getPhasorProcessor().setDutyCycle(0.6f + 0.3f * c);
  engine.getHoldProcessor().setBoost(0.1f + 0.2f * c);
  engine.getEqualizer().setHighpassFrequency(30.0f + 400.0f * c + 100.0f * static_cast<float>(stage));
  engine.getEqualizer().setLowpassFrequency(18000.0f - 9000.0f * c - 2000.0f * static_cast<float>(stage));
  // At stage 0 both channels share 50 and 0 here. Stage 1 sends them apart, to 20 and 80 for
  // dry/wet and to -6 and -3 for the level, so the two lanes then move towards different targets.
  engine.setDryWet(stage == 0 ? 50.0f : 20.0f + 60.0f * c);
  engine.setOutputLevel(stage == 0 ? 0.0f : -6.0f + 3.0f * c);
}

struct Configuration {
  float sampleRate;
  uint64_t analysisPeriod;
  uint64_t blockSize;
};

class LockstepPairs : public ::testing::TestWithParam<Configuration> {};

// Outputs, levels after every host block and frames: the pair in step gives
// each engine's own bits, over whole and uneven host blocks and parameter
// changes (ramps running) between them.
TEST_P(LockstepPairs, GiveEachEnginesOwnBits) {
  const Configuration c = GetParam();
  Factory factory;
  std::unique_ptr<IEngine> alone[2];
  std::unique_ptr<IEngine> paired[2];
  FrameLog aloneFrames[2];
  FrameLog pairedFrames[2];
  for (uint64_t channel = 0; channel < 2; ++channel) {
    alone[channel] = factory.createEngine(channel, c.analysisPeriod, c.sampleRate, c.blockSize);
    paired[channel] = factory.createEngine(channel, c.analysisPeriod, c.sampleRate, c.blockSize);
    alone[channel]->addListener(&aloneFrames[channel]);
    paired[channel]->addListener(&pairedFrames[channel]);
    apply(*alone[channel], channel, 0);
    apply(*paired[channel], channel, 0);
  }
  // Declared after the engines, so that it is destroyed before the two it was created from.
  const std::unique_ptr<LockstepPair> pair = LockstepPair::create(*paired[0], *paired[1]);
  ASSERT_NE(pair, nullptr);

  const uint64_t total = 6 * c.analysisPeriod;
  std::vector<float> signal[2];
  for (uint64_t channel = 0; channel < 2; ++channel) {
    signal[channel].resize(total);
    for (uint64_t i = 0; i < total; ++i)
      signal[channel][i] = static_cast<float>((0.5 + 0.2 * static_cast<double>(channel)) *
                                                  std::sin(0.01 * static_cast<double>(i) * (1.0 + channel)) +
                                              0.1 * std::sin(0.37 * static_cast<double>(i)));
  }
  std::vector<float> aloneOut[2] = {signal[0], signal[1]};
  std::vector<float> pairedOut[2] = {signal[0], signal[1]};
  // The 17 and blockSize - 17 calls add up to one whole block, but the single sample and the half
  // block leave later calls out of line with block boundaries. For a block size of 64 one round is
  // 64, 64, 17, 47, 64, 1 and 32, or 289 samples.
  const uint64_t pattern[] = {c.blockSize, c.blockSize, 17, c.blockSize - 17, c.blockSize, 1, c.blockSize / 2};
  for (uint64_t offset = 0, call = 0; offset < total; ++call) {
    const uint64_t count = std::min(pattern[call % 7], total - offset);
    // By now the calls no longer start on a block boundary: with blocks of 64 the new settings
    // arrive at offset 289 + 128 = 417.
    if (call == 9) {
      for (uint64_t channel = 0; channel < 2; ++channel) {
        apply(*alone[channel], channel, 1);
        apply(*paired[channel], channel, 1);
      }
    }
    for (uint64_t channel = 0; channel < 2; ++channel)
      alone[channel]->process(aloneOut[channel].data() + offset, count, false);
    pair->process(pairedOut[0].data() + offset, pairedOut[1].data() + offset, count);
    for (uint64_t channel = 0; channel < 2; ++channel) {
      const Level expected = alone[channel]->getLevel();
      const Level actual = paired[channel]->getLevel();
      // Comparing bytes is stricter than comparing values: it tells 0.0f from -0.0f, which ==
      // takes as equal.
      ASSERT_EQ(std::memcmp(&expected, &actual, sizeof(Level)), 0) << "channel " << channel << ", call " << call;
    }
    offset += count;
  }
  for (uint64_t channel = 0; channel < 2; ++channel) {
    EXPECT_TRUE(sameBits(aloneOut[channel], pairedOut[channel])) << "output of channel " << channel;
    // Two empty logs would compare equal, so the frame check below means something only if frames
    // did arrive.
    EXPECT_FALSE(aloneFrames[channel].samples.empty());
    EXPECT_TRUE(sameBits(aloneFrames[channel].samples, pairedFrames[channel].samples))
        << "frames of channel " << channel;
  }
  // The logs are declared after the engines and so are destroyed first; the engines must not keep
  // pointers to them.
  for (uint64_t channel = 0; channel < 2; ++channel) {
    alone[channel]->removeListener(&aloneFrames[channel]);
    paired[channel]->removeListener(&pairedFrames[channel]);
  }
}

// The block size of 1536 does not divide its analysis period of 2048, while the other three divide
// theirs.
INSTANTIATE_TEST_SUITE_P(Configurations, LockstepPairs,
                         ::testing::Values(Configuration{22050.0f, 1024, 64}, Configuration{44100.0f, 2048, 512},
                                           Configuration{48000.0f, 2048, 1536}, Configuration{96000.0f, 4096, 2048}));

TEST(LockstepPair, IsRefusedForOneEngineTwiceAndForUnlikeBlockSizes) {
  Factory factory;
  const std::unique_ptr<IEngine> a = factory.createEngine(0, 2048, 48000.0f, 512);
  const std::unique_ptr<IEngine> b = factory.createEngine(1, 2048, 48000.0f, 256);
  // The second pair agrees in analysis period and sample rate, so only the block sizes, 512 and
  // 256, can be the reason for its refusal.
  EXPECT_EQ(LockstepPair::create(*a, *a), nullptr);
  EXPECT_EQ(LockstepPair::create(*a, *b), nullptr);
}

TEST(LockstepPair, ProcessAllocatesNothing) {
  Factory factory;
  const std::unique_ptr<IEngine> a = factory.createEngine(0, 1024, 22050.0f, 64);
  const std::unique_ptr<IEngine> b = factory.createEngine(1, 1024, 22050.0f, 64);
  const std::unique_ptr<LockstepPair> pair = LockstepPair::create(*a, *b);
  ASSERT_NE(pair, nullptr);
  std::vector<float> left(64, 0.25f);
  std::vector<float> right(64, -0.25f);
  // The first frame completes within these blocks; it is built in place too.
  const uint64_t before = orvo::testing::allocationCount();
  // 14 calls of 64 and 26 of 21 samples make 1442, which is past the analysis period of 1024. The
  // vectors and the pair exist before the count is taken, so only process can change it.
  for (int call = 0; call < 40; ++call) pair->process(left.data(), right.data(), call % 3 == 0 ? 64 : 21);
  EXPECT_EQ(orvo::testing::allocationCount(), before);
}

}  // namespace
}  // namespace corvx::kestrel::engine
