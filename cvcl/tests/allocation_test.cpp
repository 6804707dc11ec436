// Everything the engine calls per block runs on the audio thread, where
// allocating is not acceptable. These tests count every global operator new
// in the test program while the blocks work.
#include <gtest/gtest.h>

#include "orvo/testing/AllocationCounter.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/BiquadCoefficientGenerator.h"
#include "cvcl/BiquadProcessor.h"
#include "cvcl/LevelDetectors.h"
#include "cvcl/RampGenerator.h"
#include "cvcl/SignalFunctions.h"

namespace corvx::cvcl {
namespace {

TEST(AudioThreadAllocation, BlockOperationsNeverAllocate) {
  std::unique_ptr<BiquadCoefficientGenerator> generator(
      createBiquadCoefficientGenerator(1, 48000.0, 50.0f, 0.0f, 0.8f));
  const BiquadCoefficients c = generator->getCoefficients();
  std::unique_ptr<BiquadProcessor> filter(createBiquadProcessor(c.b0, c.b1, c.b2, c.a1, c.a2));
  std::unique_ptr<RampGenerator> ramp(createRampGenerator(10, 0.0f, 48000.0));
  std::unique_ptr<RmsDetector> rms(createRmsDetector(3600));
  std::unique_ptr<PeakDetector> peak(createPeakDetector(48000));
  std::vector<float> wet(512, 0.25f), dry(512, -0.5f), position(512);

  // Every object and buffer exists before this reading, so the difference taken after the loop
  // covers only the per-block work and not the setup.
  const uint64_t before = orvo::testing::allocationCount();
  for (int block = 0; block < 20; ++block) {
    // The frequency climbs from 50 Hz to 240 Hz over the 20 blocks, so each pass computes and
    // loads a new set of coefficients.
    setFilterFrequency(*generator, 50.0f + 10.0f * static_cast<float>(block));
    const BiquadCoefficients next = computeCoefficients(*generator);
    setProcessorCoefficients(*filter, next.b0, next.b1, next.b2, next.a1, next.a2);
    processChannel(*filter, wet.data(), wet.size());
    // Flipping the target starts a new ramp in each block. Its 479 samples end inside the block of
    // 512, so both the ramping loop and the holding loop run.
    setTarget(*ramp, block % 2 == 0 ? 1.0f : -1.0f);
    processChannel(*ramp, position.data(), position.size());
    // The ramp's output, which stays between -1 and 1, is the crossfade position here.
    equalPowerCrossfade(wet.data(), dry.data(), position.data(), wet.size());
    processChannel(*rms, wet.data(), wet.size());
    processChannel(*peak, wet.data(), wet.size());
  }
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
}

}  // namespace
}  // namespace corvx::cvcl
