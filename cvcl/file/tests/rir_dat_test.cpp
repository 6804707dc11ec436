/*
 * Checks the reader that Factory::createRirDat builds from the reir-valid fixture: lookup by type
 * or name, and the gain, padding and sample rate applied to the buffer it returns. The rate is
 * fixed when the reader is built, so tests of different rates build different readers.
 */
#include <gtest/gtest.h>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IRirDat.h"

namespace corvx::cvcl::file {
namespace {

using testing::fixturePath;

// The index must be below the buffer's channel count.
std::vector<float> channel(const cvtl::AudioBuffer<float>& buffer, uint64_t index) {
  const float* samples = buffer.getChannel(index);
  return std::vector<float>(samples, samples + buffer.getNumSamples());
}

std::unique_ptr<IRirDat> readRirFile(double sampleRate) {
  return Factory().createRirDat(fixturePath("reir-valid"), sampleRate);
}

TEST(RirDatTest, ListsTheTypesInFileOrderAndTellsTheVersion) {
  const auto reader = readRirFile(48000.0);
  // Type 3 appears twice: the list has duplicates and isn't sorted.
  EXPECT_EQ(reader->getTypes(), (std::vector<int32_t>{3, 5, 3, 0}));
  EXPECT_EQ(reader->getVersion(), "1.2.0");
}

TEST(RirDatTest, LooksUpTheFirstEntryOfATypeOrExactName) {
  const auto reader = readRirFile(48000.0);
  EXPECT_EQ(reader->getName(3), "Hall");
  EXPECT_EQ(reader->getName(0), "Plate");  // an entry without a type has type 0
  EXPECT_EQ(channel(*reader->getRir(std::string("Hall 2")), 0), std::vector<float>{7.0f});
  EXPECT_EQ(reader->getRir(3)->getNumSamples(), 120u);
  EXPECT_EQ(reader->getRir(std::string("Hall"))->getNumSamples(), 120u);
}

TEST(RirDatTest, AnUnknownTypeOrNameIsNotFound) {
  const auto reader = readRirFile(48000.0);
  EXPECT_THROW(reader->getName(4), FlatBufferDatFileRirNotFoundException);
  EXPECT_THROW(reader->getRir(4), FlatBufferDatFileRirNotFoundException);
  // "Hal" is only a prefix of "Hall", so a prefix match would fail here.
  EXPECT_THROW(reader->getRir(std::string("Hal")), FlatBufferDatFileRirNotFoundException);
  try {
    reader->getRir(std::string("Hall 3"));
    FAIL() << "no exception";
  } catch (const FlatBufferDatFileRirNotFoundException& error) {
    // A failed lookup by name gives this text too, though it speaks of a type.
    EXPECT_STREQ(error.what(), "VirtualAcoustics::Type doesn't exist in the loaded Flatbuffer .dat file");
  }
}

// "Hall" stores two channels of 120 samples at 44100 Hz and one channel of 100
// samples at 48000 Hz, with gain 0.5.
TEST(RirDatTest, ShapesTheBufferToTheLargestImpulseResponseOfTheEntry) {
  // The reader is a temporary that ends with this statement, so the buffer must stay valid without
  // it.
  const auto rir = readRirFile(48000.0)->getRir(3);
  ASSERT_EQ(rir->getNumChannels(), 2u);
  ASSERT_EQ(rir->getNumSamples(), 120u);
  const auto first = channel(*rir, 0);
  // The stored samples are 1 to 100, so the gain of 0.5 gives 0.5 at i = 0 and 50 at i = 99.
  for (size_t i = 0; i < 100; ++i) EXPECT_EQ(first[i], 0.5f * static_cast<float>(i + 1)) << i;
  // The 48000 Hz response ends after 100 samples; the 120 of the 44100 Hz one set the length, and
  // zeros fill the rest.
  for (size_t i = 100; i < 120; ++i) EXPECT_EQ(first[i], 0.0f) << i;
  // Only the 44100 Hz response has a second channel, so at 48000 Hz it is present but silent.
  EXPECT_EQ(channel(*rir, 1), std::vector<float>(120, 0.0f));
}

TEST(RirDatTest, ScalesByTheGainAtTheReadersSampleRate) {
  const auto rir = readRirFile(44100.0)->getRir(std::string("Hall"));
  ASSERT_EQ(rir->getNumChannels(), 2u);
  // A stored 0.25 times the gain of 0.5 gives 0.125.
  EXPECT_EQ(channel(*rir, 0), std::vector<float>(120, 0.125f));
  EXPECT_EQ(channel(*rir, 1), std::vector<float>(120, -0.125f));
}

TEST(RirDatTest, AnEntryWithoutGainIsSilent) {
  const auto rir = readRirFile(48000.0)->getRir(5);
  // A missing gain counts as 0, which silences the samples but keeps the buffer's length.
  EXPECT_EQ(channel(*rir, 0), std::vector<float>(3, 0.0f));
}

// "Plate" stores [1, -1] and then [5, 5, 5], both at 48000 Hz, with gain 2.
TEST(RirDatTest, TakesTheFirstImpulseResponseOfTheRate) {
  const auto rir = readRirFile(48000.0)->getRir(std::string("Plate"));
  // Gain 2 turns [1, -1] into [2, -2]; the second response adds only its length of 3, hence the
  // final zero.
  EXPECT_EQ(channel(*rir, 0), (std::vector<float>{2.0f, -2.0f, 0.0f}));
}

TEST(RirDatTest, ASampleRateThatNoImpulseResponseHasIsNotFound) {
  // Building a reader for a rate the file lacks succeeds; only the lookup throws.
  const auto reader = readRirFile(96000.0);
  EXPECT_THROW(reader->getRir(3), FlatbufferDatSampleRateNotFoundException);
  // The type 5 entry is found at 48000 Hz, so 48000.5 must not be rounded to match it.
  EXPECT_THROW(readRirFile(48000.5)->getRir(5), FlatbufferDatSampleRateNotFoundException);
}

}  // namespace
}  // namespace corvx::cvcl::file
