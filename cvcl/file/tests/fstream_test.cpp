/*
 * Checks the file stream on real files in a scratch folder, then its handling of malformed UTF-8
 * paths. The first group follows the flags through opening, reading to the end, failing and
 * reopening. The parameterised group feeds each bad path to the stream itself and to a reader
 * built on it, where the same exception has to come out.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "DatTestFiles.h"
#include "cvcl/Factory.h"
#include "cvcl/file/IRirDat.h"
#include "cvcl/file/fstream.h"

namespace corvx::cvcl::file {
namespace {

using testing::Bytes;
using testing::ScratchFolder;

constexpr auto kReadBinary = std::ios_base::in | std::ios_base::binary;

TEST(FstreamTest, ReadsAFileWholeAndClosesIt) {
  ScratchFolder folder;
  const std::string path = folder.write("file.dat", Bytes{1, 2, 3, 4, 5});
  fstream stream;
  EXPECT_FALSE(stream.is_open());

  stream.open(path, kReadBinary);
  ASSERT_TRUE(stream.good());
  ASSERT_TRUE(stream.is_open());
  // Seeking to the end and asking for the position gives the file's size.
  stream.seekg(0, std::ios_base::end);
  EXPECT_EQ(stream.tellg(), 5);
  stream.seekg(std::streampos(1));
  char bytes[4] = {};
  // From offset 1 exactly 4 bytes are left. Reading up to the end without going past it sets no
  // flag, so the stream is still good; the next single byte is the one that fails.
  stream.read(bytes, 4);
  EXPECT_TRUE(stream.good());
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[3], 5);

  stream.read(bytes, 1);
  EXPECT_FALSE(stream.good());
  stream.close();
  EXPECT_FALSE(stream.is_open());
}

TEST(FstreamTest, OpensAPathWithCharactersBeyondAscii) {
  ScratchFolder folder;
  // Holds one sequence each of two, three and four bytes, so the three multi-byte branches of the
  // UTF-8 check are passed through.
  const std::string path = folder.write("Halle-\xC3\xA4-\xE2\x82\xAC-\xF0\x9F\x8E\xB5.dat", Bytes{9});
  fstream stream;
  stream.open(path, kReadBinary);
  EXPECT_TRUE(stream.good());
  EXPECT_TRUE(stream.is_open());
}

TEST(FstreamTest, AMissingFileSetsTheFailFlagAndALaterOpenClearsIt) {
  ScratchFolder folder;
  fstream stream;
  stream.open(folder.path("missing.dat"), kReadBinary);
  EXPECT_FALSE(stream.good());
  EXPECT_FALSE(stream.is_open());

  // Uses the same stream object on purpose: the flag left by the failed open must not outlast a
  // successful one.
  stream.open(folder.write("present.dat", Bytes{1}), kReadBinary);
  EXPECT_TRUE(stream.good());
  EXPECT_TRUE(stream.is_open());
}

TEST(FstreamTest, OpeningAnOpenStreamSetsTheFailFlagAndKeepsTheFirstFile) {
  ScratchFolder folder;
  const std::string first = folder.write("first.dat", Bytes{1, 2, 3});
  const std::string second = folder.write("second.dat", Bytes{1});
  fstream stream;
  stream.open(first, kReadBinary);
  stream.open(second, kReadBinary);
  // The failure and the open file exist side by side: the second open sets the flag but closes
  // nothing.
  EXPECT_FALSE(stream.good());
  EXPECT_TRUE(stream.is_open());
}

class InvalidUtf8PathTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InvalidUtf8PathTest, RaisesBadConversionAndLeavesTheStreamAlone) {
  fstream stream;
  try {
    stream.open(GetParam(), kReadBinary);
    FAIL() << "no range error";
  } catch (const std::range_error& error) {
    EXPECT_STREQ(error.what(), "bad conversion");
  }
  // The path is checked before the stream is touched, so its flags are those of a new stream.
  EXPECT_TRUE(stream.good());
  EXPECT_FALSE(stream.is_open());
}

TEST_P(InvalidUtf8PathTest, PassesOutOfAReader) {
  EXPECT_THROW(Factory().createRirDat(GetParam(), 48000.0), std::range_error);
}

// The two cut-off cases end in different checks: in the first the '.' stands where a continuation
// byte is due, in the second the text is too short for the length its lead byte announces.
INSTANTIATE_TEST_SUITE_P(Sequences, InvalidUtf8PathTest,
                         ::testing::Values("a\x80.dat",              // lone continuation byte
                                           "a\xC3.dat",              // cut-off sequence
                                           "a\xC3",                  // cut off at the end
                                           "a\xC0\xAF.dat",          // overlong '/'
                                           "a\xE0\x80\xAF.dat",      // overlong '/', three bytes
                                           "a\xED\xA0\x80.dat",      // surrogate
                                           "a\xF4\x90\x80\x80.dat",  // above U+10FFFF
                                           "a\xFF.dat"));

}  // namespace
}  // namespace corvx::cvcl::file
