/*
 * Supplies the tests with input: fixture bytes, HRIR files built in memory, a scratch folder per
 * test and a stream over a byte vector. buildHrirFile works from the inside out, from channels to
 * directions to sets to the root, because FlatBuffers needs nested objects finished before the
 * table that refers to them. A spec's optional fields leave out or distort one part while the rest
 * stays well formed. MemoryStream notes what happens to it in a shared record, which a test can
 * still read after a reader has taken over and destroyed the stream.
 */
#include "DatTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hrir_generated.h"

namespace corvx::cvcl::file::testing {

namespace fb = flatbuffers;

std::string fixturePath(const std::string& name) { return std::string(ORVO_DAT_FIXTURE_DIR) + "/" + name + ".dat"; }

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Without this, a missing fixture would read as an empty file, and a test that expects an
  // unreadable file would pass for the wrong reason.
  if (!in) throw std::runtime_error("test file missing: " + path);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScratchFolder::ScratchFolder() {
  // Null outside a running test, so a ScratchFolder can be made only inside one. A second one
  // alive in the same test would get the same name and empty the first.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::string safe;
  // Parameterised tests have slashes in their names, which would otherwise create nested folders.
  for (char c : name) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  folder_ = (std::filesystem::temp_directory_path() / ("orvo-dat-" + std::to_string(::getpid()) + "-" + safe)).string();
  // Process ids are reused, so an earlier run may have left a folder of this name.
  std::filesystem::remove_all(folder_);
  std::filesystem::create_directories(folder_);
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string ScratchFolder::path(const std::string& fileName) const { return folder_ + "/" + fileName; }

std::string ScratchFolder::write(const std::string& fileName, const Bytes& bytes) const {
  const std::string filePath = path(fileName);
  // A new file rather than a truncated one: the file system flushes a file
  // that was truncated and rewritten when it is closed, which is slow.
  std::filesystem::remove(filePath);
  std::ofstream out(filePath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write test file: " + filePath);
  return filePath;
}

// Resolution 90 gives 3 * 5 = 15 and 180 gives 2 * 3 = 6. The resolution must not be 0, which
// would divide by zero.
size_t gridSize(int32_t resolution) {
  return static_cast<size_t>(180 / resolution + 1) * static_cast<size_t>(360 / resolution + 1);
}

namespace {

fb::Offset<schema::HrirDirection> buildDirection(fb::FlatBufferBuilder& builder, const HrirGridSpec& set,
                                                 size_t index) {
  if (set.directionWithoutIrs == index) return schema::CreateHrirDirection(builder);
  std::vector<fb::Offset<schema::SampleRateIr>> irs;
  for (int32_t rate : set.sampleRates) {
    std::vector<fb::Offset<schema::IrChannel>> channels;
    // The skipped case still writes a channel list, but an empty one, so the field is present with
    // nothing in it.
    if (set.directionWithoutChannels != index) {
      const auto d = static_cast<float>(index);
      const auto r = static_cast<float>(rate) / 1000.0f;
      std::vector<float> second = {-d, r};
      // Grows the second channel from 2 to 64 samples while the first keeps 2, which makes the
      // lengths unequal.
      if (set.directionWithLongerChannel == index) second.resize(64, r);
      channels.push_back(schema::CreateIrChannel(builder, builder.CreateVector(std::vector<float>{d, r})));
      channels.push_back(schema::CreateIrChannel(builder, builder.CreateVector(second)));
    }
    irs.push_back(schema::CreateSampleRateIr(builder, rate, builder.CreateVector(channels)));
  }
  return schema::CreateHrirDirection(builder, builder.CreateVector(irs));
}

fb::Offset<schema::HrirSetEntry> buildSet(fb::FlatBufferBuilder& builder, const HrirGridSpec& set) {
  fb::Offset<fb::Vector<fb::Offset<schema::HrirDirection>>> directions;
  if (set.withDirections) {
    // gridSize is not called when a count is given, so a spec with resolution 0 has to give one.
    const size_t count = set.directionCount ? *set.directionCount : gridSize(set.resolution);
    std::vector<fb::Offset<schema::HrirDirection>> built;
    for (size_t i = 0; i < count; ++i) built.push_back(buildDirection(builder, set, i));
    directions = builder.CreateVector(built);
  }
  // A null offset makes FlatBuffers leave the field out, so the reader sees a null name. The
  // directions above are left out in the same way.
  const auto name = set.name ? builder.CreateString(*set.name) : fb::Offset<fb::String>();
  return schema::CreateHrirSetEntry(builder, set.id, name, set.resolution, directions);
}

}  // namespace

Bytes buildHrirFile(const HrirFileSpec& spec) {
  fb::FlatBufferBuilder builder;
  fb::Offset<fb::Vector<fb::Offset<schema::HrirSetEntry>>> sets;
  if (spec.withSets) {
    std::vector<fb::Offset<schema::HrirSetEntry>> built;
    for (const HrirGridSpec& set : spec.sets) built.push_back(buildSet(builder, set));
    sets = builder.CreateVector(built);
  }
  // CreateHrirFile takes the version by pointer, so the value has to stay alive until that call. A
  // null pointer leaves the field out.
  std::optional<schema::DatVersion> version;
  if (spec.version) version.emplace((*spec.version)[0], (*spec.version)[1], (*spec.version)[2]);
  schema::FinishHrirFileBuffer(builder, schema::CreateHrirFile(builder, version ? &*version : nullptr, sets));
  // Copied because the builder owns its buffer and frees it on return.
  return Bytes(builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize());
}

MemoryStream::MemoryStream(Bytes bytes, std::optional<int64_t> reportedSize, std::shared_ptr<Record> record)
    : bytes_(std::move(bytes)), reportedSize_(reportedSize), record_(std::move(record)) {}

MemoryStream::~MemoryStream() { record_->destroyed = true; }

// Succeeds for any path and starts again from the beginning with the failure cleared.
void MemoryStream::open(const std::string& utf8Path, std::ios_base::openmode mode) {
  record_->openedPath = utf8Path;
  record_->openedMode = mode;
  open_ = true;
  failed_ = false;
  position_ = 0;
}

void MemoryStream::close() { open_ = false; }

bool MemoryStream::good() const { return !failed_; }

bool MemoryStream::is_open() const { return open_; }

void MemoryStream::seekg(int64_t offset, std::ios_base::seekdir direction) {
  const auto size = static_cast<int64_t>(bytes_.size());
  if (direction == std::ios_base::beg) position_ = offset;
  if (direction == std::ios_base::cur) position_ += offset;
  if (direction == std::ios_base::end) position_ = size + offset;
}

void MemoryStream::seekg(std::streampos position) { position_ = static_cast<int64_t>(position); }

void MemoryStream::read(char* destination, int64_t count) {
  const auto size = static_cast<int64_t>(bytes_.size());
  // At position 3 of 5 bytes, a read of 4 copies 2 and then fails. A position past the end gives a
  // negative difference, which is clamped to 0, so nothing is copied.
  const int64_t available = std::clamp<int64_t>(size - position_, 0, count);
  if (available > 0) std::memcpy(destination, bytes_.data() + position_, static_cast<size_t>(available));
  position_ += available;
  if (available < count) failed_ = true;
}

// A reported size replaces the position wherever the stream stands, not just at the end.
int64_t MemoryStream::tellg() { return reportedSize_ ? *reportedSize_ : position_; }

}  // namespace corvx::cvcl::file::testing
