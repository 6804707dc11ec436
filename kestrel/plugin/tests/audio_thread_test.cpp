// The block calls run on the host's audio thread, which must never allocate,
// block on a lock, throw or write a log line. These tests count all four on
// the calling thread while a processor runs, from the first block after
// prepareToPlay on, through the situations a host creates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "kestrel/plugin/PluginProcessor.h"
#include "orvo/testing/AllocationCounter.h"

namespace corvx::kestrel {
namespace {

using orvo::testing::countsOnThisThread;
using orvo::testing::ThreadCounts;

// Bytes written to standard output and standard error while it lives.
class OutputCounter {
 public:
  // Keeps copies of both descriptors for restore, then points the two at one temporary file. The
  // flush comes before the redirection, so text that was already waiting in a buffer goes to its
  // old destination and is not counted. Both descriptors share one file offset, so what is written
  // to one follows the other's output and does not overwrite it.
  OutputCounter() : file_(std::tmpfile()), savedOut_(dup(STDOUT_FILENO)), savedErr_(dup(STDERR_FILENO)) {
    flushAll();
    dup2(fileno(file_), STDOUT_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~OutputCounter() {
    restore();
    std::fclose(file_);
  }
  OutputCounter(const OutputCounter&) = delete;
  OutputCounter& operator=(const OutputCounter&) = delete;

  // Restoring first flushes what is still buffered into the file; the position of its end is then
  // the number of bytes written.
  long finish() {
    restore();
    std::fseek(file_, 0, SEEK_END);
    return std::ftell(file_);
  }

 private:
  // The C++ streams go first, since they may hand their text to the C buffers that fflush(nullptr)
  // then empties.
  static void flushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
  }
  void restore() {
    // The descriptor is set to -1 after the first call, so the destructor has nothing to undo
    // after finish.
    if (savedOut_ < 0) return;
    // Has to happen while the file is still the target: text flushed after the dup2 calls would
    // escape the count.
    flushAll();
    dup2(savedOut_, STDOUT_FILENO);
    dup2(savedErr_, STDERR_FILENO);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
  }

  std::FILE* file_;
  int savedOut_;
  int savedErr_;
};

// The counters are only worth their zeros if they see what they count.
TEST(AudioThreadCounters, SeeAllocationsBlockingLocksAndThrowsButNotTryLocks) {
  std::mutex mutex;
  const ThreadCounts before = countsOnThisThread();
  { const std::lock_guard<std::mutex> lock(mutex); }
  { const std::unique_lock<std::mutex> attempt(mutex, std::try_to_lock); }
  // Through a volatile pointer, so that the optimiser cannot drop the pair.
  void* volatile allocated = ::operator new(8);
  ::operator delete(allocated);
  try {
    throw 7;
  } catch (int) {
  }
  // The difference is taken before the first EXPECT, so that the test framework's own work stays
  // out of it. One lock_guard, one operator new and one throw give 1 each; the try-lock must leave
  // blockingLocks at 1.
  const ThreadCounts counted = countsOnThisThread() - before;
  EXPECT_EQ(counted.allocations, 1u);
  EXPECT_EQ(counted.blockingLocks, 1u);
  EXPECT_EQ(counted.exceptions, 1u);

  OutputCounter output;
  std::cerr << "four";
  EXPECT_EQ(output.finish(), 4);
}

enum class Buses { Mono, Stereo, MonoToStereo };
enum class Signal { Tone, Noise, HighestPitch };
enum class BeforeEachBlock { Nothing, EveryParameterChanges, ProgramChanges, QueueOverflows };

// The cases below fill this by position, so the order of the fields matters. After the
// BeforeEachBlock value, "true, false, false, true" sets skipNothing and preparedBefore and leaves
// blocks at 120.
struct AudioThreadCase {
  std::string name;
  double sampleRate;
  int blockSize;
  Buses buses;
  Signal signal;
  BeforeEachBlock before;
  bool skipNothing = false;
  bool bypass = false;
  bool randomBlockSizes = false;
  // Prepared once at 2048 and run before the counted preparation.
  bool preparedBefore = false;
  int blocks = 120;
};

// Found by GoogleTest through the argument's namespace; a failure then shows the case's name.
void PrintTo(const AudioThreadCase& c, std::ostream* os) { *os << c.name; }

class AudioThread : public ::testing::TestWithParam<AudioThreadCase> {};

// White noise and the alternation at half the sample rate, after enough
// silence for a detector timeout, give the followers the densest triggers.
float sampleOf(Signal signal, int64_t t, juce::Random& random) {
  switch (signal) {
    case Signal::Tone:
      // 0.0144 radians per sample is one cycle in about 436 samples, or 110 Hz at a rate of 48000.
      return static_cast<float>(0.5 * std::sin(0.0144 * static_cast<double>(t)));
    case Signal::Noise:
      // nextFloat gives 0 up to but not including 1, which is stretched here to -1 up to but not
      // including 1.
      return random.nextFloat() * 2.0f - 1.0f;
    case Signal::HighestPitch:
      // The silence lasts 9000 samples, so a case must run longer to reach the alternation. With
      // blocks of 64 the default 120 blocks end at sample 7680; that case asks for 400 blocks, or
      // 25600 samples.
      return t < 9000 ? 0.0f : (t % 2 == 0 ? 1.0f : -1.0f);
  }
  return 0.0f;
}

// Draws a normalised value from 0 to 1 for each parameter. The listeners run inside the call, on
// this thread, so their cost falls into the caller's count.
void setEveryParameter(PluginProcessor& processor, juce::Random& random) {
  for (auto* parameter : processor.getParameters()) parameter->setValueNotifyingHost(random.nextFloat());
}

TEST_P(AudioThread, BlockCallsNeitherAllocateNorLockNorThrowNorLog) {
  const AudioThreadCase& c = GetParam();
  PluginProcessor processor;
  juce::AudioProcessor::BusesLayout layout;
  layout.inputBuses.add(c.buses == Buses::Stereo ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
  layout.outputBuses.add(c.buses == Buses::Mono ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
  ASSERT_TRUE(processor.setBusesLayout(layout));
  // The buffer carries input and output in place, so mono to stereo needs two channels although
  // only one is an input.
  const int channels = c.buses == Buses::Mono ? 1 : 2;
  // A normalised 0 is the lower end of the parameter's range.
  if (c.skipNothing) processor.getParameterState().getParameter("skip")->setValueNotifyingHost(0.0f);

  // Allocated once at the largest size a block can have; each block below only refers to its
  // memory.
  juce::AudioBuffer<float> storage(channels, c.blockSize);
  juce::MidiBuffer midi;
  juce::Random random(42);
  // Leaves the processor with the state of 40960 noise samples in larger blocks, so that the
  // counted run starts from a second preparation instead of a fresh object.
  if (c.preparedBefore) {
    processor.prepareToPlay(c.sampleRate, 2048);
    juce::AudioBuffer<float> large(channels, 2048);
    for (int block = 0; block < 20; ++block) {
      for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < 2048; ++i) large.setSample(ch, i, random.nextFloat() - 0.5f);
      processor.processBlock(large, midi);
    }
  }
  // The last call that may allocate. The counting starts with the very next block, with no
  // warm-up.
  processor.prepareToPlay(c.sampleRate, c.blockSize);

  // A host may change parameters and programs on the audio thread too. Only
  // their blocking locks are left uncounted: JUCE's parameters notify their
  // listeners under a lock of their own.
  ThreadCounts counted;
  ThreadCounts changes;
  OutputCounter output;
  int64_t t = 0;
  const auto add = [](ThreadCounts& sum, const ThreadCounts& more) {
    sum.allocations += more.allocations;
    sum.blockingLocks += more.blockingLocks;
    sum.exceptions += more.exceptions;
  };
  for (int block = 0; block < c.blocks; ++block) {
    const ThreadCounts beforeChanges = countsOnThisThread();
    switch (c.before) {
      case BeforeEachBlock::Nothing:
        break;
      case BeforeEachBlock::EveryParameterChanges:
        setEveryParameter(processor, random);
        break;
      case BeforeEachBlock::ProgramChanges:
        // Goes through the programs in turn and starts over after the last one.
        processor.setCurrentProgram(block % processor.getNumPrograms());
        break;
      case BeforeEachBlock::QueueOverflows:
        // Eighty rounds over 13 or more parameters make at least 1040 updates before a single
        // block, more than the 1024 changes the parameter queue holds.
        for (int change = 0; change < 80; ++change) setEveryParameter(processor, random);
        break;
    }
    add(changes, countsOnThisThread() - beforeChanges);
    // nextInt excludes its bound, so the added 1 lets the full prepared size occur; an empty block
    // of 0 samples can occur too.
    const int samples = c.randomBlockSizes ? random.nextInt(c.blockSize + 1) : c.blockSize;
    juce::AudioBuffer<float> buffer(storage.getArrayOfWritePointers(), channels, samples);
    // t runs on across blocks, so the tone has no jump at a block boundary and the silence of
    // HighestPitch can span many blocks.
    for (int i = 0; i < samples; ++i, ++t) {
      const float x = sampleOf(c.signal, t, random);
      for (int ch = 0; ch < channels; ++ch) buffer.setSample(ch, i, x);
    }

    // Read directly around the block call, so that filling the buffer is left out.
    const ThreadCounts before = countsOnThisThread();
    if (c.bypass)
      processor.processBlockBypassed(buffer, midi);
    else
      processor.processBlock(buffer, midi);
    add(counted, countsOnThisThread() - before);
  }
  // finish comes first, as it gives standard output back before a failing expectation prints to
  // it.
  EXPECT_EQ(output.finish(), 0) << "bytes logged";
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(counted.blockingLocks, 0u);
  EXPECT_EQ(counted.exceptions, 0u);
  EXPECT_EQ(changes.allocations, 0u) << "changing parameters or programs";
  EXPECT_EQ(changes.exceptions, 0u) << "changing parameters or programs";
}

using B = BeforeEachBlock;

// Each case varies what a host may choose: rate, block size, buses, the signal, and what happens
// between blocks. The name of the case becomes the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Situations, AudioThread,
    ::testing::Values(AudioThreadCase{"SteadyTone", 48000.0, 512, Buses::Stereo, Signal::Tone, B::Nothing},
                      AudioThreadCase{"MonoToStereo", 48000.0, 512, Buses::MonoToStereo, Signal::Tone, B::Nothing},
                      AudioThreadCase{"NoiseWithNothingSkipped", 48000.0, 512, Buses::Stereo, Signal::Noise, B::Nothing,
                                      true},
                      AudioThreadCase{"NoiseWithNothingSkippedInTheLargestBlocks", 48000.0, 2048, Buses::Stereo,
                                      Signal::Noise, B::Nothing, true},
                      AudioThreadCase{"HighestPitchInTheLargestBlocks", 48000.0, 2048, Buses::Mono,
                                      Signal::HighestPitch, B::Nothing, true},
                      AudioThreadCase{"HighestPitchAtTheHighestRate", 192000.0, 2048, Buses::Mono, Signal::HighestPitch,
                                      B::Nothing, true},
                      AudioThreadCase{"HighestPitchInTheSmallestBlocks", 22050.0, 64, Buses::Mono, Signal::HighestPitch,
                                      B::Nothing, true, false, false, false, 400},
                      AudioThreadCase{"NoiseAfterPreparingAgain", 48000.0, 512, Buses::Stereo, Signal::Noise,
                                      B::Nothing, true, false, false, true},
                      AudioThreadCase{"EveryParameterChangedBeforeEveryBlock", 48000.0, 512, Buses::Stereo,
                                      Signal::Noise, B::EveryParameterChanges},
                      AudioThreadCase{"ProgramChangedBeforeEveryBlock", 48000.0, 512, Buses::Stereo, Signal::Noise,
                                      B::ProgramChanges},
                      AudioThreadCase{"BypassedAfterTheParameterQueueOverflowed", 48000.0, 512, Buses::Stereo,
                                      Signal::Noise, B::QueueOverflows, false, true, false, false, 30},
                      AudioThreadCase{"RandomBlockSizesUpToThePreparedOne", 44100.0, 512, Buses::Stereo, Signal::Noise,
                                      B::Nothing, true, false, true, false, 400}),
    [](const ::testing::TestParamInfo<AudioThreadCase>& info) { return info.param.name; });

}  // namespace
}  // namespace corvx::kestrel
