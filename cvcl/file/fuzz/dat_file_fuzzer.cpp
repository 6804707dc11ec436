// The bytes as a data file of each of the four kinds, read through the
// library's factory and asked every query. A reader may refuse the file or a
// query with the library's own exceptions; anything else that leaves it, and
// every crash, leak, hang or allocation beyond the fuzzer's limit, is a
// finding.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IAvailableReverbBundleDat.h"
#include "cvcl/file/IHrirDat.h"
#include "cvcl/file/IHrirSet.h"
#include "cvcl/file/IMrirDat.h"
#include "cvcl/file/IRirDat.h"
#include "cvcl/file/Ifstream.h"
#include "orvo/testing/FuzzSupport.h"

namespace {

using namespace corvx::cvcl;

// Where every answer goes, so that no read is optimised away.
volatile float answerSink = 0.0f;

void touch(const cvtl::AudioBuffer<float>& buffer) {
  float sum = 0.0f;
  for (uint64_t c = 0; c < buffer.getNumChannels(); ++c)
    for (uint64_t i = 0; i < buffer.getNumSamples(); ++i) sum += buffer.getChannel(c)[i];
  answerSink = answerSink + sum;
}

void touch(const std::string& text) { answerSink = answerSink + static_cast<float>(text.size()); }

// A query may fail as the library documents it: the file has nothing for that
// rate, name or type, or the answer would decode more than the file may.
template <typename Query>
void ask(Query query) {
  try {
    query();
  } catch (const FlatbufferDatSampleRateNotFoundException&) {
  } catch (const FlatBufferDatFileHrirNotFoundException&) {
  } catch (const FlatBufferDatFileRirNotFoundException&) {
  } catch (const FlatbufferDatFileReadableException&) {
  }
}

// The rates of the seed files, and one that none of them has.
constexpr double kSampleRates[] = {44100.0, 48000.0, 96000.0};

void readAsHrir(Factory& factory, const std::string& path) {
  const auto reader = factory.createHrirDat(path, 48000.0);
  touch(reader->getVersion());
  ask([&] {
    const auto set = reader->getHrirSet("Set");
    touch(set->getName());
    answerSink = answerSink + static_cast<float>(set->getId());
    for (int elevation = -450; elevation <= 450; elevation += 45)
      for (int azimuth = -405; azimuth <= 405; azimuth += 45) touch(*set->getHrir(azimuth, elevation));
    touch(*set->getHrir(INT_MIN, INT_MIN));
    touch(*set->getHrir(INT_MAX, INT_MAX));
  });
}

void readAsMrir(Factory& factory, const std::string& path) {
  const auto reader = factory.createMrirDat(path, factory.createFstream());
  touch(reader->getVersion());
  const auto [first, second] = reader->getValuePair();
  answerSink = answerSink + first + second + static_cast<float>(reader->getId());
  for (double rate : kSampleRates) {
    ask([&] { touch(*reader->getIrsA(rate)); });
    ask([&] { touch(*reader->getIrsB(rate)); });
    ask([&] { touch(*reader->getIrsC(rate)); });
  }
}

void readAsBundles(Factory& factory, const std::string& path) {
  const auto reader = factory.createAvailableReverbBundleDat(path, factory.createFstream());
  touch(reader->getVersion());
  for (double number : reader->getNumbers()) answerSink = answerSink + static_cast<float>(number);
  ask([&] {
    for (const auto& name : reader->getNames()) touch(name);
  });
  ask([&] {
    for (const auto& bundle : reader->getBundles()) {
      touch(bundle.name);
      answerSink = answerSink + static_cast<float>(bundle.value);
    }
  });
}

void readAsRir(Factory& factory, const std::string& path) {
  for (double rate : kSampleRates) {
    const auto reader = factory.createRirDat(path, rate);
    touch(reader->getVersion());
    for (int32_t type : reader->getTypes()) {
      ask([&] { touch(*reader->getRir(type)); });
      ask([&] { touch(*reader->getRir(reader->getName(type))); });
    }
    ask([&] { touch(*reader->getRir(std::string("Hall"))); });
  }
}

template <typename Read>
void readAs(Read read, Factory& factory, const std::string& path) {
  try {
    read(factory, path);
  } catch (const FlatbufferDatFileReadableException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = corvx::testing::fuzzScratchFolder() + "/input.dat";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    corvx::testing::fuzzCheck(static_cast<bool>(out), "the input can be written to the scratch folder");
  }
  Factory factory;
  readAs(readAsHrir, factory, path);
  readAs(readAsMrir, factory, path);
  readAs(readAsBundles, factory, path);
  readAs(readAsRir, factory, path);
  return 0;
}
