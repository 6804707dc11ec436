/*
 * Stands in for the engine side in tests, so that they can compare the exact sequence of calls
 * with an expected list. FakeFactory hands each FakeEngine to its caller and keeps a raw pointer,
 * through which the test reads the engine's records or sets its level. The processors of one
 * engine write to that engine's log by reference, which keeps calls to different processors in
 * their true order. In the other direction, emitFrame plays the engine's part and calls the
 * registered listeners.
 */
#pragma once

// An engine and engine factory that record what reaches them: every setter
// call on their processors (in one log per engine, reserved up front so that
// recording allocates nothing), every process call, and the listeners.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/IFactory.h"

namespace corvx::kestrel::testing {

// A failed comparison prints the position in this list: SetGate shows as operation 6, counted from
// 0.
enum class Operation {
  SetSkip,
  SetMinLength,
  SetHarmonic,
  SetDutyCycle,
  SetThreshold,
  SetBoost,
  SetGate,
  SetHighpassFrequency,
  SetLowpassFrequency,
  SetDryWet,
  SetOutputLevel,
};

// One setter call: the harmonic index for SetHarmonic, the count for SetSkip
// and SetMinLength, the float argument for the others.
struct SetterCall {
  Operation operation;
  uint64_t index = 0;
  uint64_t count = 0;
  float value = 0.0f;

  // Floats are compared exactly, so an expected value has to come from the same arithmetic or the
  // same literal, and a call that carries NaN equals nothing, not even itself.
  friend bool operator==(const SetterCall& a, const SetterCall& b) {
    return a.operation == b.operation && a.index == b.index && a.count == b.count && a.value == b.value;
  }
  friend std::ostream& operator<<(std::ostream& out, const SetterCall& call) {
    return out << "{operation " << static_cast<int>(call.operation) << ", index " << call.index << ", count "
               << call.count << ", value " << call.value << "}";
  }
};

using CallLog = std::vector<SetterCall>;

// Like the other processor fakes below, it borrows the log of the engine that contains it and
// leaves samples untouched in process.
class FakeZeroX : public engine::IZeroXProcessor {
 public:
  explicit FakeZeroX(CallLog& log) : log_(log) {}
  void process(engine::Buffer&) override {}
  void setSkip(uint64_t count) override { log_.push_back({Operation::SetSkip, 0, count, 0.0f}); }
  void setMinLength(uint64_t samples) override { log_.push_back({Operation::SetMinLength, 0, samples, 0.0f}); }

 private:
  CallLog& log_;
};

class FakeAdditive : public engine::IAdditiveProcessor {
 public:
  explicit FakeAdditive(CallLog& log) : log_(log) {}
  void process(engine::Buffer&) override {}
  // The one setter that fills two fields: setHarmonic(2, 0.4f) is logged with index 2, count 0 and
  // value 0.4.
  void setHarmonic(uint64_t index, float amplitude) override {
    log_.push_back({Operation::SetHarmonic, index, 0, amplitude});
  }

 private:
  CallLog& log_;
};

class FakePhasor : public engine::IPhasorProcessor {
 public:
  explicit FakePhasor(CallLog& log) : log_(log) {}
  void process(engine::Buffer&) override {}
  void setDutyCycle(float fraction) override { log_.push_back({Operation::SetDutyCycle, 0, 0, fraction}); }

 private:
  CallLog& log_;
};

class FakeHold : public engine::IHoldProcessor {
 public:
  explicit FakeHold(CallLog& log) : log_(log) {}
  void process(engine::Buffer&) override {}
  void setThreshold(float fraction) override { log_.push_back({Operation::SetThreshold, 0, 0, fraction}); }
  void setBoost(float fraction) override { log_.push_back({Operation::SetBoost, 0, 0, fraction}); }
  void setGate(float fraction) override { log_.push_back({Operation::SetGate, 0, 0, fraction}); }

 private:
  CallLog& log_;
};

class FakeEqualizer : public engine::IEqualizer {
 public:
  explicit FakeEqualizer(CallLog& log) : log_(log) {}
  void process(engine::Buffer&) override {}
  void setHighpassFrequency(float hz) override { log_.push_back({Operation::SetHighpassFrequency, 0, 0, hz}); }
  void setLowpassFrequency(float hz) override { log_.push_back({Operation::SetLowpassFrequency, 0, 0, hz}); }

 private:
  CallLog& log_;
};

class FakeEngine : public engine::IEngine {
 public:
  // The processors receive a reference to log, which is declared before them and so is built
  // before them and destroyed after them.
  FakeEngine(uint64_t channel, float sampleRate)
      : channel_(channel),
        sampleRate_(sampleRate),
        zeroX_(log),
        additive_(log),
        phasor_(log),
        hold_(log),
        equalizer_(log) {
    // Room for 16384 calls. Up to that number push_back does not allocate, so a test that counts
    // allocations sees only those of the code it tests.
    log.reserve(1 << 14);
  }
  // The hook runs in the destructor's body, while the members still exist, so it can read the
  // listeners and the log as they stand at that moment.
  ~FakeEngine() override {
    if (onDestroy) onDestroy(*this);
  }

