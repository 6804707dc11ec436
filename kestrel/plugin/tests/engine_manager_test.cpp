/*
 * Drives an EngineManager with recording engines and checks what reaches them and what comes back.
 * Values given to setParameter wait in a queue until process applies them to every engine, ahead
 * of the samples; levels and visualization frames travel the other way, from an engine to the
 * manager's getters. Expected setter calls come either from literals or from running the parameter
 * table on a separate FakeEngine. Most tests share a fixture with two engines; the last two build
 * their own manager to check its destruction and its start with a StateSynchronizer.
 */
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "TestProcessor.h"
#include "kestrel/plugin/EngineManager.h"
#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/StateSynchronizer.h"
#include "orvo/testing/AllocationCounter.h"

namespace corvx::kestrel {
namespace {

using testing::CallLog;
using testing::FakeEngine;
using testing::FakeFactory;
using testing::Operation;
using testing::SetterCall;
using testing::TestProcessor;

constexpr uint64_t channels = 2;
constexpr uint64_t analysisPeriod = 2048;
constexpr float sampleRate = 48000.0f;
constexpr uint64_t blockSize = 512;

// Throws on an unknown id. A misspelt one would otherwise give a test that pushes a hash the
// manager silently skips.
uint64_t hashOf(std::string_view id) {
  for (const auto& row : parameterDefinitions)
    if (row.id == id) return row.nameHash;
  throw std::invalid_argument("no such row");
}

// What the engines receive when every row is applied with the given values,
// in table order.
CallLog expectedCalls(const std::vector<float>& values) {
  // Uses the table's own setters, so units are converted by the same arithmetic as in the manager
  // and exact float comparison holds. values needs one entry per row, as the index is not checked.
  FakeEngine reference(0, sampleRate);
  for (std::size_t row = 0; row < parameterDefinitions.size(); ++row)
    parameterDefinitions[row].setter(reference, values[row]);
  return reference.log;
}

std::vector<float> defaultValues() {
  std::vector<float> values;
  for (const auto& row : parameterDefinitions) values.push_back(row.defaultValue);
  return values;
}

// Gives each buffer its own pattern, so that a mix-up between them shows. With base 3 the input
// runs 3, 4, 5, the synthesized signal 3, 2, 1, the output stays at 6 and the crossings alternate
// 1, 0.
engine::VisualizationData frameOf(uint64_t size, float base) {
  engine::VisualizationData frame(size);
  for (uint64_t i = 0; i < size; ++i) {
    frame.input.at(i) = base + static_cast<float>(i);
    frame.synthesized.at(i) = base - static_cast<float>(i);
    frame.output.at(i) = base * 2.0f;
    frame.zeroCrossings.at(i) = i % 2 == 0 ? 1.0f : 0.0f;
  }
  return frame;
}

void expectSameFrame(const engine::VisualizationData& actual, const engine::VisualizationData& expected) {
  const std::pair<const engine::Buffer*, const engine::Buffer*> buffers[] = {
      {&actual.input, &expected.input},
      {&actual.synthesized, &expected.synthesized},
      {&actual.output, &expected.output},
      {&actual.zeroCrossings, &expected.zeroCrossings}};
  for (const auto& [a, e] : buffers) {
    // ASSERT leaves this helper at the first difference, which avoids reading past the shorter
    // buffer and printing hundreds of failures. The calling test goes on.
    ASSERT_EQ(a->size(), e->size());
    for (uint64_t i = 0; i < a->size(); ++i) ASSERT_EQ(a->at(i), e->at(i)) << "point " << i;
  }
}

class EngineManagerTest : public ::testing::Test {
 protected:
  void processBlock(uint64_t channelCount = channels) {
    // Three pointers for two engines, so channelCount may be at most 3.
    float* pointers[] = {left.data(), right.data(), spare.data()};
    manager.process(pointers, channelCount, blockSize, false);
  }

  FakeEngine& engine(std::size_t channel) { return *factory.engines.at(channel); }

