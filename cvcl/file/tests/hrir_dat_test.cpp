/*
 * Writes HRIR files to disk, reads them back through the factory and checks which grid element a
 * direction leads to. The generated files store the element's index in sample 0 of channel 0, so a
 * looked-up buffer tells where it came from. The lookup cases cover angles inside the grid, beyond
 * the poles and at the limits of int. The last test builds a set directly, without a file.
 */
#include <gtest/gtest.h>

#include <climits>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/DatFileExceptions.h"
#include "cvcl/file/IHrirDat.h"

namespace corvx::cvcl::file {
namespace {

using testing::HrirFileSpec;
using testing::HrirGridSpec;
using testing::ScratchFolder;

std::unique_ptr<IHrirDat> readHrirFile(const ScratchFolder& folder, const HrirFileSpec& spec, double sampleRate) {
  return Factory().createHrirDat(folder.write("hrir.dat", testing::buildHrirFile(spec)), sampleRate);
}

// Which grid element a buffer came from: the test files store it in sample 0.
int directionOf(const cvtl::AudioBuffer<float>* buffer) { return static_cast<int>(buffer->getChannel(0)[0]); }

TEST(HrirDatTest, BuildsTheNamedSetAtTheReadersSampleRate) {
  ScratchFolder folder;
  HrirGridSpec other;
  other.id = 3;
  other.name = "Set 2";
  other.resolution = 180;
  HrirFileSpec spec;
  // The other set comes first, so finding "Set" means passing over an entry that does not match.
  spec.sets = {other, HrirGridSpec{}};
  const auto reader = readHrirFile(folder, spec, 48000.0);
  EXPECT_EQ(reader->getVersion(), "1.2.0");

  const auto set = reader->getHrirSet("Set");
  EXPECT_EQ(set->getId(), 7);
  EXPECT_EQ(set->getName(), "Set");
  // With resolution 90, azimuth 0 has index (0 + 180) / 90 = 2 and elevation 0 has index (0 + 90)
  // / 90 = 1, so the element is 1 * 5 + 2 = 7. The second sample is the rate divided by 1000.
  const cvtl::AudioBuffer<float>* hrir = set->getHrir(0, 0);
  ASSERT_EQ(hrir->getNumChannels(), 2u);
  ASSERT_EQ(hrir->getNumSamples(), 2u);
  EXPECT_EQ(hrir->getChannel(0)[0], 7.0f);
  EXPECT_EQ(hrir->getChannel(0)[1], 48.0f);
  EXPECT_EQ(hrir->getChannel(1)[0], -7.0f);

  EXPECT_EQ(reader->getHrirSet("Set 2")->getId(), 3);
}

TEST(HrirDatTest, AnUnknownNameOrSampleRateIsNotFound) {
  ScratchFolder folder;
  // The file holds 44100 and 48000 only. Reading it still works, as the rate is looked up when a
  // set is built.
  const auto reader = readHrirFile(folder, HrirFileSpec{}, 96000.0);
  // One name is a prefix of "Set" and the next has a space added, so a comparison that ignored the
  // length would find the set. The name is searched before the rate, hence the different exception
  // for the exact name below.
  EXPECT_THROW(reader->getHrirSet("Se"), FlatBufferDatFileHrirNotFoundException);
  EXPECT_THROW(reader->getHrirSet("Set "), FlatBufferDatFileHrirNotFoundException);
  EXPECT_THROW(reader->getHrirSet("Set"), FlatbufferDatSampleRateNotFoundException);
  try {
    reader->getHrirSet("none");
    FAIL() << "no exception";
  } catch (const FlatBufferDatFileHrirNotFoundException& error) {
    EXPECT_STREQ(error.what(), "HrirSet doesn't exist in the loaded Flatbuffer .dat file");
  }
}

struct Direction {
  int azimuth;
  int elevation;
  int element;  // of the resolution-90 grid: 3 elevations of 5 azimuths
};

// GoogleTest finds this by argument type and prints the angles for a failed case instead of raw
// bytes.
void PrintTo(const Direction& direction, std::ostream* out) {
  *out << "azimuth " << direction.azimuth << ", elevation " << direction.elevation;
}

class HrirLookupTest : public ::testing::TestWithParam<Direction> {};

TEST_P(HrirLookupTest, FoldsTheDirectionOntoTheGrid) {
  ScratchFolder folder;
  // The reader is a temporary that is gone after this line, so the lookups also show that the set
  // does not depend on it.
  const auto set = readHrirFile(folder, HrirFileSpec{}, 44100.0)->getHrirSet("Set");
  EXPECT_EQ(directionOf(set->getHrir(GetParam().azimuth, GetParam().elevation)), GetParam().element);
}

// For azimuth 30 and elevation 120, the elevation folds to 180 - 120 = 60 and the azimuth turns to
// -30. The indices are (60 + 90) / 90 = 1 and (-30 + 180) / 90 = 1, so the element is 1 * 5 + 1 =
// 6.
INSTANTIATE_TEST_SUITE_P(Resolution90, HrirLookupTest,
                         ::testing::Values(Direction{0, 0, 7}, Direction{-180, 0, 9},
                                           Direction{180, 0, 9},  // both ends: index 4
                                           Direction{-179, 0, 5}, Direction{270, 0, 6}, Direction{540, 0, 9},
                                           Direction{-540, 0, 9}, Direction{0, 90, 12}, Direction{0, -90, 2},
                                           Direction{0, 450, 12}, Direction{30, 120, 6},  // elevation 60, azimuth -30
                                           Direction{90, 100, 6},                         // elevation 80, azimuth -90
                                           Direction{90, -100, 1},                        // elevation -80, azimuth -90
                                           Direction{90, 300, 8},                         // elevation 60, azimuth kept
                                           Direction{90, -300, 3},                        // elevation -60, azimuth kept
                                           Direction{90, 270, 13},                        // elevation 90, azimuth kept
                                           Direction{90, 180, 6},                         // elevation 0, azimuth -90
                                           Direction{INT_MIN, 100, 8},        // azimuth -128 turned round to 128
                                           Direction{INT_MAX, INT_MIN, 0}));  // elevation -52, azimuth 127 turned round

TEST(HrirSetTest, RejectsAGridItsImpulseResponsesDoNotCover) {
  Factory factory;
  // Resolution 0 has to be refused before the grid size is computed, as that divides by it.
  EXPECT_THROW(factory.createHrirSet(1, "Set", 0, {}), std::invalid_argument);
  std::vector<std::unique_ptr<cvtl::AudioBuffer<float>>> fourteen;
  // One short of the 15 that resolution 90 needs.
  for (int i = 0; i < 14; ++i) fourteen.push_back(std::make_unique<cvtl::AudioBuffer<float>>(1, cvtl::BufferSize{1}));
  EXPECT_THROW(factory.createHrirSet(1, "Set", 90, std::move(fourteen)), std::invalid_argument);
}

}  // namespace
}  // namespace corvx::cvcl::file