  // Fills the block with channel + 1, so a test sees which engine had it.
  void process(float* samples, uint64_t count, bool bypass) override {
    // Taken on the first call alone. If it equals the number of expected setter calls, they all
    // came before any sample was processed.
    if (processCalls == 0) callsBeforeFirstProcess = log.size();
    ++processCalls;
    lastCount = count;
    lastBypass = bypass;
    // Channel 0 writes 1.0 and channel 1 writes 2.0, so a buffer that still holds 0 was given to
    // no engine.
    for (uint64_t i = 0; i < count; ++i) samples[i] = static_cast<float>(channel_ + 1);
  }
  float getSampleRate() const override { return sampleRate_; }
  engine::IZeroXProcessor& getZeroXProcessor() override { return zeroX_; }
  engine::IAdditiveProcessor& getAdditiveProcessor() override { return additive_; }
  engine::IPhasorProcessor& getPhasorProcessor() override { return phasor_; }
  engine::IHoldProcessor& getHoldProcessor() override { return hold_; }
  engine::IEqualizer& getEqualizer() override { return equalizer_; }
  void setDryWet(float percent) override { log.push_back({Operation::SetDryWet, 0, 0, percent}); }
  void setOutputLevel(float decibels) override { log.push_back({Operation::SetOutputLevel, 0, 0, decibels}); }
  engine::Level getLevel() const override { return level; }
  // Being a set, it holds a listener once however often it is added, and removing an unknown one
  // does nothing.
  void addListener(Listener* listener) override { listeners.insert(listener); }
  void removeListener(Listener* listener) override { listeners.erase(listener); }

  // Hands a frame to the listeners, as the engine does every D samples.
  void emitFrame(const engine::VisualizationData& frame) {
    // Runs the listeners on the calling thread, and an exception from one of them reaches the
    // test. A listener must not remove itself in the callback, as that would invalidate the
    // iterator of this loop.
    for (Listener* listener : listeners) listener->onVisualizationData(channel_, frame);
  }

  CallLog log;
  uint64_t processCalls = 0;
  std::size_t callsBeforeFirstProcess = 0;
  uint64_t lastCount = 0;
  bool lastBypass = false;
  engine::Level level;
  std::set<Listener*> listeners;
  std::function<void(const FakeEngine&)> onDestroy;

 private:
  uint64_t channel_;
  float sampleRate_;
  FakeZeroX zeroX_;
  FakeAdditive additive_;
  FakePhasor phasor_;
  FakeHold hold_;
  FakeEqualizer equalizer_;
};

// Builds FakeEngines and keeps a pointer to each (the engine manager owns
// them). The engine manager only ever asks for engines.
class FakeFactory : public engine::IFactory {
 public:
  // The arguments of one createEngine call. requests and engines grow together, so the same index
  // in both belongs to the same engine.
  struct EngineRequest {
    uint64_t channel;
    uint64_t analysisPeriod;
    float sampleRate;
    uint64_t blockSize;
  };

  std::unique_ptr<engine::IEngine> createEngine(uint64_t channel, uint64_t analysisPeriod, float sampleRate,
                                                uint64_t blockSize) override {
    requests.push_back({channel, analysisPeriod, sampleRate, blockSize});
    auto engine = std::make_unique<FakeEngine>(channel, sampleRate);
    // The pointer is taken before ownership passes to the caller, and it dangles once the caller
    // destroys the engine.
    engines.push_back(engine.get());
    return engine;
  }
  // From here on the creators return null, so code under test that used one of these objects would
  // fail at once.
  std::unique_ptr<engine::IVisualizationCache> createVisualizationCache(uint64_t, uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IAdditiveProcessor> createAdditiveProcessor() override { return nullptr; }
  std::unique_ptr<engine::IDelayProcessor> createDelayProcessor(uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IHoldProcessor> createHoldProcessor(uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IPhasorProcessor> createPhasorProcessor(uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IXFaderProcessor> createXFaderProcessor(float, uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IZeroXProcessor> createZeroXProcessor(uint64_t) override { return nullptr; }
  std::unique_ptr<engine::IEqualizer> createEqualizer(float) override { return nullptr; }
  std::unique_ptr<engine::ILevelProcessor> createLevelProcessor(float, uint64_t) override { return nullptr; }
  std::unique_ptr<engine::ILevelAnalyzer> createLevelAnalyzer(float) override { return nullptr; }

  std::vector<EngineRequest> requests;
  std::vector<FakeEngine*> engines;
};

}  // namespace corvx::kestrel::testing
