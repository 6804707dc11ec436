/*
 * Checks the reader that Factory::createMrirDat builds, mostly against the mrir-valid fixture: the
 * entry's fields, the lookup of impulse responses by sample rate and the handling of the stream.
 * Each test builds its own reader, so no state passes between them.
 */
#include <gtest/gtest.h>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IMrirDat.h"

namespace corvx::cvcl::file {
namespace {

using testing::fixturePath;
using testing::MemoryStream;

// Copies the samples, so the result doesn't depend on the buffer's lifetime, and comparing it also
// checks the channel count and each channel's length.
std::vector<std::vector<float>> channels(const cvtl::AudioBuffer<float>& buffer) {
  std::vector<std::vector<float>> result;
  for (uint64_t c = 0; c < buffer.getNumChannels(); ++c)
    result.emplace_back(buffer.getChannel(c), buffer.getChannel(c) + buffer.getNumSamples());
  return result;
}

std::unique_ptr<IMrirDat> readMrirFile() {
  Factory factory;
  return factory.createMrirDat(fixturePath("mrir-valid"), factory.createFstream());
}

TEST(MrirDatTest, ReadsTheEntrysIdValuesAndVersion) {
  const auto reader = readMrirFile();
  // An id above 2147483647 needs the full unsigned 32-bit range.
  EXPECT_EQ(reader->getId(), 4000000000u);
  EXPECT_EQ(reader->getValuePair(), std::make_pair(0.25f, -2.0f));
  EXPECT_EQ(reader->getVersion(), "-1.0.0");
}

// irsA holds 44100 Hz, then 48000 Hz twice.
TEST(MrirDatTest, TakesTheFirstImpulseResponseOfTheRequestedRate) {
  const auto reader = readMrirFile();
  EXPECT_EQ(channels(*reader->getIrsA(44100.0)), (std::vector<std::vector<float>>{{1, 2}, {3, 4}}));
  EXPECT_EQ(channels(*reader->getIrsA(48000.0)), (std::vector<std::vector<float>>{{5, 6}, {7, 8}}));
  EXPECT_EQ(channels(*reader->getIrsB(48000.0)), (std::vector<std::vector<float>>{{0.5f, 0.25f, 0.125f}}));
  EXPECT_EQ(channels(*reader->getIrsC(96000.0)), (std::vector<std::vector<float>>{{-1}}));
}

TEST(MrirDatTest, ASampleRateNotInTheListIsNotFound) {
  const auto reader = readMrirFile();
  // Each list is searched on its own: irsC has 96000 Hz, but that doesn't help a query on irsA.
  EXPECT_THROW(reader->getIrsA(96000.0), FlatbufferDatSampleRateNotFoundException);
  EXPECT_THROW(reader->getIrsB(44100.0), FlatbufferDatSampleRateNotFoundException);
  try {
    reader->getIrsC(48000.0);
    // Reached only when getIrsC returns; without it a missing exception would pass unnoticed.
    FAIL() << "no exception";
  } catch (const FlatbufferDatSampleRateNotFoundException& error) {
    EXPECT_STREQ(error.what(), "sample rate doesn't exist in the loaded Flatbuffer .dat file");
  }
}

TEST(MrirDatTest, ReadsThroughTheGivenStreamAndReleasesIt) {
  // The record is shared because the stream is gone by the time the expectations read it.
  auto record = std::make_shared<MemoryStream::Record>();
  const auto reader = Factory().createMrirDat(
      "any name", std::make_unique<MemoryStream>(testing::readBytes(fixturePath("mrir-valid")), std::nullopt, record));
  EXPECT_EQ(record->openedPath, "any name");
  EXPECT_EQ(record->openedMode, std::ios_base::in | std::ios_base::binary);
  // The stream is already destroyed while the reader lives, so getId below must work without it.
  EXPECT_TRUE(record->destroyed);
  EXPECT_EQ(reader->getId(), 4000000000u);
}

}  // namespace
}  // namespace corvx::cvcl::file
