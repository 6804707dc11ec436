/*
 * Follows a parameter change from the processor's parameters through a source and a synchronizer
 * to a setter, and on into engines. The single-threaded tests end one stage in a recorder and
 * compare what arrives, in order. The queue test runs producers against one consumer and balances
 * what was accepted against what came out. The last two tests join the whole chain to an engine
 * manager with fake engines while other threads write. Both let the writers finish, process one
 * more block and only then compare the engines' logs with the parameters, because a comparison
 * during the writes would have no fixed answer.
 */
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "TestProcessor.h"
#include "kestrel/plugin/EngineManager.h"
#include "kestrel/plugin/ParameterDefinitions.h"
#include "kestrel/plugin/StateSynchronizer.h"

namespace corvx::kestrel {
namespace {

using testing::CallLog;
using testing::FakeEngine;
using testing::FakeFactory;
using testing::SetterCall;
using testing::TestProcessor;

// Takes the place the engine manager has in the last two tests, as a synchronizer accepts either.
// The vector has no lock, so changes must come from the test's own thread.
class RecordingSetter : public IParameterSetter {
 public:
  void setParameter(uint64_t nameHash, float value) override { changes.push_back({nameHash, value}); }
  std::vector<ParameterChange> changes;
};

class RecordingListener : public IParameterSource::Listener {
 public:
  void valueChanged(float value) override { values.push_back(value); }
  std::vector<float> values;
};

// std::pair brings equality and a printed form, so gtest can compare whole vectors and show the
// hash and value that differ.
std::vector<std::pair<uint64_t, float>> asPairs(const std::vector<ParameterChange>& changes) {
  std::vector<std::pair<uint64_t, float>> pairs;
  for (const auto& change : changes) pairs.emplace_back(change.nameHash, change.value);
  return pairs;
}

TEST(ParameterSource, ReadsTheParametersCurrentValueNotTheValueTree) {
  TestProcessor processor;
  const ParameterSource gate(processor.parameters, "gate");
  // An unknown id is accepted here and reads as 0 below, instead of throwing.
  const ParameterSource unknown(processor.parameters, "no_such_parameter");
  EXPECT_EQ(gate.getValue(), 0.0f);

  // The value tree follows only when the message thread's timer runs.
  processor.setParameter("gate", 42.0f);
  // Nothing runs a message loop between the set and this read, so a source that read the value
  // tree would still give 0.
  EXPECT_EQ(gate.getValue(), 42.0f);
  EXPECT_EQ(unknown.getValue(), 0.0f);
}

TEST(ParameterSource, PassesEveryChangeInRealUnitsToEachListenerOnce) {
  TestProcessor processor;
  ParameterSource source(processor.parameters, "output_level");
  RecordingListener first, second, neverAdded;
  source.addListener(&first);
  source.addListener(&second);
  // A second add of the same listener must not register it twice; otherwise its list would hold
  // -24 two times.
  source.addListener(&first);

  processor.setParameter("output_level", -24.0f);
  // Removing a listener that was never added must leave the others registered, which the 6
  // reaching the first one proves.
  source.removeListener(&neverAdded);
  source.removeListener(&second);
  processor.setParameter("output_level", 6.0f);

  // Listeners get real units: -24 lies 72 of the 108 units above the minimum of -96, so a
  // normalised value would arrive as about 0.667.
  EXPECT_EQ(first.values, (std::vector<float>{-24.0f, 6.0f}));
  EXPECT_EQ(second.values, (std::vector<float>{-24.0f}));
  EXPECT_TRUE(neverAdded.values.empty());
}

TEST(ParameterSynchronizer, QueuesTheCurrentValueAndThenEveryChangeUntilDestroyed) {
  TestProcessor processor;
  // Set before the synchronizer exists and different from the default of 10, so the first queued
  // value shows that construction reads the current one.
  processor.setParameter("boost", 30.0f);
  ParameterSource source(processor.parameters, "boost");
  RecordingSetter setter;
  {
    // The hash is an arbitrary number, which shows that the synchronizer passes on what it was
    // given. The source and the setter must outlive it.
    const ParameterSynchronizer synchronizer(source, 77, setter);
    processor.setParameter("boost", 60.0f);
  }
  processor.setParameter("boost", 90.0f);

  // 30 comes from construction and 60 from the change inside the scope. 90 was set after the
  // destructor had run, so it must be missing.
  EXPECT_EQ(asPairs(setter.changes), (std::vector<std::pair<uint64_t, float>>{{77, 30.0f}, {77, 60.0f}}));
}

TEST(StateSynchronizer, QueuesEveryParameterInTableOrderAndThenItsChanges) {
  TestProcessor processor;
  processor.setParameter("lowpass", 5000.0f);
  RecordingSetter setter;
  {
    const StateSynchronizer synchronizer(processor.parameters, setter);
    // Stops the test here on a wrong count, since the loop indexes one entry for each row.
    ASSERT_EQ(setter.changes.size(), parameterCount);
    for (std::size_t row = 0; row < parameterCount; ++row) {
      EXPECT_EQ(setter.changes[row].nameHash, parameterDefinitions[row].nameHash);
      EXPECT_EQ(setter.changes[row].value, processor.rawValue(parameterDefinitions[row].id));
    }
    // Row 12, counted from zero, is the lowpass. Its default is 20000, so 5000 can only be the
    // current value.
    EXPECT_EQ(setter.changes[12].value, 5000.0f);

    processor.setParameter("skip", 4.0f);
    // One change adds one entry; the table is not queued again.
    ASSERT_EQ(setter.changes.size(), parameterCount + 1);
    EXPECT_EQ(setter.changes.back().nameHash, parameterDefinitions[0].nameHash);
    EXPECT_EQ(setter.changes.back().value, 4.0f);
  }
  processor.setParameter("skip", 2.0f);
  EXPECT_EQ(setter.changes.size(), parameterCount + 1);
}

// Several producers and one consumer at once. Producer p pushes the values
// 0, 1, 2, ... under the hash p; the consumer starts only once twice the
// capacity has been offered, so drops are certain.
TEST(ParameterChangeQueue, LosesNothingItAcceptsUnderSeveralProducers) {
  // Together the producers make 40000 pushes. Twice the queue's capacity must not exceed that, or
  // the consumer would wait forever. Values up to 9999 are exact in a float, so the cast back to
  // int loses nothing.
  constexpr int producers = 4;
  constexpr int pushesPerProducer = 10000;
  ParameterChangeQueue queue;
  std::atomic<int> offered{0};
  std::atomic<int> producersDone{0};
  // Each producer writes only its own element, and the test reads them after the joins, so plain
  // ints are enough.
  std::vector<int> accepted(producers, 0), dropped(producers, 0), lastAccepted(producers, -1);

  std::vector<int> received(producers, 0), lastReceived(producers, -1);
  int corrupted = 0;
  bool dropReported = false;
  // Checks the hash first because it then serves as an index. Values of one producer must rise
  // strictly: 3 after 1 is fine, as 2 may have been dropped, but a repeat or a step back counts as
  // corrupted. Negative values fail too, since lastReceived starts at -1.
  const auto consume = [&](const ParameterChange& change) {
    const auto value = static_cast<int>(change.value);
    if (change.nameHash >= static_cast<uint64_t>(producers) || static_cast<float>(value) != change.value ||
        value >= pushesPerProducer || value <= lastReceived[change.nameHash]) {
      ++corrupted;
      return;
    }
    ++received[change.nameHash];
    lastReceived[change.nameHash] = value;
  };

  std::thread consumer([&] {
    while (offered.load() < 2 * static_cast<int>(ParameterChangeQueue::capacity)) std::this_thread::yield();
    while (producersDone.load() < producers) dropReported |= queue.drain(consume);
    // A producer may push after the loop's last drain and before its done count is seen, so one
    // more drain is needed once all have finished.
    dropReported |= queue.drain(consume);
  });
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p)
    threads.emplace_back([&, p] {
      for (int value = 0; value < pushesPerProducer; ++value) {
        if (queue.push({static_cast<uint64_t>(p), static_cast<float>(value)})) {
          ++accepted[p];
          lastAccepted[p] = value;
        } else {
          ++dropped[p];
        }
        // Counts refused pushes as well. If only accepted ones counted, the number would stop at
        // the capacity while the consumer waits for twice that.
        offered.fetch_add(1);
      }
      producersDone.fetch_add(1);
    });
  for (auto& thread : threads) thread.join();
  consumer.join();

