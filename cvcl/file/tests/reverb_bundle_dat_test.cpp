/*
 * Checks the version, numbers, names and bundles that the reader from
 * Factory::createAvailableReverbBundleDat gives for the mrcv-valid fixture, with a fresh reader in
 * each test.
 */
#include <gtest/gtest.h>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/IAvailableReverbBundleDat.h"

namespace corvx::cvcl::file {
namespace {

std::unique_ptr<IAvailableReverbBundleDat> readBundleFile() {
  Factory factory;
  return factory.createAvailableReverbBundleDat(testing::fixturePath("mrcv-valid"), factory.createFstream());
}

TEST(AvailableReverbBundleDatTest, ReadsVersionAndNumbers) {
  const auto reader = readBundleFile();
  EXPECT_EQ(reader->getVersion(), "1.2.0");
  // 4294967295 is the largest unsigned 32-bit value, and a double holds it exactly.
  EXPECT_EQ(reader->getNumbers(), (std::vector<double>{0.0, 7.0, 4294967295.0}));
}

TEST(AvailableReverbBundleDatTest, NamesEndAtTheirFirstZeroByte) {
  const auto reader = readBundleFile();
  // An empty name keeps its place in the list.
  EXPECT_EQ(reader->getNames(), (std::vector<std::string>{"Small", "Big", ""}));

  const auto bundles = reader->getBundles();
  // Stops the test here on a wrong size, before the indexing below could run past the end.
  ASSERT_EQ(bundles.size(), 3u);
  EXPECT_EQ(bundles[0].name, "Cathedral");
  EXPECT_EQ(bundles[0].value, 65535u);
  EXPECT_EQ(bundles[1].name, "Cell");
  EXPECT_EQ(bundles[1].value, 0u);
  EXPECT_EQ(bundles[2].name, "Box");
  EXPECT_EQ(bundles[2].value, 12u);
}

}  // namespace
}  // namespace corvx::cvcl::file
