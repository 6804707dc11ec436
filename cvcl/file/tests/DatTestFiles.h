#pragma once

// Test files for the data-file readers: the JSON-built fixtures, HRIR files
// built in code, raw bytes in a scratch folder and an in-memory stream.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cvcl/file/Ifstream.h"

namespace corvx::cvcl::file::testing {

using Bytes = std::vector<uint8_t>;

// A file built from tests/fixtures/<name>.json.
std::string fixturePath(const std::string& name);
Bytes readBytes(const std::string& path);

// A folder of its own for one test, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& fileName) const;
  // Writes the bytes to the file, replacing it, and returns its path.
  std::string write(const std::string& fileName, const Bytes& bytes) const;

 private:
  std::string folder_;
};

// One set of an HRIR file. The impulse response of direction d at rate r has
// two channels, {d, r / 1000} and {-d, r / 1000}, so a test can tell which
// direction and rate it got. The optional fields break the set on purpose.
struct HrirGridSpec {
  int32_t id = 7;
  std::optional<std::string> name = "Set";
  int32_t resolution = 90;
  std::vector<int32_t> sampleRates = {44100, 48000};
  // Directions written; the whole grid when empty.
  std::optional<size_t> directionCount;
  bool withDirections = true;
  std::optional<size_t> directionWithoutIrs;
  std::optional<size_t> directionWithoutChannels;
  std::optional<size_t> directionWithLongerChannel;
};

struct HrirFileSpec {
  std::optional<std::array<int32_t, 3>> version = std::array<int32_t, 3>{1, 2, 0};
  std::vector<HrirGridSpec> sets = {HrirGridSpec{}};
  bool withSets = true;
};

size_t gridSize(int32_t resolution);
Bytes buildHrirFile(const HrirFileSpec& spec);

// A stream over bytes in memory that can misreport its size.
class MemoryStream final : public Ifstream {
 public:
  struct Record {
    std::string openedPath;
    std::ios_base::openmode openedMode{};
    bool destroyed = false;
  };

  explicit MemoryStream(Bytes bytes, std::optional<int64_t> reportedSize = std::nullopt,
                        std::shared_ptr<Record> record = std::make_shared<Record>());
  ~MemoryStream() override;

  void open(const std::string& utf8Path, std::ios_base::openmode mode) override;
  void close() override;
  bool good() const override;
  bool is_open() const override;
  void seekg(int64_t offset, std::ios_base::seekdir direction) override;
  void seekg(std::streampos position) override;
  void read(char* destination, int64_t count) override;
  int64_t tellg() override;

 private:
  Bytes bytes_;
  std::optional<int64_t> reportedSize_;
  std::shared_ptr<Record> record_;
  bool open_ = false;
  bool failed_ = false;
  int64_t position_ = 0;
};

}  // namespace corvx::cvcl::file::testing