  EXPECT_EQ(corrupted, 0);
  int totalDropped = 0;
  for (int p = 0; p < producers; ++p) {
    EXPECT_EQ(accepted[p] + dropped[p], pushesPerProducer) << "producer " << p;
    EXPECT_EQ(received[p], accepted[p]) << "producer " << p;
    // Together with the equal counts, this shows that the newest accepted change was not left
    // behind.
    EXPECT_EQ(lastReceived[p], lastAccepted[p]) << "producer " << p;
    totalDropped += dropped[p];
  }
  EXPECT_GT(totalDropped, 0);
  EXPECT_TRUE(dropReported);
  // The drops were reported by earlier drains, so with no push since then there is nothing more to
  // report.
  EXPECT_FALSE(queue.drain(consume));
}

// The last call each engine received for every row, against the row's setter
// applied to the parameter's final value.
void expectEnginesOnCurrentValues(const FakeFactory& factory, const TestProcessor& processor) {
  for (const auto& row : parameterDefinitions) {
    // The reference needs the engines' sample rate because a setter may depend on it: a min_length
    // of 5000 us is 240 samples at 48000 Hz.
    FakeEngine reference(0, factory.requests.front().sampleRate);
    row.setter(reference, processor.rawValue(row.id));
    const SetterCall& expected = reference.log.front();
    for (const FakeEngine* engine : factory.engines) {
      // Stays null if no call matches. Later matches replace earlier ones, as only the final value
      // counts. The index is compared too, because the five harmonics share one operation.
      const SetterCall* last = nullptr;
      for (const auto& call : engine->log)
        if (call.operation == expected.operation && call.index == expected.index) last = &call;
      ASSERT_NE(last, nullptr) << row.id;
      EXPECT_EQ(*last, expected) << row.id;
    }
  }
}

// Row r is changed only by thread r % writers, as a parameter is changed by
// one thread at a time in a host.
void changeParameters(TestProcessor& processor, int writer, int writers, int firstRound, int rounds) {
  for (int round = firstRound; round < firstRound + rounds; ++round)
    for (std::size_t row = static_cast<std::size_t>(writer); row < parameterCount; row += writers) {
      const auto& definition = parameterDefinitions[row];
      // Gives a position from 0 to 1 in steps of 0.1. For row 13 in round 1, (7 + 13) % 11 is 9,
      // so dry_wet becomes 90. As 7 and 11 share no factor, consecutive rounds differ and eleven
      // rounds visit every position.
      const float position = static_cast<float>((round * 7 + static_cast<int>(row)) % 11) / 10.0f;
      processor.setParameter(definition.id, definition.min + position * (definition.max - definition.min));
    }
}

TEST(ParameterRoad, ChangesFromSeveralThreadsReachTheEnginesWhileTheyProcess) {
  constexpr int writers = 3;
  TestProcessor processor;
  FakeFactory factory;
  EngineManager manager(2, 2048, 48000.0f, 64, factory);
  // Declared after the manager and so destroyed before it; no change can reach a manager that is
  // gone.
  const StateSynchronizer synchronizer(processor.parameters, manager);

  std::vector<float> left(64), right(64);
  float* channels[] = {left.data(), right.data()};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop.load()) manager.process(channels, 2, 64, false);
  });
  std::vector<std::thread> threads;
  for (int writer = 0; writer < writers; ++writer)
    threads.emplace_back([&, writer] { changeParameters(processor, writer, writers, 0, 300); });
  // The writers finish before the audio thread is stopped, so blocks are processed during all of
  // their 300 rounds.
  for (auto& thread : threads) thread.join();
  stop.store(true);
  audio.join();
  // Runs after the audio thread has ended, so two threads never process at once, and delivers
  // changes queued after that thread's last block.
  manager.process(channels, 2, 64, false);

  expectEnginesOnCurrentValues(factory, processor);
}

