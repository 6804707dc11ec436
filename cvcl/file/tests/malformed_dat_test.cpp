/*
 * Feeds damaged files to the four readers and checks that they fail with the library's own
 * exceptions. Each case starts from valid bytes, built in code for HRIR and taken from fixtures
 * for the others, and then breaks them. readAndQuery opens the file as the given kind and reads
 * the answers down to the last sample, so damage that loading lets through still shows up in a
 * query. Failed lookups are tolerated there, because an altered name or rate can leave a readable
 * file. Three groups follow: tests for every kind, a table of named defects and streams that
 * misreport their size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IAvailableReverbBundleDat.h"
#include "cvcl/file/IHrirDat.h"
#include "cvcl/file/IMrirDat.h"
#include "cvcl/file/IRirDat.h"

namespace corvx::cvcl::file {
namespace {

using testing::Bytes;
using testing::HrirFileSpec;
using testing::HrirGridSpec;
using testing::MemoryStream;
using testing::ScratchFolder;

enum class Kind { Hrir, Mrir, Mrcv, Reir };

// These strings also become test names, so they have to be unique and made of letters and digits.
// The return after the switch serves values outside the enumeration.
const char* nameOf(Kind kind) {
  switch (kind) {
    case Kind::Hrir:
      return "Hrir";
    case Kind::Mrir:
      return "Mrir";
    case Kind::Mrcv:
      return "Mrcv";
    case Kind::Reir:
      return "Reir";
  }
  return "";
}

void PrintTo(Kind kind, std::ostream* out) { *out << nameOf(kind); }

Bytes fixture(const std::string& name) { return testing::readBytes(testing::fixturePath(name)); }

Bytes validBytes(Kind kind) {
  switch (kind) {
    case Kind::Hrir:
      return testing::buildHrirFile(HrirFileSpec{});
    case Kind::Mrir:
      return fixture("mrir-valid");
    case Kind::Mrcv:
      return fixture("mrcv-valid");
    case Kind::Reir:
      return fixture("reir-valid");
  }
  return {};
}

// breakIt changes a spec that is valid as it stands, so its change is the one defect in the file.
Bytes hrirFile(const std::function<void(HrirFileSpec&)>& breakIt) {
  HrirFileSpec spec;
  breakIt(spec);
  return testing::buildHrirFile(spec);
}

Bytes hrirSet(const std::function<void(HrirGridSpec&)>& breakIt) {
  // The default spec holds one set, so front is the whole content of the file.
  return hrirFile([&](HrirFileSpec& spec) { breakIt(spec.sets.front()); });
}

Bytes truncated(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes firstHalf(Kind kind) {
  // Half the valid bytes keep the start of the file, identifier included, so the damage is in what
  // the offsets lead to.
  const Bytes valid = validBytes(kind);
  return truncated(valid, valid.size() / 2);
}

// A FlatBuffers file has its root offset in bytes 0 to 3 and its identifier in bytes 4 to 7.
// Writing the right identifier over the noise gets it past that check and on to the verification
// of the content. The size must be at least 8 to hold both. A fixed seed gives the same bytes on
// each run, so a failure can be repeated.
Bytes garbage(const char* identifier, size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
  std::copy(identifier, identifier + 4, bytes.begin() + 4);
  return bytes;
}

// Queries that a file's own lookups may fail with, once it is read.
template <typename Query>
void allowingLookupFailures(Query query) {
  // Queries are wrapped one by one where they are independent, so a failed lookup does not skip
  // the ones after it. Exceptions of other types go on to the test.
  try {
    query();
  } catch (const FlatbufferDatSampleRateNotFoundException&) {
  } catch (const FlatBufferDatFileHrirNotFoundException&) {
  } catch (const FlatBufferDatFileRirNotFoundException&) {
  }
}

float sumOf(const cvtl::AudioBuffer<float>& buffer) {
  float sum = 0.0f;
  // Goes by the buffer's own counts, so a buffer smaller than it claims would be read out of
  // bounds and noticed by the sanitizers.
  for (uint64_t c = 0; c < buffer.getNumChannels(); ++c)
    for (uint64_t i = 0; i < buffer.getNumSamples(); ++i) sum += buffer.getChannel(c)[i];
  return sum;
}

// Where the answers go, so that reading them is never optimised away.
volatile float answerSink = 0.0f;

// Reads the file as the given kind and asks it everything, touching every
// sample of every answer.
void readAndQuery(Kind kind, const std::string& path) {
  Factory factory;
  float sink = 0.0f;
  switch (kind) {
    case Kind::Hrir: {
      // Stands outside the tolerated part: a failure to load has to reach the test.
      const auto reader = factory.createHrirDat(path, 48000.0);
      sink += static_cast<float>(reader->getVersion().size());
      allowingLookupFailures([&] {
        const auto set = reader->getHrirSet("Set");
        // Covers both ends of each range, values between grid points, and elevation 200, which
        // folds over the pole to 180 - 200 = -20.
        for (int azimuth : {-180, -90, 0, 45, 180})
          for (int elevation : {-90, 0, 30, 90, 200}) sink += sumOf(*set->getHrir(azimuth, elevation));
      });
      break;
    }
    case Kind::Mrir: {
      const auto reader = factory.createMrirDat(path, factory.createFstream());
      sink += static_cast<float>(reader->getVersion().size() + reader->getId()) + reader->getValuePair().first;
      // Each group has its own wrapper, so a rate missing from one still leaves the other two to
      // be read.
      allowingLookupFailures([&] { sink += sumOf(*reader->getIrsA(48000.0)); });
      allowingLookupFailures([&] { sink += sumOf(*reader->getIrsB(48000.0)); });
      // Asks for another rate than the two groups above; a rate that is not there counts as a
      // failed lookup.
      allowingLookupFailures([&] { sink += sumOf(*reader->getIrsC(96000.0)); });
      break;
    }
    case Kind::Mrcv: {
      const auto reader = factory.createAvailableReverbBundleDat(path, factory.createFstream());
      sink += static_cast<float>(reader->getVersion().size() + reader->getNumbers().size());
      for (const auto& name : reader->getNames()) sink += static_cast<float>(name.size());
      for (const auto& bundle : reader->getBundles()) sink += static_cast<float>(bundle.name.size() + bundle.value);
      break;
    }
    case Kind::Reir: {
      const auto reader = factory.createRirDat(path, 48000.0);
      sink += static_cast<float>(reader->getVersion().size());
      // The types come from the file itself, so these lookups find an entry even when the bytes of
      // a type were altered.
      for (int32_t type : reader->getTypes()) {
        allowingLookupFailures([&] { sink += static_cast<float>(reader->getName(type).size()); });
        allowingLookupFailures([&] { sink += sumOf(*reader->getRir(type)); });
      }
      // Takes the overload by name, which the loop above does not reach. An altered name may no
      // longer match, which is tolerated.
      allowingLookupFailures([&] { sink += sumOf(*reader->getRir(std::string("Hall"))); });
      break;
    }
  }
  // A single volatile write is enough, since the sum depends on all the values read before it.
  answerSink = sink;
}

class EveryKindTest : public ::testing::TestWithParam<Kind> {};

TEST_P(EveryKindTest, AMissingFileIsNotFound) {
  ScratchFolder folder;
  try {
    readAndQuery(GetParam(), folder.path("missing.dat"));
    FAIL() << "no exception";
  } catch (const FlatbufferDatFileNotFoundException& error) {
    // The exception for an unreadable file carries the same text, so the type in the catch clause
    // is what tells the two apart.
    EXPECT_STREQ(error.what(), "Flatbuffer .dat file not readable");
  }
}

// Where a folder opens like a file, its stream reports a size that no data
// file can have; the reader must not try to allocate it.
TEST_P(EveryKindTest, AFolderIsNotReadable) {
  ScratchFolder folder;
  std::filesystem::create_directory(folder.path("folder.dat"));
  EXPECT_THROW(readAndQuery(GetParam(), folder.path("folder.dat")), FlatbufferDatFileReadableException);
}

// The baseline of the test below: unaltered, every kind reads.
TEST_P(EveryKindTest, TheUnalteredFileReads) {
  ScratchFolder folder;
  // If a valid file failed here, its altered copies would be rejected too, and the next test would
  // pass without reaching the queries.
  EXPECT_NO_THROW(readAndQuery(GetParam(), folder.write("valid.dat", validBytes(GetParam()))));
}

// Whatever a file holds, reading it either works or fails with the library's
// own exceptions; under the sanitizers this also shows that no read strays.
TEST_P(EveryKindTest, NeverCrashesOnTruncatedOrAlteredBytes) {
  ScratchFolder folder;
  const Bytes valid = validBytes(GetParam());
  // An unreadable file is an accepted outcome, and so is a successful read. An exception of
  // another type, such as a failed allocation, leaves the lambda and fails the test.
  const auto tryToRead = [&](const Bytes& bytes) {
    const std::string path = folder.write("altered.dat", bytes);
    try {
      readAndQuery(GetParam(), path);
    } catch (const FlatbufferDatFileReadableException&) {
    }
  };
  // Runs through every shorter length from the empty file to one byte short. The full length is
  // left out because nothing is cut off there.
  for (size_t size = 0; size < valid.size(); ++size) tryToRead(truncated(valid, size));
  for (size_t at = 0; at < valid.size(); ++at) {
    // The masks flip the lowest bit, the highest bit and all bits of a byte. That shifts an offset
    // or count slightly, changes it by a large amount, or replaces the byte's value altogether.
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      // Starts again from the valid bytes for each mask, so exactly one byte differs and the
      // changes do not add up.
      Bytes altered = valid;
      altered[at] ^= mask;
      tryToRead(altered);
    }
  }
  // The sizes run from 8 upwards and stay below 408, as the product is taken modulo 400: seed 60
  // gives 8 + 420 % 400 = 28 bytes. The identifier is copied from the kind's own valid file.
  for (uint32_t seed = 0; seed < 200; ++seed)
    tryToRead(garbage(reinterpret_cast<const char*>(valid.data() + 4), 8 + seed * 7 % 400, seed));
}

INSTANTIATE_TEST_SUITE_P(Readers, EveryKindTest, ::testing::Values(Kind::Hrir, Kind::Mrir, Kind::Mrcv, Kind::Reir),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

struct MalformedFile {
  // Also used as the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  Kind kind;
  // A function rather than the bytes themselves, so a file is built when its test runs. A missing
  // fixture then fails that one test instead of disturbing the registration of all of them.
  std::function<Bytes()> bytes;
};

void PrintTo(const MalformedFile& file, std::ostream* out) { *out << file.name; }

class MalformedFileTest : public ::testing::TestWithParam<MalformedFile> {};

TEST_P(MalformedFileTest, IsNotReadable) {
  ScratchFolder folder;
  // Built outside the try block, so an error while making the input is not taken for the reader's
  // answer.
  const std::string path = folder.write("malformed.dat", GetParam().bytes());
  try {
    readAndQuery(GetParam().kind, path);
    FAIL() << "no exception";
  } catch (const FlatbufferDatFileReadableException& error) {
    EXPECT_STREQ(error.what(), "Flatbuffer .dat file not readable");
  }
}

// The cases reach different checks. Short files lack room for a root offset and identifier or for
// the content behind them, files of another kind carry the wrong identifier, and garbage has the
// right one but invalid content. The rest are well-formed FlatBuffers with a part missing or of
// the wrong size, which the readers' own structure checks have to catch.
INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileTest,
    ::testing::Values(
        MalformedFile{"Empty", Kind::Reir, [] { return Bytes{}; }},
        MalformedFile{"ShorterThanItsHeader", Kind::Mrir, [] { return truncated(validBytes(Kind::Mrir), 7); }},
        MalformedFile{"OnlyItsHeader", Kind::Hrir, [] { return truncated(validBytes(Kind::Hrir), 8); }},
        MalformedFile{"MrirGivenToRir", Kind::Reir, [] { return validBytes(Kind::Mrir); }},
        MalformedFile{"RirGivenToMrir", Kind::Mrir, [] { return validBytes(Kind::Reir); }},
        MalformedFile{"HrirGivenToBundles", Kind::Mrcv, [] { return validBytes(Kind::Hrir); }},
        MalformedFile{"BundlesGivenToHrir", Kind::Hrir, [] { return validBytes(Kind::Mrcv); }},
        MalformedFile{"HalfAnHrirFile", Kind::Hrir, [] { return firstHalf(Kind::Hrir); }},
        MalformedFile{"HalfAnMrirFile", Kind::Mrir, [] { return firstHalf(Kind::Mrir); }},
        MalformedFile{"HalfABundleFile", Kind::Mrcv, [] { return firstHalf(Kind::Mrcv); }},
        MalformedFile{"HalfARirFile", Kind::Reir, [] { return firstHalf(Kind::Reir); }},
        MalformedFile{"GarbageWithAnHrirIdentifier", Kind::Hrir, [] { return garbage("HRIR", 256, 1); }},
        MalformedFile{"GarbageWithAnRirIdentifier", Kind::Reir, [] { return garbage("REIR", 64, 2); }},
        MalformedFile{"HrirWithoutVersion", Kind::Hrir, [] { return hrirFile([](auto& f) { f.version.reset(); }); }},
        MalformedFile{"HrirWithoutSets", Kind::Hrir, [] { return hrirFile([](auto& f) { f.withSets = false; }); }},
        MalformedFile{"HrirSetWithoutName", Kind::Hrir, [] { return hrirSet([](auto& s) { s.name.reset(); }); }},
        MalformedFile{"HrirSetWithoutDirections", Kind::Hrir,
                      [] { return hrirSet([](auto& s) { s.withDirections = false; }); }},
        MalformedFile{"HrirResolution0", Kind::Hrir,
                      [] {
                        return hrirSet([](auto& s) {
                          s.resolution = 0;
                          // Given explicitly because the builder would otherwise divide by the
                          // resolution to find the count.
                          s.directionCount = 15;
                        });
                      }},
        MalformedFile{"HrirResolutionNegative", Kind::Hrir,
                      [] {
                        return hrirSet([](auto& s) {
                          s.resolution = -90;
                          // 15 is the right count for resolution 90, so the sign is the one thing
                          // wrong with this set.
                          s.directionCount = 15;
                        });
                      }},
        MalformedFile{"HrirGridIncomplete", Kind::Hrir, [] { return hrirSet([](auto& s) { s.directionCount = 14; }); }},
        MalformedFile{"HrirGridOverfull", Kind::Hrir, [] { return hrirSet([](auto& s) { s.directionCount = 16; }); }},
        MalformedFile{"HrirDirectionWithoutIrs", Kind::Hrir,
                      [] { return hrirSet([](auto& s) { s.directionWithoutIrs = 3; }); }},
        MalformedFile{"HrirDirectionWithoutChannels", Kind::Hrir,
                      [] { return hrirSet([](auto& s) { s.directionWithoutChannels = 14; }); }},
        MalformedFile{"HrirChannelLongerThanChannel0", Kind::Hrir,
                      [] { return hrirSet([](auto& s) { s.directionWithLongerChannel = 5; }); }},
        MalformedFile{"MrirWithoutEntry", Kind::Mrir, [] { return fixture("mrir-without-entry"); }},
        MalformedFile{"MrirWithoutValues", Kind::Mrir, [] { return fixture("mrir-without-values"); }},
        MalformedFile{"MrirWithoutIrsC", Kind::Mrir, [] { return fixture("mrir-without-irs-c"); }},
        MalformedFile{"MrirWithoutChannels", Kind::Mrir, [] { return fixture("mrir-without-channels"); }},
        MalformedFile{"MrirChannelLongerThanChannel0", Kind::Mrir, [] { return fixture("mrir-channel-longer"); }},
        MalformedFile{"MrirChannelShorterThanChannel0", Kind::Mrir, [] { return fixture("mrir-channel-shorter"); }},
        MalformedFile{"BundlesWithoutNames", Kind::Mrcv, [] { return fixture("mrcv-without-names"); }},
        MalformedFile{"BundleWithoutName", Kind::Mrcv, [] { return fixture("mrcv-bundle-without-name"); }},
        MalformedFile{"RirWithoutVersion", Kind::Reir, [] { return fixture("reir-without-version"); }},
        MalformedFile{"RirEntryWithoutName", Kind::Reir, [] { return fixture("reir-without-name"); }},
        MalformedFile{"RirEntryWithoutIrs", Kind::Reir, [] { return fixture("reir-without-irs"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct MisreportedSize {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. It gets the true
  // size, so a case can be given relative to it.
  int64_t (*reported)(int64_t actual);
};

void PrintTo(const MisreportedSize& size, std::ostream* out) { *out << size.name; }

class MisreportedSizeTest : public ::testing::TestWithParam<MisreportedSize> {};

TEST_P(MisreportedSizeTest, IsNotReadable) {
  Bytes bytes = validBytes(Kind::Mrir);
  // Has to come before the bytes are moved into the stream, as their size is needed here.
  const int64_t reported = GetParam().reported(static_cast<int64_t>(bytes.size()));
  EXPECT_THROW(Factory().createMrirDat("stream", std::make_unique<MemoryStream>(std::move(bytes), reported)),
               FlatbufferDatFileReadableException);
}

// -1 is what a standard stream reports when it cannot tell its position, and 1 << 40 is more than
// the 32-bit offsets of the format can address. With 16 bytes too many, the read runs out of data
// and sets the fail flag; with 16 too few, the reader gets a file with its end cut off.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MisreportedSizeTest,
    ::testing::Values(MisreportedSize{"Unknown", [](int64_t) { return int64_t{-1}; }},
                      MisreportedSize{"BeyondTheFormat", [](int64_t) { return int64_t{1} << 40; }},
                      MisreportedSize{"LargerThanTheData", [](int64_t actual) { return actual + 16; }},
                      MisreportedSize{"SmallerThanTheData", [](int64_t actual) { return actual - 16; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvx::cvcl::file
