/*
 * Exercises the packed level pair, the level analyzer, the four-trace container and the cache that
 * thins traces into display frames. The analyzer tests feed blocks of chosen lengths, so that a
 * window or a hold ends on a known sample. The cache tests compute each stream sample from its
 * index, push snapshots cut from that stream and work out the expected frames from the same
 * functions. Small listeners record what the cache hands out, and an allocation counter is read
 * before and after the calls that must not allocate.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvo/testing/AllocationCounter.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "kestrel/engine/Buffer.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/LevelAnalyzer.h"
#include "kestrel/engine/VisualizationCache.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Copies the samples into a vector, so that the container matchers can compare them and a later
// change to the buffer does not reach the result.
std::vector<float> samplesOf(const Buffer& buffer) {
  return std::vector<float>(buffer.data(), buffer.data() + buffer.size());
}

TEST(Level, StartsAtTheFloorAndCrossesAsOneWordRmsFirst) {
  const Level initial;
  EXPECT_EQ(initial.rms, -150.0f);
  EXPECT_EQ(initial.peak, -150.0f);

  // The two values differ in sign and size, so a round trip that exchanged rms and peak would
  // fail.
  const Level level = unpackLevel(packLevel(Level{-3.5f, 1.25f}));
  EXPECT_EQ(level.rms, -3.5f);
  EXPECT_EQ(level.peak, 1.25f);
}

TEST(VisualizationData, CopyHasItsOwnSamples) {
  VisualizationData original(3);
  EXPECT_THAT(samplesOf(original.zeroCrossings), ElementsAre(0.0f, 0.0f, 0.0f));
  original.input.at(0) = 1.0f;
  original.synthesized.at(1) = 2.0f;
  original.output.at(2) = 3.0f;
  original.zeroCrossings.at(0) = 1.0f;

  const VisualizationData copy(original);
  // Clearing the original after the copy was made shows whether the copy still reads the
  // original's samples; if it did, its first input sample would now be 0.
  original.input.clear();
  EXPECT_THAT(samplesOf(copy.input), ElementsAre(1.0f, 0.0f, 0.0f));
  EXPECT_THAT(samplesOf(copy.synthesized), ElementsAre(0.0f, 2.0f, 0.0f));
  EXPECT_THAT(samplesOf(copy.output), ElementsAre(0.0f, 0.0f, 3.0f));
  EXPECT_THAT(samplesOf(copy.zeroCrossings), ElementsAre(1.0f, 0.0f, 0.0f));
}

// Every trace is walked to its own size, because frameWithAShortTrace passes a frame whose traces
// have different lengths.
void fillTraces(VisualizationData& frame, float value) {
  for (Buffer* trace : {&frame.input, &frame.synthesized, &frame.output, &frame.zeroCrossings})
    for (uint64_t i = 0; i < trace->size(); ++i) trace->at(i) = value;
}

// A frame whose one trace is shorter than the others, as no constructor
// makes it.
VisualizationData frameWithAShortTrace(Buffer VisualizationData::*trace) {
  VisualizationData frame(3);
  Buffer& shortened = frame.*trace;
  // The member is ended and built again in place, with 2 samples where the others have 3. The
  // frame's destructor later destroys the new Buffer, so each of the two Buffers is destroyed
  // once.
  shortened.~Buffer();
  new (&shortened) Buffer(2);
  fillTraces(frame, 5.0f);
  return frame;
}

TEST(VisualizationData, AssignmentRefusesAnotherShapeAndChangesNothing) {
  // Each trace takes its turn as the odd one out, so a comparison that left out one of the four
  // would be noticed in that round.
  for (Buffer VisualizationData::*trace : {&VisualizationData::input, &VisualizationData::synthesized,
                                           &VisualizationData::output, &VisualizationData::zeroCrossings}) {
    VisualizationData frame(3);
    fillTraces(frame, 1.0f);
    const VisualizationData other = frameWithAShortTrace(trace);
    EXPECT_FALSE(frame.hasShapeOf(other));
    EXPECT_THAT([&] { frame = other; }, ::testing::ThrowsMessage<std::out_of_range>(::testing::StrEq(
                                            "trying to copy visualization data with different sizes")));
    // The kept frame holds 1 and the refused one 5, so any trace copied before the size check
    // would show up here.
    for (const Buffer* kept : {&frame.input, &frame.synthesized, &frame.output, &frame.zeroCrossings})
      EXPECT_THAT(samplesOf(*kept), ElementsAre(1.0f, 1.0f, 1.0f));
  }
  // With equal shapes the same assignment goes through and overwrites the zeros the frame was
  // built with.
  VisualizationData frame(3);
  VisualizationData same(3);
  fillTraces(same, 2.0f);
  frame = same;
  EXPECT_THAT(samplesOf(frame.zeroCrossings), ElementsAre(2.0f, 2.0f, 2.0f));
}

// Feeds count equal samples as a single block and returns the level after the last of them, which
// lets a test stop exactly one sample before or after a boundary.
Level analyzeConstant(LevelAnalyzer& analyzer, uint64_t count, float value) {
  Buffer block(count, value);
  return analyzer.analyze(block);
}

// The lengths are whole samples, cut down where they do not come out even: 75 ms at 44100 Hz is
// 3307.5 samples and counts as 3307, while at 48000 Hz it is exactly 3600.
struct DetectorLengths {
  float sampleRate;
  uint64_t rmsWindow;  // 75 ms
  uint64_t peakHold;   // 1000 ms
};

const std::vector<DetectorLengths> detectorLengths{{44100.0f, 3307, 44100}, {48000.0f, 3600, 48000}};

TEST(LevelAnalyzer, RmsIsThatOfTheLastCompleted75MillisecondWindow) {
  for (const DetectorLengths& lengths : detectorLengths) {
    LevelAnalyzer analyzer(lengths.sampleRate);
    // Until the first window completes there is no RMS, however loud.
    const Level early = analyzeConstant(analyzer, lengths.rmsWindow - 1, 0.5f);
    EXPECT_EQ(early.rms, -150.0f) << lengths.sampleRate;
    // The peak needs no complete window. A constant 0.5 gives 20 log10(0.5) = -6.0206 dB, and its
    // RMS is the same once there is one.
    EXPECT_NEAR(early.peak, -6.0206f, 1e-3f) << lengths.sampleRate;

    // This one sample completes the first window.
    EXPECT_NEAR(analyzeConstant(analyzer, 1, 0.5f).rms, -6.0206f, 1e-3f) << lengths.sampleRate;
    // The next window is under way: its quieter samples do not count yet.
    EXPECT_NEAR(analyzeConstant(analyzer, lengths.rmsWindow - 1, 0.25f).rms, -6.0206f, 1e-3f);
    // The second window holds nothing but 0.25, so its RMS is 20 log10(0.25) = -12.0412 dB with no
    // trace of the louder window before it.
    EXPECT_NEAR(analyzeConstant(analyzer, 1, 0.25f).rms, -12.0412f, 1e-3f) << lengths.sampleRate;
  }
}

TEST(LevelAnalyzer, PeakIsHeldForOneSecond) {
  for (const DetectorLengths& lengths : detectorLengths) {
    LevelAnalyzer analyzer(lengths.sampleRate);
    // The peak is taken from the magnitude: a sample of -1 reads 0 dB.
    EXPECT_NEAR(analyzeConstant(analyzer, 1, -1.0f).peak, 0.0f, 1e-6f);
    // The loud sample counts as the first of its hold.
    EXPECT_NEAR(analyzeConstant(analyzer, lengths.peakHold - 2, 0.5f).peak, 0.0f, 1e-6f) << lengths.sampleRate;
    // At 48000 Hz the loud sample and the 47998 after it make 47999 samples still inside the hold.
    // This one is number 48000, and the peak falls to that of the 0.5 samples.
    EXPECT_NEAR(analyzeConstant(analyzer, 1, 0.5f).peak, -6.0206f, 1e-3f) << lengths.sampleRate;
  }
}

TEST(LevelAnalyzer, SilenceReadsTheFloor) {
  LevelAnalyzer analyzer(48000.0f);
  const Level first = analyzeConstant(analyzer, 512, 0.0f);
  EXPECT_EQ(first.rms, -150.0f);
  EXPECT_EQ(first.peak, -150.0f);
  // Together with the 512 samples before, this passes the 3600 of a window, so the floor now comes
  // from a completed window of zeros, whose logarithm alone would be minus infinity.
  const Level complete = analyzeConstant(analyzer, 3600, 0.0f);
  EXPECT_EQ(complete.rms, -150.0f);
  EXPECT_EQ(complete.peak, -150.0f);
}

TEST(LevelAnalyzer, FullScaleSineReadsZeroPeakAndMinusThreeRms) {
  LevelAnalyzer analyzer(48000.0f);
  // 1 kHz: 48 samples a period, so the 3600-sample window holds 75 periods,
  // and sample 12 of each period is exactly 1.
  const double twoPi = 2.0 * std::acos(-1.0);
  std::vector<float> sine(512);
  Level level;
  // Eight blocks are 4096 samples: one window of 3600 completes, and the remaining 496 do not
  // reach the end of another.
  for (uint64_t block = 0; block < 8; ++block) {
    for (uint64_t i = 0; i < sine.size(); ++i) {
      // The sample index runs on across blocks, so the sine has no jump at a block edge. Taking it
      // modulo 48 keeps the angle within one turn and makes all periods identical.
      const uint64_t k = block * sine.size() + i;
      sine[i] = static_cast<float>(std::sin(twoPi * static_cast<double>(k % 48) / 48.0));
    }
    const std::vector<float> unchanged = sine;
    Buffer view(sine.data(), sine.size());
    level = analyzer.analyze(view);
    // The analyzer receives a writable view of this vector, so a change it made to the audio would
    // be visible here.
    EXPECT_THAT(sine, ElementsAreArray(unchanged));
  }
  // A full-scale sine has an RMS of 1 / sqrt(2), which is -3.0103 dB.
  EXPECT_NEAR(level.rms, -3.0103f, 1e-3f);
  EXPECT_NEAR(level.peak, 0.0f, 1e-6f);
}

TEST(LevelAnalyzer, AnalyzeAllocatesNothing) {
  LevelAnalyzer analyzer(48000.0f);
  Buffer block(512, 0.25f);
  const uint64_t before = orvo::testing::allocationCount();
  // 20 blocks of 512 are 10240 samples, enough to complete two windows of 3600, so the end of a
  // window is covered by the count as well.
  for (int i = 0; i < 20; ++i) analyzer.analyze(block);
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
}

// Keeps a copy of every frame and the push during which it came.
class FrameRecorder : public IVisualizationCache::Listener {
 public:
  // The cache reuses one frame object for all its frames, so a stored reference would end up
  // showing the latest one; the copy keeps each as it was delivered.
  void onVisualizationData(const VisualizationData& frame) override {
    frames.push_back(frame);
    pushesWithFrame.push_back(push);
  }

  // Set by the test's loop before each push, as the listener cannot tell by itself which push it
  // is called from.
  uint64_t push = 0;
  std::vector<VisualizationData> frames;
  std::vector<uint64_t> pushesWithFrame;
};

// Trace values of stream sample k; the marker stream has a crossing (1.0) at
// every 7th sample of the even thousands, so that long windows also go
// without, and a timeout (-1.0) at other 5th samples.
float inputAt(uint64_t k) { return static_cast<float>(k); }
// The three traces have distinct values at every sample but 0, so a frame that mixed them up would
// fail. All of them are exact in a float, the largest index used being 104447.
float synthesizedAt(uint64_t k) { return -static_cast<float>(k); }
float outputAt(uint64_t k) { return 0.5f * static_cast<float>(k); }
// A crossing wins over a timeout: sample 35 divides by 7 and by 5 and gives 1. Sample 5 gives -1,
// and sample 1001 divides by 7 but lies in an odd thousand and gives 0.
float triggerAt(uint64_t k) { return k % 7 == 0 && k / 1000 % 2 == 0 ? 1.0f : k % 5 == 0 ? -1.0f : 0.0f; }

// Snapshot number index of blocks of size samples.
void fillSnapshot(VisualizationData& snapshot, uint64_t index) {
  // Consecutive indexes continue one stream. With 600 samples a snapshot, index 2 starts at stream
  // sample 1200.
  const uint64_t size = snapshot.input.size();
  for (uint64_t i = 0; i < size; ++i) {
    const uint64_t k = index * size + i;
    snapshot.input.at(i) = inputAt(k);
    snapshot.synthesized.at(i) = synthesizedAt(k);
    snapshot.output.at(i) = outputAt(k);
    snapshot.zeroCrossings.at(i) = triggerAt(k);
  }
}

// One sequence of equal pushes and the frames it must give. With 2048 to collect from blocks of
// 600, the fourth push brings 2400 samples: it makes the frame, the last 352 are dropped, and the
// next frame starts at sample 2400.
struct Cadence {
  uint64_t samplesToCollect;
  uint64_t blockSize;
  std::vector<uint64_t> pushesWithFrame;  // 1-based, within 12 pushes
  std::vector<uint64_t> frameStarts;      // the stream sample each frame starts at
};

TEST(VisualizationCache, MakesAFrameOfTheFirstSamplesToCollectOnThePushThatReachesThem) {
  const std::vector<Cadence> cadences{
      {2048, 512, {4, 8, 12}, {0, 2048, 4096}},
      // 3072 gathered: the last 1024 are not shown
      {2048, 1536, {2, 4, 6, 8, 10, 12}, {0, 3072, 6144, 9216, 12288, 15360}},
      {2048, 600, {4, 8, 12}, {0, 2400, 4800}},
      // Windows of 4 that straddle the pushes.
      {2048, 601, {4, 8, 12}, {0, 2404, 4808}},
      {2048,
       2048,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 2048, 4096, 6144, 8192, 10240, 12288, 14336, 16384, 18432, 20480, 22528}},
      // Snapshots of up to twice the frame length fit.
      {1024,
       2048,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 2048, 4096, 6144, 8192, 10240, 12288, 14336, 16384, 18432, 20480, 22528}},
      {2048,
       4096,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 4096, 8192, 12288, 16384, 20480, 24576, 28672, 32768, 36864, 40960, 45056}},
      // Windows that are no power of two (3, 17), and pushes longer than
      // the markers' bitmap holds at once.
      {1536, 601, {3, 6, 9, 12}, {0, 1803, 3606, 5409}},
      {8704,
       8704,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {0, 8704, 17408, 26112, 34816, 43520, 52224, 60928, 69632, 78336, 87040, 95744}},
      {8192, 5000, {2, 4, 6, 8, 10, 12}, {0, 10000, 20000, 30000, 40000, 50000}},
  };
  for (const Cadence& cadence : cadences) {
    SCOPED_TRACE(::testing::Message() << cadence.samplesToCollect << " from blocks of " << cadence.blockSize);
    VisualizationCache cache(cadence.samplesToCollect, 512);
    FrameRecorder recorder;
    cache.addListener(&recorder);
    VisualizationData snapshot(cadence.blockSize);
    // The loop counts in the recorder itself, so the listener sees the number of the push under
    // way. Pushes count from 1 and snapshots from 0, hence the minus one below.
    for (recorder.push = 1; recorder.push <= 12; ++recorder.push) {
      fillSnapshot(snapshot, recorder.push - 1);
      cache.push(snapshot);
    }
    // This has to stop the test on a mismatch, because the loop below looks up frameStarts by
    // frame number and an extra frame would read past its end.
    ASSERT_THAT(recorder.pushesWithFrame, ElementsAreArray(cadence.pushesWithFrame));

    const uint64_t window = cadence.samplesToCollect / 512;
    for (uint64_t f = 0; f < recorder.frames.size(); ++f) {
      const VisualizationData& frame = recorder.frames[f];
      ASSERT_EQ(frame.input.size(), 512u);
      std::vector<float> input, synthesized, output, markers;
      for (uint64_t p = 0; p < 512; ++p) {
        // Point p shows the first sample of its window. For 2048 samples on 512 points the window
        // is 4, so point 3 of the frame starting at 2400 is stream sample 2412.
        const uint64_t first = cadence.frameStarts[f] + p * window;
        input.push_back(inputAt(first));
        synthesized.push_back(synthesizedAt(first));
        output.push_back(outputAt(first));
        bool crossing = false;
        // The marker looks at the whole window, not just its first sample, and the -1 of a timeout
        // does not count.
        for (uint64_t k = first; k < first + window; ++k) crossing = crossing || triggerAt(k) > 0.0f;
        markers.push_back(crossing ? 1.0f : 0.0f);
      }
      EXPECT_THAT(samplesOf(frame.input), ElementsAreArray(input)) << "frame " << f;
      EXPECT_THAT(samplesOf(frame.synthesized), ElementsAreArray(synthesized)) << "frame " << f;
      EXPECT_THAT(samplesOf(frame.output), ElementsAreArray(output)) << "frame " << f;
      EXPECT_THAT(samplesOf(frame.zeroCrossings), ElementsAreArray(markers)) << "frame " << f;
    }
  }
}

TEST(VisualizationCache, SizesThatResampleRefusesFailOnTheFirstFrameAsResampleDoes) {
  // 2048 is no multiple of 500, so the cache keeps whole snapshots and leaves the thinning to
  // resampleInto. The first push gathers 1024 samples without complaint; the second reaches 2048
  // and triggers the refusal.
  VisualizationCache cache(2048, 500);
  VisualizationData snapshot(1024);
  cache.push(snapshot);
  EXPECT_THAT([&] { cache.push(snapshot); },
              ThrowsMessage<std::logic_error>(StrEq("toSample parameter should be a multiply of newSize")));
}

TEST(VisualizationCache, MarksOnlyWindowsWithAPositiveTrigger) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Windows of 4 samples: 2048 samples shown as 512 points.
  const std::vector<std::pair<std::vector<float>, float>> windows{
      {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f}, {{0.0f, -1.0f, 0.0f, 0.0f}, 0.0f},  // a timeout shows nothing
      {{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f}, {{-1.0f, 0.0f, 1.0f, -1.0f}, 1.0f}, {{nan, 0.0f, 0.0f, 0.0f}, 0.0f},
  };
  VisualizationCache cache(2048, 512);
  FrameRecorder recorder;
  cache.addListener(&recorder);
  VisualizationData snapshot(2048);
  // Case w fills samples 4w to 4w + 3, which are the window of point w. The rest of the snapshot
  // stays zero.
  for (uint64_t w = 0; w < windows.size(); ++w)
    for (uint64_t i = 0; i < 4; ++i) snapshot.zeroCrossings.at(4 * w + i) = windows[w].first[i];
  cache.push(snapshot);

  ASSERT_EQ(recorder.frames.size(), 1u);
  for (uint64_t w = 0; w < windows.size(); ++w)
    EXPECT_EQ(recorder.frames[0].zeroCrossings.at(w), windows[w].second) << w;
}

// Notes its own address at each call, so the shared vector shows who was called, how often and in
// which order.
class CallOrder : public IVisualizationCache::Listener {
 public:
  explicit CallOrder(std::vector<const CallOrder*>* calls) : calls(calls) {}
  void onVisualizationData(const VisualizationData&) override { calls->push_back(this); }
  std::vector<const CallOrder*>* calls;
};

TEST(VisualizationCache, CallsEachListenerOnceInAscendingAddressOrder) {
  std::vector<const CallOrder*> calls;
  // Being elements of one array, the listeners have addresses that ascend with their index. They
  // are added in the order 2, 0, 2, 1, so neither the order nor the double entry may show in the
  // calls.
  CallOrder listeners[3] = {CallOrder(&calls), CallOrder(&calls), CallOrder(&calls)};
  VisualizationCache cache(1024, 512);
  cache.addListener(&listeners[2]);
  cache.addListener(&listeners[0]);
  cache.addListener(&listeners[2]);
  cache.addListener(&listeners[1]);
  cache.addListener(nullptr);
  cache.removeListener(&listeners[1]);
  // Removing a listener that is already gone has no effect, and neither has adding a null one
  // above.
  cache.removeListener(&listeners[1]);

  VisualizationData snapshot(1024);
  cache.push(snapshot);
  EXPECT_THAT(calls, ElementsAre(&listeners[0], &listeners[2]));
}

// Removes itself, or another listener, from the cache during its first call.
class RemovingListener : public IVisualizationCache::Listener {
 public:
  RemovingListener(VisualizationCache& cache, std::vector<const RemovingListener*>& calls)
      : cache(cache), calls(calls) {}
  void onVisualizationData(const VisualizationData&) override {
    calls.push_back(this);
    // The pointer is cleared before the removal, so the second frame does not ask for it again.
    if (removes != nullptr) cache.removeListener(std::exchange(removes, nullptr));
  }
  VisualizationCache& cache;
  std::vector<const RemovingListener*>& calls;
  RemovingListener* removes = nullptr;
};

TEST(VisualizationCache, ListenersMayRemoveThemselvesOrOthersWhileCalled) {
  VisualizationCache cache(1024, 512);
  std::vector<const RemovingListener*> calls;
  RemovingListener listeners[4] = {{cache, calls}, {cache, calls}, {cache, calls}, {cache, calls}};
  for (auto& listener : listeners) cache.addListener(&listener);
  listeners[1].removes = &listeners[1];
  listeners[2].removes = &listeners[3];

  const VisualizationData snapshot(1024);
  cache.push(snapshot);
  // Listener 3 is removed by listener 2 before its own turn and gets no call even in this frame.
  // Listener 1 removes itself and does not make the cache skip listener 2.
  EXPECT_THAT(calls, ElementsAre(&listeners[0], &listeners[1], &listeners[2]));
  calls.clear();
  cache.push(snapshot);
  EXPECT_THAT(calls, ElementsAre(&listeners[0], &listeners[2]));
}

// Keeps just numbers: copying the frame, as FrameRecorder does, would allocate and spoil the
// count.
class CountingListener : public IVisualizationCache::Listener {
 public:
  void onVisualizationData(const VisualizationData& frame) override {
    ++frames;
    lastFirstInput = frame.input.at(0);
  }
  uint64_t frames = 0;
  float lastFirstInput = 0.0f;
};

TEST(VisualizationCache, PushAllocatesNothingAlsoWhenItMakesAFrame) {
  VisualizationCache cache(2048, 512);
  CountingListener listener;
  cache.addListener(&listener);
  VisualizationData snapshot(512);

  const uint64_t before = orvo::testing::allocationCount();
  for (uint64_t index = 0; index < 40; ++index) {
    fillSnapshot(snapshot, index);
    cache.push(snapshot);
  }
  EXPECT_EQ(orvo::testing::allocationCount() - before, 0u);
  // 40 pushes of 512 samples are 20480, or ten frames of 2048, so the last one starts at sample 9
  // * 2048.
  EXPECT_EQ(listener.frames, 10u);
  EXPECT_EQ(listener.lastFirstInput, inputAt(9 * 2048));
}

}  // namespace
}  // namespace corvx::kestrel::engine
