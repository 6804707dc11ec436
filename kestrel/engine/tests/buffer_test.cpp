/*
 * Checks the sample buffer and the FIFO that passes samples between buffers, above all at their
 * limits: what is refused, with which exception and message, and what stays unchanged afterwards.
 * Many tests fill a source with ramp(), so that a sample's value tells its position, and read the
 * result back through samplesOf(). The refusals of resampling come from one table, which
 * expectFailure() applies both to the returning form and to the form that writes into a given
 * target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvo/testing/AllocationCounter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "kestrel/engine/Buffer.h"

namespace corvx::kestrel::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::vector<float> samplesOf(const Buffer& buffer) {
  return std::vector<float>(buffer.data(), buffer.data() + buffer.size());
}

std::vector<float> samplesOf(const SampleFifo& fifo) { return std::vector<float>(fifo.begin(), fifo.end()); }

// start, start + 1, start + 2, ...
Buffer ramp(uint64_t size, float start = 0.0f) {
  Buffer buffer(size);
  // Each sample is written here, so nothing depends on what a new buffer holds. Whole numbers up
  // to 2^24 are exact in a float, which lets the tests compare ramps with plain equality.
  for (uint64_t i = 0; i < size; ++i) buffer.at(i) = start + static_cast<float>(i);
  return buffer;
}

TEST(Buffer, ViewReadsAndWritesTheCallersSamples) {
  std::vector<float> samples{1.0f, 2.0f, 3.0f};
  Buffer view(samples.data(), samples.size());
  EXPECT_EQ(view.data(), samples.data());
  EXPECT_EQ(view.size(), 3u);
  view.at(1) = 7.0f;
  // The zeros have to land in the caller's vector itself, over the 7 just written as well.
  view.clear();
  EXPECT_THAT(samples, ElementsAre(0.0f, 0.0f, 0.0f));
}

TEST(Buffer, OwningBufferIsFilledAndMovesItsStorage) {
  Buffer filled(4, 0.5f);
  EXPECT_THAT(samplesOf(filled), ElementsAre(0.5f, 0.5f, 0.5f, 0.5f));

  // Taken before the move: the same address afterwards shows that the storage changed hands
  // instead of being copied.
  const float* storage = filled.data();
  Buffer moved(std::move(filled));
  EXPECT_EQ(moved.data(), storage);
  EXPECT_EQ(filled.size(), 0u);
}

TEST(Buffer, AtRefusesIndicesFromTheSizeOn) {
  Buffer buffer(3, 0.0f);
  const Buffer& constant = buffer;
  // 3 is the first index past the end of three samples. The largest value would wrap to 0 if a
  // check added one to it before comparing.
  for (uint64_t index : {uint64_t{3}, uint64_t{4}, std::numeric_limits<uint64_t>::max()}) {
    EXPECT_THAT([&] { buffer.at(index); },
                ThrowsMessage<std::out_of_range>(StrEq("index exceeds the buffer capacity")));
    EXPECT_THAT([&] { constant.at(index); },
                ThrowsMessage<std::out_of_range>(StrEq("index exceeds the buffer capacity")));
  }
  EXPECT_NO_THROW(buffer.at(2));
}

TEST(Buffer, CopyFromNeedsEqualSizesAndCopiesNothingOtherwise) {
  Buffer target(4, 9.0f);
  const Buffer source = ramp(4);
  target.copyFrom(source);
  EXPECT_THAT(samplesOf(target), ElementsAre(0.0f, 1.0f, 2.0f, 3.0f));

  Buffer other(4, 9.0f);
  // other is shared by the three sizes, and the sources start at 1, so even a partial copy would
  // show against the nines. An empty source counts as a mismatch too.
  for (uint64_t size : {uint64_t{3}, uint64_t{5}, uint64_t{0}}) {
    const Buffer mismatched = ramp(size, 1.0f);
    EXPECT_THAT([&] { other.copyFrom(mismatched); },
                ThrowsMessage<std::out_of_range>(StrEq("trying to copy buffer with different sizes")))
        << size;
    EXPECT_THAT(samplesOf(other), ElementsAre(9.0f, 9.0f, 9.0f, 9.0f));
  }
}

// fits holds when offset + sourceSize, taken without overflow, is at most the 6 samples of the
// target: 2 + 4 fits, 3 + 4 does not. An empty source may start at 6, right behind the last
// sample, but not at 7, although it would write nothing.
struct CopyFromAtCase {
  uint64_t offset;
  uint64_t sourceSize;
  bool fits;
};

TEST(Buffer, CopyFromAtWritesWithinTheBufferOnly) {
  const std::vector<CopyFromAtCase> cases{
      {0, 6, true},
      {2, 4, true},  // ends exactly at the last sample
      {6, 0, true},
      {3, 4, false},
      {6, 1, false},
      {7, 0, false},
      // offset + size wraps round to a small number
      {std::numeric_limits<uint64_t>::max(), 2, false},
  };
  // The last case adds 2 to 2^64 - 1, which wraps to 1, so a check on the plain sum would let it
  // through.
  for (const CopyFromAtCase& c : cases) {
    Buffer target(6, -1.0f);
    const Buffer source = ramp(c.sourceSize, 10.0f);
    if (c.fits) {
      target.copyFromAt(c.offset, source);
      std::vector<float> expected(6, -1.0f);
      for (uint64_t i = 0; i < c.sourceSize; ++i) expected[c.offset + i] = 10.0f + static_cast<float>(i);
      EXPECT_THAT(samplesOf(target), ElementsAreArray(expected)) << c.offset << " + " << c.sourceSize;
    } else {
      EXPECT_THAT([&] { target.copyFromAt(c.offset, source); },
                  ThrowsMessage<std::out_of_range>(StrEq("excess the size of this buffer")))
          << c.offset << " + " << c.sourceSize;
      EXPECT_THAT(samplesOf(target), ElementsAreArray(std::vector<float>(6, -1.0f)));
    }
  }
}

TEST(Buffer, MultiplyGoesSampleBySample) {
  Buffer buffer = ramp(4, 1.0f);
  const Buffer longer = ramp(6, 2.0f);
  // The shorter left side sets the count: 1 x 2, 2 x 3, 3 x 4, 4 x 5, while the samples 6 and 7 of
  // the longer one go unused.
  buffer.multiply(longer);
  EXPECT_THAT(samplesOf(buffer), ElementsAre(2.0f, 6.0f, 12.0f, 20.0f));
}

TEST(Buffer, MultiplyByAShorterBufferFailsAfterMultiplyingWhatItHas) {
  Buffer buffer = ramp(5, 1.0f);
  const Buffer shorter(2, 10.0f);
  EXPECT_THAT([&] { buffer.multiply(shorter); },
              ThrowsMessage<std::out_of_range>(StrEq("index exceeds the buffer capacity")));
  // The products 1 x 10 and 2 x 10 stay in place when index 2 of the shorter buffer fails. There
  // is no rollback, so a caller that catches this holds a partly multiplied buffer.
  EXPECT_THAT(samplesOf(buffer), ElementsAre(10.0f, 20.0f, 3.0f, 4.0f, 5.0f));
}

// The exception is kept as a type_info pointer because the exact type matters: std::out_of_range
// derives from std::logic_error, so catching the base class would not tell them apart.
struct ResampleCheck {
  uint64_t newSize;
  uint64_t toSample;
  const std::type_info* exception;
  std::string message;
};

// Over a buffer of 2048 samples. Where several checks would fail, the first
// one in the list is reported.
const std::vector<ResampleCheck> resampleChecks{
    {512, 2049, &typeid(std::out_of_range), "toSample should be equal to or smaller than the size of this buffer"},
    {0, 4096, &typeid(std::out_of_range), "toSample should be equal to or smaller than the size of this buffer"},
    {500, 2049, &typeid(std::out_of_range), "toSample should be equal to or smaller than the size of this buffer"},
    {512, 512, &typeid(std::out_of_range), "newSize must be not zero and smaller than toSample parameter"},
    {0, 2048, &typeid(std::out_of_range), "newSize must be not zero and smaller than toSample parameter"},
    {0, 0, &typeid(std::out_of_range), "newSize must be not zero and smaller than toSample parameter"},
    {1000, 512, &typeid(std::out_of_range), "newSize must be not zero and smaller than toSample parameter"},
    // Refused as too large, not as an allocation that cannot be made.
    {uint64_t{1} << 62, 2048, &typeid(std::out_of_range),
     "newSize must be not zero and smaller than toSample parameter"},
    {500, 2048, &typeid(std::logic_error), "toSample parameter should be a multiply of newSize"},
    {3, 2048, &typeid(std::logic_error), "toSample parameter should be a multiply of newSize"},
};

template <typename Call>
void expectFailure(const ResampleCheck& check, Call call) {
  // Catching by reference keeps the dynamic type for typeid. ADD_FAILURE does not throw, so a
  // missing exception is reported and the loop over the table goes on.
  try {
    call();
    ADD_FAILURE() << "no exception for " << check.newSize << " from " << check.toSample;
  } catch (const std::exception& e) {
    EXPECT_EQ(typeid(e), *check.exception) << check.newSize << " from " << check.toSample;
    EXPECT_STREQ(e.what(), check.message.c_str()) << check.newSize << " from " << check.toSample;
  }
}

TEST(Buffer, ResampleChecksItsArgumentsInOrder) {
  const Buffer source = ramp(2048);
  // The order shows where a case breaks several rules: 0 from 4096 is reported for toSample, and
  // 1000 from 512 for its size, not for failing to divide. Testing for zero first also keeps
  // newSize 0 from becoming a divisor.
  for (const ResampleCheck& check : resampleChecks) {
    for (ResampleMode mode : {ResampleMode::FirstSample, ResampleMode::AnyPositive})
      expectFailure(check, [&] { source.resample(check.newSize, check.toSample, mode); });
  }
}

TEST(Buffer, ResampleIntoChecksLikeResampleAndLeavesTheTargetAlone) {
  const Buffer source = ramp(2048);
  for (const ResampleCheck& check : resampleChecks) {
    // Skips the 2^62 case, whose four-byte samples would come to 2^64 bytes, a target that cannot
    // be made.
    if (check.newSize > 4096) continue;  // the target's size is the new size
    Buffer target(check.newSize, -3.0f);
    expectFailure(check, [&] { source.resampleInto(target, check.toSample, ResampleMode::FirstSample); });
    EXPECT_THAT(samplesOf(target), ElementsAreArray(std::vector<float>(check.newSize, -3.0f)));
  }
}

TEST(Buffer, FirstSampleDecimatesTheFirstToSampleSamples) {
  // The samples after toSample must not reach the result.
  const Buffer source = ramp(3000);
  // 2048 / 512 gives windows of four, so result i is sample 4 i, up to 2044 for the last one.
  const Buffer result = source.resample(512, 2048, ResampleMode::FirstSample);
  ASSERT_EQ(result.size(), 512u);
  for (uint64_t i = 0; i < 512; ++i) EXPECT_EQ(result.at(i), 4.0f * static_cast<float>(i)) << i;
  EXPECT_THAT(samplesOf(source), ElementsAreArray(samplesOf(ramp(3000))));

  const Buffer odd = source.resample(3, 2997, ResampleMode::FirstSample);
  EXPECT_THAT(samplesOf(odd), ElementsAre(0.0f, 999.0f, 1998.0f));
}

TEST(Buffer, AnyPositiveMarksWindowsHoldingASampleAboveZero) {
  // Comparisons with NaN are false, so NaN alone gives 0 and must not hide the 2 beside it. The
  // window -1, 1, -1, 0 sums to -1 but must give 1, and the smallest denormal counts as above
  // zero.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const std::vector<std::pair<std::vector<float>, float>> windows{
      {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f},   {{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f},  // last of its window
      {{0.5f, 0.0f, 0.0f, 0.0f}, 1.0f},   {{-1.0f, 0.0f, -1.0f, 0.0f}, 0.0f}, {{-0.0f, -0.0f, -0.0f, -0.0f}, 0.0f},
      {{nan, nan, nan, nan}, 0.0f},       {{nan, 0.0f, 2.0f, nan}, 1.0f},     {{0.0f, tiny, 0.0f, 0.0f}, 1.0f},
      {{-1.0f, 1.0f, -1.0f, 0.0f}, 1.0f},
  };
  // All windows in one buffer: each result must come from its own window.
  Buffer source(4 * windows.size() + 4, 1.0f);
  std::vector<float> expected;
  for (uint64_t w = 0; w < windows.size(); ++w) {
    for (uint64_t i = 0; i < 4; ++i) source.at(4 * w + i) = windows[w].first[i];
    expected.push_back(windows[w].second);
  }
  // Nine windows take 36 of the 40 samples; the four ones behind them lie past toSample.
  const Buffer result = source.resample(windows.size(), 4 * windows.size(), ResampleMode::AnyPositive);
  EXPECT_THAT(samplesOf(result), ElementsAreArray(expected));
}

TEST(Buffer, AnyPositiveOfARampMarksTheWindowsFromTheFirstPositiveSampleOn) {
  // -1024 ... 1023: window 255 ends at -1, window 256 holds 0, 1, 2, 3.
  const Buffer source = ramp(2048, -1024.0f);
  const Buffer marks = source.resample(512, 2048, ResampleMode::AnyPositive);
  for (uint64_t i = 0; i < 512; ++i) EXPECT_EQ(marks.at(i), i >= 256 ? 1.0f : 0.0f) << i;
}

TEST(Buffer, ResampleIntoMatchesResampleWithoutAllocating) {
  const Buffer source = ramp(2048, -1000.0f);
  for (ResampleMode mode : {ResampleMode::FirstSample, ResampleMode::AnyPositive}) {
    Buffer target(512, 0.0f);
    // Read once the target exists. The resample() in the comparison below allocates, so the count
    // is checked before it.
    const uint64_t before = orvo::testing::allocationCount();
    source.resampleInto(target, 2048, mode);
    EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
    EXPECT_THAT(samplesOf(target), ElementsAreArray(samplesOf(source.resample(512, 2048, mode))));
  }
}

TEST(SampleFifo, KeepsTheOrderAcrossTheEndOfItsStorage) {
  SampleFifo fifo(8);
  pushSamples(fifo, ramp(5));
  Buffer first(3);
  popSamples(fifo, first);
  EXPECT_THAT(samplesOf(first), ElementsAre(0.0f, 1.0f, 2.0f));
  pushSamples(fifo, ramp(6, 5.0f));  // fills the FIFO exactly
  EXPECT_TRUE(fifo.full());
  Buffer rest(8);
  popSamples(fifo, rest);
  EXPECT_THAT(samplesOf(rest), ElementsAre(3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f));
  EXPECT_TRUE(fifo.empty());
}

TEST(SampleFifo, PushBeyondTheCapacityChangesNothing) {
  SampleFifo fifo(8);
  pushSamples(fifo, ramp(5));
  // 5 + 4 exceeds 8, and the push is refused whole: the three samples that would still fit are not
  // taken.
  EXPECT_THAT([&] { pushSamples(fifo, ramp(4, 100.0f)); },
              ThrowsMessage<std::out_of_range>(StrEq("insufficient capacity")));
  EXPECT_THAT(samplesOf(fifo), ElementsAre(0.0f, 1.0f, 2.0f, 3.0f, 4.0f));

  SampleFifo none(0);
  EXPECT_THAT([&] { pushSamples(none, ramp(1)); }, ThrowsMessage<std::out_of_range>(StrEq("insufficient capacity")));
}

TEST(SampleFifo, PopOfMoreThanHeldChangesNothing) {
  SampleFifo fifo(16);
  pushSamples(fifo, ramp(9));
  Buffer buffer(10, -1.0f);
  EXPECT_THAT([&] { popSamples(fifo, buffer); }, ThrowsMessage<std::out_of_range>(StrEq("insufficient data")));
  EXPECT_THAT(samplesOf(fifo), ElementsAreArray(samplesOf(ramp(9))));
  EXPECT_THAT(samplesOf(buffer), ElementsAreArray(std::vector<float>(10, -1.0f)));
}

TEST(SampleFifo, PushAndPopAllocateNothing) {
  SampleFifo fifo(1024);
  Buffer in = ramp(384);
  Buffer out(384);
  const uint64_t before = orvo::testing::allocationCount();
  // 384 does not divide 1024, so the 20 rounds, 7680 samples in all, also cover transfers that run
  // over the end of the storage.
  for (int i = 0; i < 20; ++i) {
    pushSamples(fifo, in);
    popSamples(fifo, out);
  }
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
  EXPECT_THAT(samplesOf(out), ElementsAreArray(samplesOf(in)));
}

}  // namespace
}  // namespace corvx::kestrel::engine