  // Declared before the manager, which asks it for engines while being built. The manager is
  // destroyed first, and the pointers in factory.engines are valid until then.
  FakeFactory factory;
  EngineManager manager{channels, analysisPeriod, sampleRate, blockSize, factory};
  // Braces with these two arguments would make a vector of two elements, 512 and 0, instead of 512
  // zeros.
  std::vector<float> left = std::vector<float>(blockSize, 0.0f);
  std::vector<float> right = std::vector<float>(blockSize, 0.0f);
  std::vector<float> spare = std::vector<float>(blockSize, 0.0f);
};

TEST_F(EngineManagerTest, BuildsOneEnginePerChannelAndListensToEach) {
  // Fatal, because the loop below indexes requests by channel.
  ASSERT_EQ(factory.requests.size(), channels);
  for (uint64_t channel = 0; channel < channels; ++channel) {
    const auto& request = factory.requests[channel];
    EXPECT_EQ(request.channel, channel);
    EXPECT_EQ(request.analysisPeriod, analysisPeriod);
    EXPECT_EQ(request.sampleRate, sampleRate);
    EXPECT_EQ(request.blockSize, blockSize);
    EXPECT_EQ(engine(channel).listeners, std::set<engine::IEngine::Listener*>{&manager});
  }
}

TEST_F(EngineManagerTest, AppliesTwoChangesOfOneParameterInOrderBeforeTheBlock) {
  manager.setParameter(hashOf("gate"), 10.0f);
  manager.setParameter(hashOf("gate"), 20.0f);
  // Setting a parameter only queues it; the engines hear nothing before a block.
  EXPECT_TRUE(engine(0).log.empty());

  processBlock();

  // The table turns 10 and 20 percent into 0.1 and 0.2. Both calls are expected: changes of one
  // parameter are not merged into the last one.
  const CallLog expected{{Operation::SetGate, 0, 0, 0.1f}, {Operation::SetGate, 0, 0, 0.2f}};
  for (uint64_t channel = 0; channel < channels; ++channel) {
    EXPECT_EQ(engine(channel).log, expected);
    EXPECT_EQ(engine(channel).callsBeforeFirstProcess, expected.size());
  }
  // The queue was emptied by the first block, so the second adds no call.
  processBlock();
  EXPECT_EQ(engine(0).log, expected);
}

TEST_F(EngineManagerTest, SkipsNonFiniteValuesAndUnknownHashes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  manager.setParameter(hashOf("highpass"), nan);
  manager.setParameter(hashOf("lowpass"), -infinity);
  manager.setParameter(hashOf("gate"), infinity);
  manager.setParameter(12345, 1.0f);
  // A finite value after the refused NaN still gets through, and it is the only call the five
  // pushes leave behind.
  manager.setParameter(hashOf("highpass"), 100.0f);

  processBlock();

  EXPECT_EQ(engine(0).log, (CallLog{{Operation::SetHighpassFrequency, 0, 0, 100.0f}}));
  EXPECT_EQ(engine(1).log, engine(0).log);
}

// 1025 pushes without a block: the queue keeps 1024 and drops the last, so
// the next block applies the 1024 and then every current value, the dropped
// one included; the block after that has nothing to apply.
TEST_F(EngineManagerTest, ReappliesEveryCurrentValueAfterADroppedChange) {
  ASSERT_EQ(ParameterChangeQueue::capacity, 1024u);
  manager.setParameter(hashOf("gate"), 7.0f);
  // The NaN takes a place in the queue although it is skipped when applied. With the gate's 7 that
  // makes two pushes, and the loop adds 1023 more, for i from 2 to 1024.
  manager.setParameter(hashOf("gate"), std::numeric_limits<float>::quiet_NaN());
  for (int i = 2; i < 1025; ++i) manager.setParameter(hashOf("dry_wet"), static_cast<float>(i % 100));

  processBlock();

  // The 1024 queued changes give 1023 calls, one for the gate and 1022 for dry_wet up to i = 1023.
  // The push with i = 1024, value 24, is the dropped one and shows only in the resync.
  CallLog expected{{Operation::SetGate, 0, 0, 0.07f}};
  for (int i = 2; i < 1024; ++i) expected.push_back({Operation::SetDryWet, 0, 0, static_cast<float>(i % 100)});
  std::vector<float> current = defaultValues();
  current[10] = 7.0f;                            // gate: its last finite value
  current[13] = static_cast<float>(1024 % 100);  // dry_wet: the dropped change
  const CallLog resync = expectedCalls(current);
  expected.insert(expected.end(), resync.begin(), resync.end());
  for (uint64_t channel = 0; channel < channels; ++channel) EXPECT_EQ(engine(channel).log, expected);

  processBlock();
  EXPECT_EQ(engine(0).log.size(), expected.size());
}

TEST_F(EngineManagerTest, HandsEachChannelToItsEngineAndIgnoresChannelsBeyondThem) {
  // Engine 0 fills its buffer with 1 and engine 1 with 2. The third channel has no engine, so its
  // buffer keeps its zeros.
  processBlock(3);
  EXPECT_EQ(left.front(), 1.0f);
  EXPECT_EQ(right.back(), 2.0f);
  EXPECT_EQ(spare.front(), 0.0f);
  EXPECT_EQ(engine(0).lastCount, blockSize);
  EXPECT_FALSE(engine(1).lastBypass);

  // With one channel the second engine is not called, so the counts part: 2 and 1.
  processBlock(1);
  EXPECT_EQ(engine(0).processCalls, 2u);
  EXPECT_EQ(engine(1).processCalls, 1u);

  // A null pointer skips that channel alone: engine 0 stays at 2 calls while engine 1 receives the
  // 64 samples.
  float* withAMissingChannel[] = {nullptr, right.data()};
  manager.process(withAMissingChannel, 2, 64, true);
  EXPECT_EQ(engine(0).processCalls, 2u);
  EXPECT_EQ(engine(1).processCalls, 2u);
  EXPECT_EQ(engine(1).lastCount, 64u);
  EXPECT_TRUE(engine(1).lastBypass);

  // No channels at all still applies pending changes.
  manager.setParameter(hashOf("boost"), 50.0f);
  manager.process(nullptr, 2, blockSize, false);
  EXPECT_EQ(engine(0).log, (CallLog{{Operation::SetBoost, 0, 0, 0.5f}}));
  EXPECT_EQ(engine(0).processCalls, 2u);
}

TEST_F(EngineManagerTest, ReadsLevelsPerChannelAndTheFloorBeyondTheEngines) {
  engine(0).level = {-12.0f, -3.0f};
  engine(1).level = {-20.0f, -6.0f};
  EXPECT_EQ(manager.getLevel(0).rms, -12.0f);
  EXPECT_EQ(manager.getLevel(1).peak, -6.0f);
  // Index 2 is the first without an engine; the largest uint64_t would expose index arithmetic
  // that wraps around.
  for (uint64_t channel : {uint64_t{2}, std::numeric_limits<uint64_t>::max()}) {
    EXPECT_EQ(manager.getLevel(channel).rms, -150.0f);
    EXPECT_EQ(manager.getLevel(channel).peak, -150.0f);
  }
}

TEST_F(EngineManagerTest, KeepsTheLatestFrameOfEachChannel) {
  // Before a frame has arrived, and for a channel without an engine, the getter gives 512 points
  // of zero.
  const engine::VisualizationData zeros(512);
  for (uint64_t channel : {uint64_t{0}, uint64_t{1}, uint64_t{2}})
    expectSameFrame(manager.getVisualizationData(channel), zeros);

  const auto first = frameOf(512, 3.0f);
  const auto second = frameOf(512, -5.0f);
  engine(1).emitFrame(first);
  engine(1).emitFrame(second);

  expectSameFrame(manager.getVisualizationData(1), second);
  expectSameFrame(manager.getVisualizationData(0), zeros);
  expectSameFrame(manager.getVisualizationData(2), zeros);
}

TEST_F(EngineManagerTest, RefusesAFrameOfAnotherSizeAndKeepsTheStoredOne) {
  const auto stored = frameOf(512, 1.0f);
  engine(0).emitFrame(stored);
  // The exception thrown in the manager's callback passes through emitFrame. It is caught by hand
  // because the message is checked as well as the type.
  try {
    engine(0).emitFrame(frameOf(256, 9.0f));
    ADD_FAILURE() << "a 256-point frame was accepted";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "trying to copy visualization data with different sizes");
  }
  // The refused frame must not have overwritten even a part of the stored one.
  expectSameFrame(manager.getVisualizationData(0), stored);
}

TEST_F(EngineManagerTest, AudioThreadAllocatesNothingWithChangesPendingAndFramesArriving) {
  processBlock();  // takes the first-call costs out of the count
  const auto frame = frameOf(512, 2.0f);
  // 1100 changes exceed the queue's 1024 places, so the counted block applies a full queue and
  // then every current value, the longest path there is.
  for (int i = 0; i < 1100; ++i) manager.setParameter(hashOf("lowpass"), static_cast<float>(1000 + i));
  manager.setParameter(hashOf("skip"), 2.0f);

  const uint64_t before = orvo::testing::allocationCount();
  processBlock();
  engine(0).emitFrame(frame);
  processBlock();
  EXPECT_EQ(orvo::testing::allocationCount(), before);
  // Shows that the counted block went past the queued changes into the resync, so the zero above
  // covers both.
  EXPECT_GT(engine(0).log.size(), 1024u);
}

TEST(EngineManagerLifetime, StopsListeningToItsEnginesBeforeDestroyingThem) {
  FakeFactory factory;
  std::vector<std::size_t> listenersLeft;
  {
    EngineManager manager(channels, analysisPeriod, sampleRate, blockSize, factory);
    // The hook notes how many listeners an engine still has when it is destroyed at the end of the
    // inner scope. Two zeros mean that the manager had unregistered from both by then.
    for (FakeEngine* engine : factory.engines)
      engine->onDestroy = [&listenersLeft](const FakeEngine& destroyed) {
        listenersLeft.push_back(destroyed.listeners.size());
      };
  }
  EXPECT_EQ(listenersLeft, (std::vector<std::size_t>{0, 0}));
}

// A new engine manager with its state synchronizer: the current value of every
// parameter is queued before the first block and applied before any sample.
TEST(EngineManagerWithStateSynchronizer, AppliesEveryCurrentValueBeforeTheFirstBlock) {
  TestProcessor processor;
  // Set before the manager and the synchronizer exist, so these values can only arrive through the
  // synchronizer's initial push.
  processor.setParameter("harmonic3", 40.0f);
  processor.setParameter("min_length", 1000.0f);
  FakeFactory factory;
  EngineManager manager(channels, analysisPeriod, sampleRate, blockSize, factory);
  // Declared after the manager, which it refers to as its setter, and so destroyed before it.
  const StateSynchronizer synchronizer(processor.parameters, manager);
  EXPECT_TRUE(factory.engines[0]->log.empty());

  std::vector<float> left(blockSize), right(blockSize);
  float* pointers[] = {left.data(), right.data()};
  manager.process(pointers, channels, blockSize, false);

  std::vector<float> current = defaultValues();
  // Rows 1 and 4 of the table are min_length and harmonic3; the other rows are expected at their
  // defaults.
  current[1] = 1000.0f;
  current[4] = 40.0f;
  const CallLog expected = expectedCalls(current);
  ASSERT_EQ(expected.size(), parameterCount);
  for (FakeEngine* engine : factory.engines) {
    EXPECT_EQ(engine->log, expected);
    // Each row makes one setter call, and all of them came before the engine's first sample.
    EXPECT_EQ(engine->callsBeforeFirstProcess, parameterCount);
  }
}

}  // namespace
}  // namespace corvx::kestrel