// Engine managers and state synchronizers come and go (as at each prepare)
// while other threads keep changing parameters; the last pair still starts on
// the current values.
TEST(ParameterRoad, StateSynchronizersComeAndGoWhileParametersChange) {
  constexpr int writers = 2;
  TestProcessor processor;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int writer = 0; writer < writers; ++writer)
    threads.emplace_back([&, writer] {
      // One round per call, so that the stop flag is looked at after each pass over the writer's
      // rows.
      for (int round = 0; !stop.load(); ++round) changeParameters(processor, writer, writers, round, 1);
    });
  std::vector<float> mono(64);
  float* channels[] = {mono.data()};
  for (int prepare = 0; prepare < 20; ++prepare) {
    FakeFactory factory;
    EngineManager manager(1, 2048, 48000.0f, 64, factory);
    // Built and destroyed while the writers run, so both registering and unregistering meet
    // changes in flight. Leaving the scope ends the synchronizer first, then the manager, then the
    // factory.
    const StateSynchronizer synchronizer(processor.parameters, manager);
    manager.process(channels, 1, 64, false);
  }
  stop.store(true);
  for (auto& thread : threads) thread.join();

  FakeFactory factory;
  EngineManager manager(1, 2048, 48000.0f, 64, factory);
  // The writers have ended, so the engines can get their values only from what the synchronizer
  // queues at construction.
  const StateSynchronizer synchronizer(processor.parameters, manager);
  manager.process(channels, 1, 64, false);
  expectEnginesOnCurrentValues(factory, processor);
}

}  // namespace
}  // namespace corvx::kestrel
