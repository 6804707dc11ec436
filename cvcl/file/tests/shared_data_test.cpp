#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IAvailableReverbBundleDat.h"
#include "cvcl/file/IHrirDat.h"
#include "cvcl/file/IHrirSet.h"
#include "cvcl/file/IMrirDat.h"
#include "cvcl/file/IRirDat.h"
#include "hrir_generated.h"
#include "mrcv_generated.h"
#include "mrir_generated.h"
#include "reir_generated.h"

// Files whose tables, vectors and strings are listed many times over: legal
// FlatBuffers that the verifier accepts, read up to what a query may decode
// for a file of that size (64 MiB, or 16 bytes per byte of a larger file).

namespace corvx::cvcl::file {
namespace {

namespace fb = flatbuffers;
using testing::Bytes;
using testing::ScratchFolder;

constexpr int32_t kRate = 48000;
constexpr float kSample = 0.25f;

template <typename Builder>
Bytes finished(Builder& builder) {
  return Bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

// One impulse response at 48000 Hz whose channels all name the same table,
// and so the same samples.
fb::Offset<fb::Vector<fb::Offset<schema::SampleRateIr>>> sharedChannels(fb::FlatBufferBuilder& builder,
                                                                        size_t channelCount, size_t length) {
  const auto channel = schema::CreateIrChannel(builder, builder.CreateVector(std::vector<float>(length, kSample)));
  const auto channels = builder.CreateVector(std::vector<fb::Offset<schema::IrChannel>>(channelCount, channel));
  return builder.CreateVector(std::vector{schema::CreateSampleRateIr(builder, kRate, channels)});
}

const schema::DatVersion kVersion(1, 0, 0);

Bytes reirFile(size_t channelCount, size_t length) {
  fb::FlatBufferBuilder builder;
  const auto irs = sharedChannels(builder, channelCount, length);
  const auto entry = schema::CreateRirEntry(builder, 1, builder.CreateString("Hall"), 1.0f, irs);
  schema::FinishRirFileBuffer(builder,
                              schema::CreateRirFile(builder, &kVersion, builder.CreateVector(std::vector{entry})));
  return finished(builder);
}

Bytes mrirFile(size_t channelCount, size_t length) {
  fb::FlatBufferBuilder builder;
  const auto irs = sharedChannels(builder, channelCount, length);
  const schema::ValuePair values(1.0f, 2.0f);
  const auto entry = schema::CreateMrirEntry(builder, 1, irs, irs, irs, &values);
  schema::FinishMrirFileBuffer(builder, schema::CreateMrirFile(builder, &kVersion, entry));
  return finished(builder);
}

// Every direction of the grid names the same one-channel impulse response.
Bytes hrirFile(int32_t resolution, size_t length) {
  fb::FlatBufferBuilder builder;
  const auto direction = schema::CreateHrirDirection(builder, sharedChannels(builder, 1, length));
  const auto directions =
      builder.CreateVector(std::vector<fb::Offset<schema::HrirDirection>>(testing::gridSize(resolution), direction));
  const auto set = schema::CreateHrirSetEntry(builder, 1, builder.CreateString("Set"), resolution, directions);
  schema::FinishHrirFileBuffer(builder,
                               schema::CreateHrirFile(builder, &kVersion, builder.CreateVector(std::vector{set})));
  return finished(builder);
}

// Every name and every bundle names the same string.
Bytes mrcvFile(size_t count, size_t nameLength) {
  fb::FlatBufferBuilder builder;
  const auto name = builder.CreateString(std::string(nameLength, 'n'));
  const auto bundle = schema::CreateReverbBundleEntry(builder, name, 3);
  schema::FinishReverbBundleFileBuffer(
      builder, schema::CreateReverbBundleFile(
                   builder, &kVersion, builder.CreateVector(std::vector<uint32_t>{1}),
                   builder.CreateVector(std::vector<fb::Offset<fb::String>>(count, name)),
                   builder.CreateVector(std::vector<fb::Offset<schema::ReverbBundleEntry>>(count, bundle))));
  return finished(builder);
}

uint64_t sampleCount(const cvtl::AudioBuffer<float>& buffer) {
  uint64_t count = 0;
  for (uint64_t c = 0; c < buffer.getNumChannels(); ++c) {
    const float* samples = buffer.getChannel(c);
    count += static_cast<uint64_t>(std::count(samples, samples + buffer.getNumSamples(), kSample));
  }
  return count;
}

template <typename Strings>
uint64_t characterCount(const Strings& strings) {
  uint64_t count = 0;
  for (const auto& text : strings) count += text.size();
  return count;
}

// Every query of the reader that decodes a vector or a list of strings, each
// returning how many of the file's samples or characters it gave back (for an
// HRIR set, those of one direction).
using Query = std::function<uint64_t()>;

enum class Kind { Hrir, Mrir, Mrcv, Reir };

std::vector<Query> decodingQueries(Kind kind, const std::string& path) {
  Factory factory;
  switch (kind) {
    case Kind::Hrir: {
      std::shared_ptr<IHrirDat> reader = factory.createHrirDat(path, kRate);
      return {[reader] { return sampleCount(*reader->getHrirSet("Set")->getHrir(0, 0)); }};
    }
    case Kind::Mrir: {
      std::shared_ptr<IMrirDat> reader = factory.createMrirDat(path, factory.createFstream());
      return {[reader] { return sampleCount(*reader->getIrsA(kRate)); },
              [reader] { return sampleCount(*reader->getIrsB(kRate)); },
              [reader] { return sampleCount(*reader->getIrsC(kRate)); }};
    }
    case Kind::Mrcv: {
      std::shared_ptr<IAvailableReverbBundleDat> reader =
          factory.createAvailableReverbBundleDat(path, factory.createFstream());
      return {[reader] { return characterCount(reader->getNames()); },
              [reader] {
                uint64_t count = 0;
                for (const auto& bundle : reader->getBundles()) count += bundle.name.size();
                return count;
              }};
    }
    case Kind::Reir: {
      std::shared_ptr<IRirDat> reader = factory.createRirDat(path, kRate);
      return {[reader] { return sampleCount(*reader->getRir(std::string("Hall"))); },
              [reader] { return sampleCount(*reader->getRir(1)); }};
    }
  }
  return {};
}

struct SharedFile {
  const char* name;
  Kind kind;
  std::function<Bytes()> bytes;
  // What every query gives back, or 0 when the file asks for too much.
  uint64_t decoded;
};

void PrintTo(const SharedFile& file, std::ostream* out) { *out << file.name; }

class SharedDataTest : public ::testing::TestWithParam<SharedFile> {};

TEST_P(SharedDataTest, ReadsUpToTheLimitAndRefusesMore) {
  ScratchFolder folder;
  const auto queries = decodingQueries(GetParam().kind, folder.write("shared.dat", GetParam().bytes()));
  for (const Query& query : queries) {
    if (GetParam().decoded > 0) {
      EXPECT_EQ(query(), GetParam().decoded);
    } else {
      EXPECT_THROW(query(), FlatbufferDatFileReadableException);
    }
  }
}

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t k64MiBOfFloats = 64 * kMiB / sizeof(float);
// A vector of 5 MiB: the file is then large enough that 16 bytes per byte of
// it is more than the 64 MiB that any file may decode.
constexpr uint64_t k5MiBOfFloats = 5 * kMiB / sizeof(float);
// With resolution 2 an HRIR set holds 91 x 181 directions.
constexpr uint64_t kLongestAtResolution2 = k64MiBOfFloats / (91 * 181);

INSTANTIATE_TEST_SUITE_P(
    Files, SharedDataTest,
    ::testing::Values(
        // 800 KB naming one vector of 100 000 floats 100 000 times: 40 GB.
        SharedFile{"RirAsking40GB", Kind::Reir, [] { return reirFile(100000, 100000); }, 0},
        SharedFile{"MrirAsking40GB", Kind::Mrir, [] { return mrirFile(100000, 100000); }, 0},
        SharedFile{"BundleNamesAsking10GB", Kind::Mrcv, [] { return mrcvFile(100000, 100000); }, 0},
        SharedFile{"Rir64MiB", Kind::Reir, [] { return reirFile(256, 65536); }, k64MiBOfFloats},
        SharedFile{"RirOneChannelMore", Kind::Reir, [] { return reirFile(257, 65536); }, 0},
        SharedFile{"Mrir64MiB", Kind::Mrir, [] { return mrirFile(256, 65536); }, k64MiBOfFloats},
        SharedFile{"MrirOneChannelMore", Kind::Mrir, [] { return mrirFile(257, 65536); }, 0},
        SharedFile{"Rir16TimesTheFile", Kind::Reir, [] { return reirFile(16, k5MiBOfFloats); }, 16 * k5MiBOfFloats},
        SharedFile{"Rir17TimesTheFile", Kind::Reir, [] { return reirFile(17, k5MiBOfFloats); }, 0},
        // The whole set counts, not one direction: 91 x 181 directions of the
        // longest length that fits read, one sample more each does not.
        SharedFile{"HrirAllDirectionsShared", Kind::Hrir, [] { return hrirFile(2, kLongestAtResolution2); },
                   kLongestAtResolution2},
        SharedFile{"HrirAllDirectionsOneSampleLonger", Kind::Hrir,
                   [] { return hrirFile(2, kLongestAtResolution2 + 1); }, 0},
        SharedFile{"BundleNames64MiB", Kind::Mrcv, [] { return mrcvFile(1024, 65536); }, 64 * kMiB},
        SharedFile{"BundleNamesOneMore", Kind::Mrcv, [] { return mrcvFile(1025, 65536); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvx::cvcl::file
