// Behaviour shared by all kernels over how a signal is cut into blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kernel_test_support.h"

namespace orvo::dsp::test {
namespace {

// A tone with noise, broken by near-silence, band-edge samples and a few
// non-numbers, so that the detector meets every path.
std::vector<float> audio() {
  // The fixed seed gives the same signal on every call, so a failing sample index can be
  // reproduced.
  Lcg random(1);
  std::vector<float> signal(12000);
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const double t = static_cast<double>(i);
    const float tone = 0.7f * static_cast<float>(std::sin(2.0 * kPi * 110.0 / 48000.0 * t)) +
                       0.2f * static_cast<float>(std::sin(2.0 * kPi * 2300.0 / 48000.0 * t));
    // Only samples 5000 to 7499 get the near-silent branch, because i / 2500 runs from 0 to 4 here
    // and just 2 leaves remainder 2.
    signal[i] = (i / 2500) % 3 == 2 ? 1e-11f * random.bipolar() : tone + 0.02f * random.bipolar();
  }
  // The NaN positions (100, 1097, ...) and the 1e-10 positions below (300, 2299, ...) never
  // coincide within 12000 samples, so neither loop overwrites the other's values.
  for (std::size_t i = 100; i < signal.size(); i += 997) signal[i] = std::numeric_limits<float>::quiet_NaN();
  for (std::size_t i = 300; i < signal.size(); i += 1999) signal[i] = 1e-10f;
  return signal;
}

// The detector runs over the audio in one block, so the followers get the same trigger stream
// whatever block size is tested afterwards.
std::vector<float> triggers() { return run_whole(processor(make_zerox(1024), zerox_process), audio()); }

std::vector<float> phases() {
  Lcg random(2);
  std::vector<float> signal(12000);
  // The ramp climbs to 199 / 150, about 1.33, so it passes 1 before it restarts, and every third
  // sample is a random jump instead.
  for (std::size_t i = 0; i < signal.size(); ++i)
    signal[i] = i % 3 == 0 ? 0.5f + 0.7f * random.bipolar() : static_cast<float>(i % 200) / 150.0f;
  return signal;
}

std::vector<float> counting() {
  std::vector<float> signal(12000);
  // The values run from -5000 to 6999 without repeating, and a float holds each exactly, so a
  // shifted or swapped sample shows up as a mismatch.
  for (std::size_t i = 0; i < signal.size(); ++i) signal[i] = static_cast<float>(i) - 5000.0f;
  return signal;
}

// Both members are factories: kernels keep state between calls, so a test that compares two runs
// must call make once for each to start them equal.
struct KernelCase {
  std::string name;
  std::function<Processor()> make;
  std::function<std::vector<float>()> signal;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const KernelCase& kernel, std::ostream* os) { *os << kernel.name; }

// The settings go in before the move, since the returned processor then owns the kernel and the
// local handle must not be used again.
Processor zerox_with(uint64_t timeout, uint64_t skip, uint64_t min_length) {
  auto zerox = make_zerox(timeout);
  zerox_set_skip(zerox.get(), skip);
  zerox_set_min_length(zerox.get(), min_length);
  return processor(std::move(zerox), zerox_process);
}

// The position in the list is the harmonic index, so an empty list sets nothing and leaves the
// kernel as created.
Processor additive_with(std::vector<float> amplitudes) {
  auto additive = make_additive();
  for (uint64_t i = 0; i < amplitudes.size(); ++i) additive_set_harmonic(additive.get(), i, amplitudes[i]);
  return processor(std::move(additive), additive_process);
}

Processor phasor_with(float duty_cycle) {
  auto phasor = make_phasor();
  phasor_set_duty_cycle(phasor.get(), duty_cycle);
  return processor(std::move(phasor), phasor_process);
}

Processor hold_with(float gate, float threshold, float boost) {
  auto hold = make_hold();
  hold_set_gate(hold.get(), gate);
  hold_set_threshold(hold.get(), threshold);
  hold_set_boost(hold.get(), boost);
  return processor(std::move(hold), hold_process);
}

// Kernels whose output does not depend on block boundaries at all.
std::vector<KernelCase> split_invariant_kernels() {
  return {
      {"ZeroXDefault", [] { return zerox_with(1024, 0, 0); }, audio},
      {"ZeroXSkipAndMinLength", [] { return zerox_with(1024, 2, 5); }, audio},
      {"ZeroXShortTimeout", [] { return zerox_with(7, 1, 0); }, audio},
      {"ZeroXTimeoutOne", [] { return zerox_with(1, 0, 0); }, audio},
      {"AdditiveDefault", [] { return additive_with({}); }, phases},
      {"AdditiveAllHarmonics",
       [] {
         return additive_with({0.5f, 0.4f, 0.3f, 0.2f, 0.1f});
       },
       phases},
      {"DelayZero", [] { return processor(make_delay(0), delay_process); }, counting},
      {"DelayOne", [] { return processor(make_delay(1), delay_process); }, counting},
      {"DelayThree", [] { return processor(make_delay(3), delay_process); }, counting},
      {"Delay1024", [] { return processor(make_delay(1024), delay_process); }, counting},
  };
}

// The hold and phasor kernels are added only here because a period starts once its closing trigger
// has been seen, so block boundaries shift their output. They still suit a test that cuts both
// runs at the same places.
std::vector<KernelCase> all_kernels() {
  std::vector<KernelCase> kernels = split_invariant_kernels();
  kernels.push_back({"HoldDefault", [] { return hold_with(0, 0, 0); }, triggers});
  kernels.push_back({"HoldShaped", [] { return hold_with(0.1f, 0.5f, 0.5f); }, triggers});
  kernels.push_back({"PhasorDefault", [] { return phasor_with(1.0f); }, triggers});
  kernels.push_back({"PhasorHalfDuty", [] { return phasor_with(0.5f); }, triggers});
  return kernels;
}

// Entries with 0 put empty calls between real blocks, and 1023 is one less than the timeout and
// delay length of 1024 used above, so boundaries drift against them.
const std::vector<std::vector<std::size_t>>& splits() {
  static const std::vector<std::vector<std::size_t>> table = {
      {1}, {2}, {3}, {64}, {512}, {1023}, {4096}, {3, 1, 4, 1, 5, 9, 2, 6}, {0, 511, 0, 1}, {700, 13, 2000}, {5000, 1},
  };
  return table;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// {3, 1, 4} becomes Blocks_3_1_4.
std::string split_name(const std::vector<std::size_t>& sizes) {
  std::string name = "Blocks";
  for (std::size_t s : sizes) name += "_" + std::to_string(s);
  return name;
}

class BlockSplitInvariance : public ::testing::TestWithParam<std::tuple<KernelCase, std::vector<std::size_t>>> {};

TEST_P(BlockSplitInvariance, UnevenBlocksGiveTheSameOutputAsOneBlock) {
  const KernelCase& kernel = std::get<0>(GetParam());
  const std::vector<std::size_t>& sizes = std::get<1>(GetParam());
  const std::vector<float> signal = kernel.signal();

  const std::vector<float> whole = run_whole(kernel.make(), signal);
  const std::vector<float> split = run_blocks(kernel.make(), signal, sizes);
  // The loop indexes both vectors by the size of the first, so a length mismatch has to stop the
  // test here.
  ASSERT_EQ(whole.size(), split.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // NaN must match NaN, so compare as "same value or both NaN".
    const bool same = whole[i] == split[i] || (std::isnan(whole[i]) && std::isnan(split[i]));
    ASSERT_TRUE(same) << "sample " << i << ": " << whole[i] << " vs " << split[i];
  }
}

// Ten kernels times eleven splits give 110 tests, with names such as DelayOne_Blocks_0_511_0_1.
INSTANTIATE_TEST_SUITE_P(Kernels, BlockSplitInvariance,
                         ::testing::Combine(::testing::ValuesIn(split_invariant_kernels()),
                                            ::testing::ValuesIn(splits())),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + split_name(std::get<1>(info.param));
                         });

class ZeroCount : public ::testing::TestWithParam<KernelCase> {};

// Two equal kernels process the same blocks in step, and one also gets a call with count 0 before
// and after each block. If such a call changed its state, the outputs of later blocks would
// differ.
TEST_P(ZeroCount, LeavesBlockAndStateUntouched) {
  const KernelCase& kernel = GetParam();
  const std::vector<float> signal = kernel.signal();
  constexpr std::size_t kBlock = 64;

  const Processor untouched = kernel.make();
  const Processor interrupted = kernel.make();
  std::vector<float> reference = signal;
  std::vector<float> probed = signal;
  std::vector<float> sentinel = {1.25f, -3.0f, 0.5f, 42.0f};
  const std::vector<float> sentinel_before = sentinel;

  for (std::size_t offset = 0; offset < signal.size(); offset += kBlock) {
    // 12000 is not a multiple of 64, so the last block has only 32 samples.
    const std::size_t count = std::min(kBlock, signal.size() - offset);
    untouched(reference.data() + offset, count);
    // The sentinel is separate from the signal, so a write despite the zero count is caught at
    // this offset by the check below.
    interrupted(sentinel.data(), 0);
    interrupted(probed.data() + offset, count);
    // This call points at samples already processed, so a write here would show in the final
    // comparison with the reference.
    interrupted(probed.data() + offset, 0);
    ASSERT_EQ(sentinel, sentinel_before) << "at offset " << offset;
  }
  for (std::size_t i = 0; i < signal.size(); ++i) {
    const bool same = reference[i] == probed[i] || (std::isnan(reference[i]) && std::isnan(probed[i]));
    ASSERT_TRUE(same) << "sample " << i << ": " << reference[i] << " vs " << probed[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ZeroCount, ::testing::ValuesIn(all_kernels()),
                         [](const ::testing::TestParamInfo<KernelCase>& info) { return info.param.name; });

}  // namespace
}  // namespace orvo::dsp::test
