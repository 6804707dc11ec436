/*
 * Runs whole engines on generated audio and checks construction, setters, latency, independence
 * from host block lengths, levels, visualization frames and allocation. Most expectations follow
 * from arithmetic on the sample index, or from a second engine fed the same signal and compared
 * bit for bit. Where a test must see inside, a factory wraps the real parts in recording ones,
 * keeps pointers to them and writes a journal. The engine owns those wrappers and they write to
 * the factory's journal, so the factory has to outlive the engine; the tests declare it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvo/testing/SameBits.h"

#include "orvo/testing/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kestrel/engine/Engine.h"
#include "kestrel/engine/Factory.h"
#include "kestrel/engine/IEngine.h"
#include "kestrel/engine/Level.h"
#include "kestrel/engine/VisualizationData.h"

namespace corvx::kestrel::engine {
namespace {

using ::testing::ElementsAre;

constexpr double kPi = 3.14159265358979323846;

// The latency is written out rather than computed, so the tests compare with an independent
// number. For 44100 Hz and blocks of 64, int(44100 / 22050) = 2 gives D = 2048 and a latency of 64
// + 4096 = 4160.
struct Configuration {
  float sampleRate;
  uint64_t analysisPeriod;  // D = 1024 x int(sampleRate / 22050)
  uint64_t blockSize;
  uint64_t latency;  // blockSize + 2 x D
};

constexpr Configuration k48k512{48000.0f, 2048, 512, 4608};

// GoogleTest finds this by argument type and uses it when it prints the parameter of a test.
void PrintTo(const Configuration& c, std::ostream* os) { *os << c.sampleRate << " Hz, block " << c.blockSize; }

// A 110 Hz tone with noise; no two neighbouring samples are equal.
std::vector<float> audio(std::size_t length, float sampleRate = 48000.0f, uint64_t seed = 5) {
  std::vector<float> signal(length);
  uint64_t state = seed;
  for (std::size_t i = 0; i < length; ++i) {
    // The generator wraps modulo 2^64, which unsigned arithmetic defines, so a seed gives the same
    // noise on every run.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift leaves the top 24 bits, which a float holds exactly; dividing by 2^23 and
    // subtracting 1 brings them into the range from -1 up to but not including 1.
    const float noise = static_cast<float>(state >> 40) / 8388608.0f - 1.0f;
    signal[i] =
        0.5f * static_cast<float>(std::sin(2.0 * kPi * 110.0 / sampleRate * static_cast<double>(i))) + 0.02f * noise;
  }
  return signal;
}

// The parameters' defaults, applied as the engine manager applies them before
// the first block.
void applyDefaults(IEngine& engine) {
  engine.getZeroXProcessor().setSkip(1);
  engine.getZeroXProcessor().setMinLength(0);
  engine.getAdditiveProcessor().setHarmonic(0, 1.0f);
  // Harmonics count from 0, so this silences the four above the one just set to full amplitude.
  for (uint64_t i = 1; i < 5; ++i) engine.getAdditiveProcessor().setHarmonic(i, 0.0f);
  engine.getPhasorProcessor().setDutyCycle(1.0f);
  engine.getHoldProcessor().setThreshold(1.0f);
  engine.getHoldProcessor().setBoost(0.1f);
  engine.getHoldProcessor().setGate(0.0f);
  engine.getEqualizer().setHighpassFrequency(20.0f);
  engine.getEqualizer().setLowpassFrequency(20000.0f);
  engine.setDryWet(50.0f);
  engine.setOutputLevel(0.0f);
}

// Every harmonic, half duty cycle: every part of the chain has work to do.
void applyPresetLike(IEngine& engine) {
  // Starting from the defaults sets everything that is not overwritten below, so engines prepared
  // this way have equal settings.
  applyDefaults(engine);
  const float harmonics[5] = {1.0f, 0.6f, 0.45f, 0.3f, 0.2f};
  for (uint64_t i = 0; i < 5; ++i) engine.getAdditiveProcessor().setHarmonic(i, harmonics[i]);
  engine.getPhasorProcessor().setDutyCycle(0.5f);
  engine.getHoldProcessor().setThreshold(0.2f);
}

// The latency in the configuration is not passed on: it is what the tests expect of the engine,
// not something they tell it.
std::unique_ptr<IEngine> makeEngine(IFactory& factory, const Configuration& c, uint64_t channel = 0) {
  return factory.createEngine(channel, c.analysisPeriod, c.sampleRate, c.blockSize);
}

// Feeds the signal in host blocks whose lengths follow pattern (repeated, the
// last block cut short) and returns the output.
std::vector<float> run(IEngine& engine, std::vector<float> signal, const std::vector<uint64_t>& pattern,
                       bool bypass = false) {
  // The call counter advances separately from the offset, so an empty block in the pattern is
  // delivered and the loop moves on to the next length. A pattern of nothing but zeros would never
  // finish.
  for (std::size_t offset = 0, call = 0; offset < signal.size(); ++call) {
    const uint64_t length = std::min<uint64_t>(pattern[call % pattern.size()], signal.size() - offset);
    // Processing happens in place in run's own copy of the signal; the caller's input stays as it
    // was and can be compared with the result.
    engine.process(signal.data() + offset, length, bypass);
    offset += length;
  }
  return signal;
}

using orvo::testing::sameBits;

// --- A factory that records what the engine asks of it -----------------------

using Journal = std::vector<std::string>;

// Forwards to the real product and notes its own destruction.
template <typename Interface>
class Recorded : public Interface {
 public:
  Recorded(std::unique_ptr<Interface> inner, Journal& journal, std::string name)
      : inner_(std::move(inner)), journal_(journal), name_(std::move(name)) {}
  // The destructor body runs before inner_ is released, so the journal shows the order in which
  // the wrappers start to go, and the journal must still exist then.
  ~Recorded() override { journal_.push_back("destroy " + name_); }

 protected:
  // This dereferences without a check. A wrapper may be built around a null product, as
  // CountingAnalyzer is, provided it never comes here.
  Interface& inner() { return *inner_; }
  Journal& journal() { return journal_; }

 private:
  std::unique_ptr<Interface> inner_;
  Journal& journal_;
  std::string name_;
};

template <typename Interface>
class RecordedProcessor : public Recorded<Interface> {
 public:
  using Recorded<Interface>::Recorded;
  // The base class depends on the template parameter, so inner is found only through this.
  void process(Buffer& buffer) override { this->inner().process(buffer); }
};

// This and the following wrappers pass the setters on unchanged. Being types of their own, they
// also make the engine see parts that are not the library's, which the comparison of fused and
// plain paths further down relies on.
class RecordedZeroX final : public RecordedProcessor<IZeroXProcessor> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setSkip(uint64_t count) override { inner().setSkip(count); }
  void setMinLength(uint64_t samples) override { inner().setMinLength(samples); }
};

class RecordedAdditive final : public RecordedProcessor<IAdditiveProcessor> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setHarmonic(uint64_t index, float amplitude) override { inner().setHarmonic(index, amplitude); }
};

class RecordedPhasor final : public RecordedProcessor<IPhasorProcessor> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setDutyCycle(float fraction) override { inner().setDutyCycle(fraction); }
};

class RecordedHold final : public RecordedProcessor<IHoldProcessor> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setThreshold(float fraction) override { inner().setThreshold(fraction); }
  void setBoost(float fraction) override { inner().setBoost(fraction); }
  void setGate(float fraction) override { inner().setGate(fraction); }
};

class RecordedEqualizer final : public RecordedProcessor<IEqualizer> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setHighpassFrequency(float hz) override { inner().setHighpassFrequency(hz); }
  void setLowpassFrequency(float hz) override { inner().setLowpassFrequency(hz); }
};

// The crossfade takes two buffers, so it builds on Recorded directly instead of on the wrapper
// with the one-buffer process.
class RecordedXFader final : public Recorded<IXFaderProcessor> {
 public:
  using Recorded::Recorded;
  void process(Buffer& wet, const Buffer& dry) override { inner().process(wet, dry); }
  void setPosition(float position) override {
    // Records the value as the engine passed it, before the real part can convert or limit it.
    positions.push_back(position);
    inner().setPosition(position);
  }
  std::vector<float> positions;
};

class RecordedLevel final : public RecordedProcessor<ILevelProcessor> {
 public:
  using RecordedProcessor::RecordedProcessor;
  void setLevel(float decibels) override {
    levels.push_back(decibels);
    inner().setLevel(decibels);
  }
  std::vector<float> levels;
};

// Answers {n, -n} for its n-th block, and keeps the blocks it was given.
class CountingAnalyzer final : public Recorded<ILevelAnalyzer> {
 public:
  using Recorded::Recorded;
  // Never touches inner(), which is null here. The n-th answer is {n, -n}: it tells a test how
  // many blocks were analyzed, and a pair put together from two answers is recognizable because
  // its halves no longer cancel.
  Level analyze(Buffer& block) override {
    // The samples are copied, so what later happens to the engine's block does not change the
    // record.
    blocks.emplace_back(block.data(), block.data() + block.size());
    const float n = static_cast<float>(blocks.size());
    return {n, -n};
  }
  std::vector<std::vector<float>> blocks;
};

class RecordedCache final : public Recorded<IVisualizationCache> {
 public:
  using Recorded::Recorded;
  void push(const VisualizationData& snapshot) override { inner().push(snapshot); }
  void addListener(Listener* listener) override {
    journal().push_back("cache.addListener");
    added.push_back(listener);
    inner().addListener(listener);
  }
  void removeListener(Listener* listener) override {
    // Looks among all listeners ever added, and distinguishes the engine's own pointer from a
    // stray one.
    const bool registered = std::find(added.begin(), added.end(), listener) != added.end();
    journal().push_back(registered ? "cache.removeListener(registered)" : "cache.removeListener(unknown)");
    inner().removeListener(listener);
  }
  // Entries stay after a removal; this is a history of additions, not the current list.
  std::vector<Listener*> added;
};

// Has the real factory make each part, notes the request, wraps the product and remembers a plain
// pointer to the wrapper. Only the journal and those pointers let a test look into an engine built
// from it.
class RecordingFactory final : public IFactory {
 public:
  std::unique_ptr<IVisualizationCache> createVisualizationCache(uint64_t samplesToCollect,
                                                                uint64_t displaySize) override {
    note("createVisualizationCache", {samplesToCollect, displaySize});
    return keep(cache, std::make_unique<RecordedCache>(real.createVisualizationCache(samplesToCollect, displaySize),
                                                       journal, "visualizationCache"));
  }
  std::unique_ptr<IEngine> createEngine(uint64_t channel, uint64_t analysisPeriod, float sampleRate,
                                        uint64_t blockSize) override {
    // Passing itself on is what makes the engine fetch its parts here; the real factory's
    // createEngine would not use the wrappers.
    return std::make_unique<Engine>(channel, analysisPeriod, sampleRate, blockSize, *this);
  }
  std::unique_ptr<IAdditiveProcessor> createAdditiveProcessor() override {
    note("createAdditiveProcessor", {});
    return keep(additive, std::make_unique<RecordedAdditive>(real.createAdditiveProcessor(), journal, "additive"));
  }
  std::unique_ptr<IDelayProcessor> createDelayProcessor(uint64_t length) override {
    note("createDelayProcessor", {length});
    // The three delay lines are numbered from 1 in the order of creation, since their journal
    // entries could not be told apart otherwise. No pointer to them is kept.
    const std::string name = "delay" + std::to_string(++delays);
    return std::make_unique<RecordedProcessor<IDelayProcessor>>(real.createDelayProcessor(length), journal, name);
  }
  std::unique_ptr<IHoldProcessor> createHoldProcessor(uint64_t pendingPeriods) override {
    note("createHoldProcessor", {pendingPeriods});
    return keep(hold, std::make_unique<RecordedHold>(real.createHoldProcessor(pendingPeriods), journal, "hold"));
  }
  std::unique_ptr<IPhasorProcessor> createPhasorProcessor(uint64_t pendingPeriods) override {
    note("createPhasorProcessor", {pendingPeriods});
    return keep(phasor,
                std::make_unique<RecordedPhasor>(real.createPhasorProcessor(pendingPeriods), journal, "phasor"));
  }
  std::unique_ptr<IXFaderProcessor> createXFaderProcessor(float sampleRate, uint64_t blockSize) override {
    // The rate is turned into an integer for the journal alone, so that it reads 48000 without
    // decimals; the part gets the float.
    note("createXFaderProcessor", {static_cast<uint64_t>(sampleRate), blockSize});
    return keep(xfader,
                std::make_unique<RecordedXFader>(real.createXFaderProcessor(sampleRate, blockSize), journal, "xfader"));
  }
  std::unique_ptr<IZeroXProcessor> createZeroXProcessor(uint64_t timeout) override {
    note("createZeroXProcessor", {timeout});
    return keep(zeroX, std::make_unique<RecordedZeroX>(real.createZeroXProcessor(timeout), journal, "zeroX"));
  }
  std::unique_ptr<IEqualizer> createEqualizer(float sampleRate) override {
    note("createEqualizer", {static_cast<uint64_t>(sampleRate)});
    return keep(equalizer, std::make_unique<RecordedEqualizer>(real.createEqualizer(sampleRate), journal, "equalizer"));
  }
  std::unique_ptr<ILevelProcessor> createLevelProcessor(float sampleRate, uint64_t blockSize) override {
    note("createLevelProcessor", {static_cast<uint64_t>(sampleRate), blockSize});
    return keep(level, std::make_unique<RecordedLevel>(real.createLevelProcessor(sampleRate, blockSize), journal,
                                                       "levelProcessor"));
  }
  std::unique_ptr<ILevelAnalyzer> createLevelAnalyzer(float sampleRate) override {
    note("createLevelAnalyzer", {static_cast<uint64_t>(sampleRate)});
    // No real analyzer is made, as CountingAnalyzer invents its answers.
    return keep(analyzer, std::make_unique<CountingAnalyzer>(nullptr, journal, "levelAnalyzer"));
  }

  Factory real;
  // The wrappers hold references to this, so it has to stay alive until the engine has been
  // destroyed.
  Journal journal;
  // These pointers own nothing. They are set when the engine asks for the part and are valid for
  // as long as that engine lives.
  RecordedCache* cache = nullptr;
  RecordedZeroX* zeroX = nullptr;
  RecordedAdditive* additive = nullptr;
  RecordedPhasor* phasor = nullptr;
  RecordedHold* hold = nullptr;
  RecordedEqualizer* equalizer = nullptr;
  RecordedXFader* xfader = nullptr;
  RecordedLevel* level = nullptr;
  CountingAnalyzer* analyzer = nullptr;

 private:
  void note(const std::string& operation, const std::vector<uint64_t>& arguments) {
    std::string entry = operation + "(";
    // Puts a comma before all arguments but the first: 2048 and 512 become "(2048, 512)", and an
    // empty list becomes "()".
    for (std::size_t i = 0; i < arguments.size(); ++i) entry += (i > 0 ? ", " : "") + std::to_string(arguments[i]);
    journal.push_back(entry + ")");
  }
  template <typename T>
  static std::unique_ptr<T> keep(T*& slot, std::unique_ptr<T> product) {
    // The address is taken while product still owns the wrapper; afterwards ownership goes to the
    // caller and the slot only observes.
    slot = product.get();
    return product;
  }
  int delays = 0;
};

// --- Construction --------------------------------------------------------------

TEST(EngineConstruction, BuildsItsPartsInOrderRegistersLastAndUnregistersFirst) {
  RecordingFactory factory;
  std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  // The engine registers itself with the cache through a second interface. The cast reaches that
  // part of the object, whose address need not equal that of the IEngine part.
  auto* const asListener = dynamic_cast<IVisualizationCache::Listener*>(engine.get());
  ASSERT_NE(asListener, nullptr);
  RecordedCache& cache = *factory.cache;
  EXPECT_THAT(cache.added, ElementsAre(asListener));
  EXPECT_THAT(factory.journal,
              ElementsAre("createZeroXProcessor(2048)", "createAdditiveProcessor()", "createPhasorProcessor(2559)",
                          "createHoldProcessor(2559)", "createDelayProcessor(2048)", "createDelayProcessor(2048)",
                          "createDelayProcessor(2048)", "createEqualizer(48000)", "createXFaderProcessor(48000, 512)",
                          "createLevelProcessor(48000, 512)", "createLevelAnalyzer(48000)",
                          "createVisualizationCache(2048, 512)", "cache.addListener"));
  // The construction entries are checked by now; clearing them leaves the journal to the
  // destruction alone.
  factory.journal.clear();
  engine.reset();
  // The engine must leave the cache while the cache still exists, so that entry comes first. The
  // parts then go in the reverse of the order in which they were made.
  EXPECT_THAT(factory.journal, ElementsAre("cache.removeListener(registered)", "destroy visualizationCache",
                                           "destroy levelAnalyzer", "destroy levelProcessor", "destroy xfader",
                                           "destroy equalizer", "destroy delay3", "destroy delay2", "destroy delay1",
                                           "destroy hold", "destroy phasor", "destroy additive", "destroy zeroX"));
}

// The detector needs a timeout of at least one sample.
TEST(EngineConstruction, AnAnalysisPeriodOfZeroIsRefused) {
  Factory factory;
  EXPECT_THROW(factory.createEngine(0, 0, 48000.0f, 512), std::invalid_argument);
}

TEST(EngineConstruction, GettersReachTheProcessorsItWasBuiltWith) {
  RecordingFactory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, {44100.0f, 2048, 64, 4160});
  EXPECT_EQ(engine->getSampleRate(), 44100.0f);
  // Addresses are compared, not settings: the getter has to return the very wrapper the factory
  // handed over, neither a copy nor the part inside it.
  EXPECT_EQ(&engine->getZeroXProcessor(), factory.zeroX);
  EXPECT_EQ(&engine->getAdditiveProcessor(), factory.additive);
  EXPECT_EQ(&engine->getPhasorProcessor(), factory.phasor);
  EXPECT_EQ(&engine->getHoldProcessor(), factory.hold);
  EXPECT_EQ(&engine->getEqualizer(), factory.equalizer);
}

// --- Dry/wet and output level ----------------------------------------------------

TEST(EngineSetters, DryWetPercentBecomesTheCrossfadePosition) {
  RecordingFactory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  for (float percent : {50.0f, 0.0f, 100.0f, 25.0f, 75.0f, 12.5f, 33.3f}) engine->setDryWet(percent);
  // The position is -(percent - 50) / 50, so 50 % lies in the middle at 0, 0 % gives 1 and 12.5 %
  // gives 0.75. The last value is written as the formula because the comparison is exact and 33.3
  // has no exact float.
  EXPECT_THAT(factory.xfader->positions, ElementsAre(0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 0.75f, -(33.3f - 50.0f) / 50.0f));
}

TEST(EngineSetters, OutputLevelReachesTheLevelProcessorInDecibels) {
  RecordingFactory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  for (float decibels : {0.0f, -96.0f, 12.0f, -6.5f}) engine->setOutputLevel(decibels);
  // The decibels arrive unchanged, so the engine does no conversion to a gain factor before the
  // level processor.
  EXPECT_THAT(factory.level->levels, ElementsAre(0.0f, -96.0f, 12.0f, -6.5f));
}

// --- Latency -------------------------------------------------------------------

struct PathCase {
  Configuration configuration;
  std::vector<uint64_t> hostBlocks;
};

void PrintTo(const PathCase& c, std::ostream* os) {
  PrintTo(c.configuration, os);
  *os << ", host blocks";
  for (uint64_t length : c.hostBlocks) *os << " " << length;
}

// The fixture holds no state; each case builds its own engine, so no history passes from one to
// the next.
class EngineLatency : public ::testing::TestWithParam<PathCase> {};

TEST_P(EngineLatency, BypassDelaysByExactlyTheLatency) {
  const PathCase& c = GetParam();
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, c.configuration);
  applyDefaults(*engine);
  // More than three latencies long: at 4608 samples that is 14824 in all, of which the first 4608
  // come out as zeros and 10216 are compared with the input.
  const std::vector<float> input = audio(3 * c.configuration.latency + 1000, c.configuration.sampleRate);
  const std::vector<float> output = run(*engine, input, c.hostBlocks, true);
  const uint64_t latency = c.configuration.latency;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const float expected = i < latency ? 0.0f : input[i - latency];
    // Equality is exact, since the bypass path only delays samples and does no arithmetic on them.
    ASSERT_EQ(output[i], expected) << "sample " << i;
  }
}

// 0 % dry/wet is the dry signal; the processed one remains at -4.4e-8 of its
// level, far below 1e-6.
TEST_P(EngineLatency, DryOnlyIsTheInputDelayedByTheLatencyAfterOneBlockOfSilence) {
  const PathCase& c = GetParam();
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, c.configuration);
  applyDefaults(*engine);
  engine->setDryWet(0.0f);
  const std::vector<float> input = audio(3 * c.configuration.latency + 1000, c.configuration.sampleRate);
  const std::vector<float> output = run(*engine, input, c.hostBlocks);
  const uint64_t latency = c.configuration.latency;
  // The first block has to be exactly zero, unlike the rest of the silence below, which is
  // compared within a tolerance.
  for (std::size_t i = 0; i < c.configuration.blockSize; ++i) ASSERT_EQ(output[i], 0.0f) << "sample " << i;
  for (std::size_t i = 0; i < output.size(); ++i) {
    const float expected = i < latency ? 0.0f : input[i - latency];
    ASSERT_NEAR(output[i], expected, 1e-6f) << "sample " << i;
  }
}

// The host blocks are equal to the prepared size, cut unevenly or three times as long. One
// configuration has a block of 2048 with an analysis period of just 1024, and its latency is 2048
// + 2 x 1024 = 4096.
INSTANTIATE_TEST_SUITE_P(Configurations, EngineLatency,
                         ::testing::Values(PathCase{k48k512, {512}}, PathCase{k48k512, {100, 512, 7}},
                                           PathCase{k48k512, {1536}}, PathCase{{44100.0f, 2048, 64, 4160}, {64}},
                                           PathCase{{22050.0f, 1024, 2048, 4096}, {2048}},
                                           PathCase{{96000.0f, 4096, 256, 8448}, {256, 3}}));

// --- Host blocks and paths ---------------------------------------------------------

class EngineHostBlocks : public ::testing::TestWithParam<std::vector<uint64_t>> {};

// The chain always sees whole blocks, so how the host cuts the stream (also
// into blocks longer than the prepared size, or empty ones) changes nothing.
TEST_P(EngineHostBlocks, GiveTheSameOutputAndLevelAsBlocksOfTheBlockSize) {
  Factory factory;
  // The extra 123 samples leave the last chain block incomplete, so the end of the signal is
  // compared in that state too.
  const std::vector<float> input = audio(30 * 512 + 123);
  const std::unique_ptr<IEngine> reference = makeEngine(factory, k48k512);
  applyPresetLike(*reference);
  const std::vector<float> expected = run(*reference, input, {512});

  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyPresetLike(*engine);
  EXPECT_TRUE(sameBits(run(*engine, input, GetParam()), expected));
  // Comparing the packed words checks rms and peak together and to the bit.
  EXPECT_EQ(packLevel(engine->getLevel()), packLevel(reference->getLevel()));
}

// The patterns include single samples, three blocks at once, a mixture of whole and cut blocks,
// and 300 + 212 samples that add up to one block with an empty call between them.
INSTANTIATE_TEST_SUITE_P(Patterns, EngineHostBlocks,
                         ::testing::Values(std::vector<uint64_t>{100}, std::vector<uint64_t>{1},
                                           std::vector<uint64_t>{1536}, std::vector<uint64_t>{2048, 5, 700},
                                           std::vector<uint64_t>{300, 0, 212}));

// Each path keeps its own history: bypassing freezes the chain, and the bypass
// line only ever sees bypassed blocks.
TEST(EnginePaths, BypassFreezesTheChainAndKeepsItsOwnHistory) {
  Factory factory;
  const std::vector<float> normalInput = audio(40 * 512, 48000.0f, 8);
  // The other seed gives other noise, so bypassed audio that leaked into the chain, or chain audio
  // in the bypass line, would change the bits.
  const std::vector<float> bypassInput = audio(12 * 512, 48000.0f, 9);

  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyPresetLike(*engine);
  const std::vector<float> firstHalf(normalInput.begin(), normalInput.begin() + 20 * 512);
  const std::vector<float> secondHalf(normalInput.begin() + 20 * 512, normalInput.end());
  std::vector<float> normalOutput = run(*engine, firstHalf, {512});
  // The bypassed stretch falls between the two halves of the normal signal, when both the chain
  // and its delays are full.
  const std::vector<float> bypassOutput = run(*engine, bypassInput, {512}, true);
  const std::vector<float> resumed = run(*engine, secondHalf, {512});
  normalOutput.insert(normalOutput.end(), resumed.begin(), resumed.end());

  const std::unique_ptr<IEngine> neverBypassed = makeEngine(factory, k48k512);
  applyPresetLike(*neverBypassed);
  // Joined together, the two normal parts must equal an uninterrupted run, so the twelve bypassed
  // blocks may neither advance nor empty the chain.
  EXPECT_TRUE(sameBits(normalOutput, run(*neverBypassed, normalInput, {512})));

  for (std::size_t i = 0; i < bypassOutput.size(); ++i) {
    // The bypass output starts with a full latency of zeros even after 20 normal blocks. Of its
    // 6144 samples the last 1536 are then compared with the bypassed input.
    const float expected = i < k48k512.latency ? 0.0f : bypassInput[i - k48k512.latency];
    ASSERT_EQ(bypassOutput[i], expected) << "sample " << i;
  }
}

// --- Level ---------------------------------------------------------------------

TEST(EngineLevel, IsPublishedOncePerChainBlockFromTheOutputBlock) {
  RecordingFactory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyPresetLike(*engine);
  engine->setOutputLevel(-6.0f);
  // Before a chain block has run, the level reads the floor for both values.
  EXPECT_EQ(engine->getLevel().rms, -150.0f);
  EXPECT_EQ(engine->getLevel().peak, -150.0f);

  std::vector<float> input = audio(20 * 512);
  for (std::size_t offset = 0; offset < input.size(); offset += 100) {
    const uint64_t length = std::min<uint64_t>(100, input.size() - offset);
    engine->process(input.data() + offset, length, false);
    // Calls of 100 samples rarely end on a block edge. After 600 samples 600 / 512 = 1 block has
    // run, and the analyzer must have been asked exactly once.
    const uint64_t chainBlocks = (offset + length) / 512;
    const Level level = engine->getLevel();
    ASSERT_EQ(factory.analyzer->blocks.size(), chainBlocks);
    if (chainBlocks == 0) {
      ASSERT_EQ(level.rms, -150.0f);
    } else {
      ASSERT_EQ(level.rms, static_cast<float>(chainBlocks));
      ASSERT_EQ(level.peak, -static_cast<float>(chainBlocks));
    }
  }
  // The analyzed block is the one that leaves the engine one block later,
  // output gain included.
  for (std::size_t block = 0; block + 1 < factory.analyzer->blocks.size(); ++block) {
    // The engine works in place, so input holds its output by now; analyzed block 0 is found at
    // samples 512 to 1023.
    const auto first = input.begin() + static_cast<std::ptrdiff_t>((block + 1) * 512);
    ASSERT_TRUE(sameBits(factory.analyzer->blocks[block], std::vector<float>(first, first + 512))) << block;
  }
}

TEST(EngineLevel, MeasuresTheOutputAfterItsGain) {
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyDefaults(*engine);
  // With the dry signal alone the tone keeps its shape, and the expected level follows from its
  // amplitude and the gain.
  engine->setDryWet(0.0f);
  engine->setOutputLevel(-6.0f);
  std::vector<float> tone(48000);
  for (std::size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * kPi * 1000.0 / 48000.0 * static_cast<double>(i)));
  run(*engine, tone, {512});
  // An amplitude of 0.5 is -6.02 dB, and the gain takes it to -12.02 dB. The RMS of a sine lies
  // another 3.01 dB below its peak.
  const float expectedPeak = 20.0f * std::log10(0.5f) - 6.0f;
  EXPECT_NEAR(engine->getLevel().peak, expectedPeak, 0.05f);
  EXPECT_NEAR(engine->getLevel().rms, expectedPeak - 3.01f, 0.05f);
}

// A reader on another thread only ever sees pairs that were published together.
TEST(EngineLevel, ReadersSeeWholePairs) {
  // The recording factory is used for its analyzer, whose pairs {n, -n} let the reader recognize a
  // mixed one without knowing which block it came from.
  RecordingFactory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyDefaults(*engine);
  std::atomic<bool> done{false};
  std::atomic<int> torn{0};
  std::thread reader([&] {
    while (!done.load()) {
      const Level level = engine->getLevel();
      // The initial pair has -150 in both halves and does not cancel, so it is passed over. The
      // analyzer's rms values are positive and cannot be mistaken for it.
      if (level.rms != -150.0f && level.rms != -level.peak) torn.fetch_add(1);
    }
  });
  std::vector<float> input = audio(400 * 512);
  run(*engine, input, {512});
  // Has to be set before the join, as the reader loops until it sees it.
  done = true;
  reader.join();
  EXPECT_EQ(torn.load(), 0);
}

// --- Visualization ---------------------------------------------------------------

class FrameRecorder : public IEngine::Listener {
 public:
  // The frame is copied because the reference leads to an object that is filled again for the next
  // frame.
  void onVisualizationData(uint64_t channel, const VisualizationData& frame) override {
    channels.push_back(channel);
    frames.push_back(frame);
  }
  std::vector<uint64_t> channels;
  std::vector<VisualizationData> frames;
};

// chainBlocksPerFrame is the analysis period divided by the block size: 2048 / 512 = 4, and 1024 /
// 64 = 16.
struct CadenceCase {
  Configuration configuration;
  uint64_t hostBlock;
  uint64_t chainBlocksPerFrame;
};

void PrintTo(const CadenceCase& c, std::ostream* os) {
  PrintTo(c.configuration, os);
  *os << ", host block " << c.hostBlock;
}

class EngineVisualizationCadence : public ::testing::TestWithParam<CadenceCase> {};

TEST_P(EngineVisualizationCadence, OneFramePerAnalysisPeriod) {
  const CadenceCase& c = GetParam();
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, c.configuration, 3);
  applyDefaults(*engine);
  FrameRecorder recorder;
  engine->addListener(&recorder);

  const uint64_t blockSize = c.configuration.blockSize;
  // The signal is long enough for exactly 24 frames, whatever the configuration.
  std::vector<float> input = audio(24 * blockSize * c.chainBlocksPerFrame, c.configuration.sampleRate);
  for (std::size_t offset = 0; offset < input.size(); offset += c.hostBlock) {
    const uint64_t length = std::min<uint64_t>(c.hostBlock, input.size() - offset);
    engine->process(input.data() + offset, length, false);
    const uint64_t chainBlocks = (offset + length) / blockSize;
    // Checked after every call, so a frame that comes a block early or late fails here, not just a
    // wrong total. With host blocks of 100, the first frame is due in the call that ends at sample
    // 2100.
    ASSERT_EQ(recorder.frames.size(), chainBlocks / c.chainBlocksPerFrame) << "after sample " << offset + length;
  }
  // The engine was made for channel 3 and has to pass that number on with each frame.
  EXPECT_THAT(recorder.channels, ::testing::Each(3u));
  EXPECT_EQ(recorder.frames.front().input.size(), 512u);
  // The recorder was declared after the engine and is destroyed before it, so it leaves first and
  // the engine keeps no pointer to a dead object.
  engine->removeListener(&recorder);
}

INSTANTIATE_TEST_SUITE_P(Configurations, EngineVisualizationCadence,
                         ::testing::Values(CadenceCase{k48k512, 512, 4}, CadenceCase{k48k512, 100, 4},
                                           CadenceCase{{44100.0f, 2048, 2048, 6144}, 2048, 1},
                                           CadenceCase{{22050.0f, 1024, 64, 2112}, 64, 16}));

// Frame f covers chain samples 2048 f to 2048 f + 2047; point k is the first
// of four. The input trace is the input delayed by 2 D, the output trace the
// mix, which leaves the engine one block later (0 dB adds nothing).
TEST(EngineVisualizationContent, TracesShowTheAlignedInputTheMixAndTheMarkers) {
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyPresetLike(*engine);
  FrameRecorder recorder;
  engine->addListener(&recorder);
  const std::vector<float> input = audio(24 * 2048);
  const std::vector<float> output = run(*engine, input, {512});
  ASSERT_EQ(recorder.frames.size(), 24u);

  // The last frame is left out: its output trace would be looked up at t + 512, beyond the end of
  // the recorded output.
  for (std::size_t f = 0; f + 1 < recorder.frames.size(); ++f) {
    const VisualizationData& frame = recorder.frames[f];
    uint64_t markers = 0;
    for (std::size_t k = 0; k < 512; ++k) {
      const std::size_t t = 2048 * f + 4 * k;
      // Frame 2 point 0 is t = 4096 and shows the first input sample; the two frames before it are
      // silent in this trace.
      ASSERT_EQ(frame.input.at(k), t < 4096 ? 0.0f : input[t - 4096]) << "frame " << f << " point " << k;
      ASSERT_EQ(frame.output.at(k), output[t + 512]) << "frame " << f << " point " << k;
      const float marker = frame.zeroCrossings.at(k);
      ASSERT_TRUE(marker == 0.0f || marker == 1.0f) << marker;
      markers += marker == 1.0f ? 1 : 0;
    }
    // About one marker per period of 110 Hz (skip 1) once the delays are full.
    if (f >= 2) {
      // A period of 110 Hz is about 436 samples, so a frame of 2048 covers about 4.7 of them; the
      // bound of 3 leaves some room for where they fall.
      EXPECT_GE(markers, 3u) << "frame " << f;
    }
  }
}

// The fused paths serve only this library's own parts. Parts from elsewhere
// (here, wrappers that forward to them) take the plain path, stage by stage:
// the delay lines instead of the histories, the separate envelope, crossfade
// and gain passes. Both give the same output and frames, to the bit, while
// the ramps move and once they have settled, for whole and cut host blocks.
TEST(EnginePaths, SubstitutePartsGiveTheBitsOfTheLibrarysOwn) {
  const std::vector<std::vector<uint64_t>> patterns{{512}, {100, 512, 7}, {1536}};
  for (const std::vector<uint64_t>& pattern : patterns) {
    Factory own;
    RecordingFactory substitutes;
    const std::unique_ptr<IEngine> fused = makeEngine(own, k48k512);
    // The plain engine gets its analyzer from the recording factory too, and that one invents its
    // answers, so the levels of the two engines are not compared.
    const std::unique_ptr<IEngine> plain = makeEngine(substitutes, k48k512);
    FrameRecorder fusedFrames;
    FrameRecorder plainFrames;
    fused->addListener(&fusedFrames);
    plain->addListener(&plainFrames);
    const std::vector<float> input = audio(24 * 2048);
    const std::vector<float> firstHalf(input.begin(), input.begin() + 12 * 2048);
    const std::vector<float> secondHalf(input.begin() + 12 * 2048, input.end());
    std::vector<std::vector<float>> outputs;
    for (IEngine* engine : {fused.get(), plain.get()}) {
      applyPresetLike(*engine);
      std::vector<float> output = run(*engine, firstHalf, pattern);
      // Changing both settings in mid-stream sets the ramps moving, and the long second half gives
      // them time to settle. Both engines get the change at the same sample.
      engine->setDryWet(80.0f);
      engine->setOutputLevel(-3.0f);
      const std::vector<float> rest = run(*engine, secondHalf, pattern);
      output.insert(output.end(), rest.begin(), rest.end());
      outputs.push_back(output);
    }
    EXPECT_TRUE(sameBits(outputs[0], outputs[1])) << pattern.size() << " lengths from " << pattern[0];
    // Must hold before the frames are compared one by one, as the loop indexes both lists with the
    // count of the first.
    ASSERT_EQ(fusedFrames.frames.size(), plainFrames.frames.size());
    for (std::size_t f = 0; f < fusedFrames.frames.size(); ++f) {
      const VisualizationData& a = fusedFrames.frames[f];
      const VisualizationData& b = plainFrames.frames[f];
      ASSERT_TRUE(sameBits(a.input, b.input)) << "frame " << f;
      ASSERT_TRUE(sameBits(a.synthesized, b.synthesized)) << "frame " << f;
      ASSERT_TRUE(sameBits(a.output, b.output)) << "frame " << f;
      ASSERT_TRUE(sameBits(a.zeroCrossings, b.zeroCrossings)) << "frame " << f;
    }
    fused->removeListener(&fusedFrames);
    plain->removeListener(&plainFrames);
  }
}

// Leaves from within its own callback, which changes the engine's listeners while they are being
// called. A second call would raise the count above 1.
class RemovingListener : public IEngine::Listener {
 public:
  explicit RemovingListener(IEngine& engine) : engine_(engine) {}
  void onVisualizationData(uint64_t, const VisualizationData&) override {
    ++calls;
    engine_.removeListener(this);
  }
  int calls = 0;

 private:
  IEngine& engine_;
};

TEST(EngineListeners, EachIsCalledOncePerFrameAndMayLeaveDuringTheCall) {
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyDefaults(*engine);
  FrameRecorder twice;
  FrameRecorder removed;
  // The listeners are held by pointer, so the addresses registered with the engine do not move
  // when the vector grows.
  std::vector<std::unique_ptr<RemovingListener>> leaving;
  for (int i = 0; i < 3; ++i) leaving.push_back(std::make_unique<RemovingListener>(*engine));
  engine->addListener(&twice);
  engine->addListener(&twice);
  engine->addListener(&removed);
  engine->addListener(nullptr);
  for (const auto& listener : leaving) engine->addListener(listener.get());
  engine->removeListener(&removed);

  // 4096 samples make two frames. The listener added twice gets two calls, not four, and those
  // that leave during the first frame get one each.
  std::vector<float> input = audio(2 * 2048);
  run(*engine, input, {512});
  EXPECT_EQ(twice.frames.size(), 2u);
  EXPECT_TRUE(removed.frames.empty());
  for (const auto& listener : leaving) EXPECT_EQ(listener->calls, 1);
  engine->removeListener(&twice);
}

// --- Allocation ------------------------------------------------------------------

TEST(EngineAllocation, SteadyStateProcessingAllocatesNothing) {
  Factory factory;
  const std::unique_ptr<IEngine> engine = makeEngine(factory, k48k512);
  applyPresetLike(*engine);
  // Counts frames without copying them, because a listener that allocated would be counted against
  // the engine.
  class Silent : public IEngine::Listener {
   public:
    void onVisualizationData(uint64_t, const VisualizationData&) override { ++frames; }
    int frames = 0;
  } listener;
  engine->addListener(&listener);
  std::vector<float> input = audio(64 * 512);
  // Eight blocks run before the count starts, so whatever the first calls may set up is not
  // counted. They make two frames.
  run(*engine, std::vector<float>(input.begin(), input.begin() + 8 * 512), {512});

  const uint64_t before = orvo::testing::allocationCount();
  for (std::size_t offset = 0; offset < input.size(); offset += 512) {
    // The settings change before every block, so ramps and filter updates are part of what is
    // counted. All percentages stay below 100.
    engine->setDryWet(static_cast<float>(offset % 100));
    engine->getEqualizer().setHighpassFrequency(20.0f + static_cast<float>(offset % 300));
    // Every fifth block is bypassed, so the count also covers switching between the paths; the
    // other 52 of the 64 blocks go through the chain.
    engine->process(input.data() + offset, 512, (offset / 512) % 5 == 4);
  }
  // One host block of three times the prepared size and one odd short one cover the cutting into
  // pieces.
  engine->process(input.data(), 1536, false);
  engine->process(input.data(), 77, true);
  EXPECT_EQ(orvo::testing::allocationCount(), before);
  // The warm-up made just two frames, so more than 8 proves that frames were also made and
  // delivered while allocations were being counted.
  EXPECT_GT(listener.frames, 8);
  engine->removeListener(&listener);
}

}  // namespace
}  // namespace corvx::kestrel::engine
