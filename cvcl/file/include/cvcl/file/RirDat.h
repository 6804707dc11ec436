#pragma once

#include <flatbuffers/vector.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/file/IRirDat.h"
#include "cvcl/file/Ifstream.h"

namespace corvx::cvcl::file {

namespace schema {
struct RirFile;
struct RirEntry;
}  // namespace schema

class RirDat final : public IRirDat {
 public:
  // Reads the whole file through the given stream and releases it. Raises
  // FlatbufferDatFileNotFoundException when the file cannot be opened and
  // FlatbufferDatFileReadableException when it is not a well-formed "REIR" file.
  RirDat(const std::string& utf8Path, double sampleRate, std::unique_ptr<Ifstream> stream);

  const std::vector<int32_t>& getTypes() const override;
  std::string getVersion() const override;
  std::string getName(int32_t type) const override;
  std::unique_ptr<cvtl::AudioBuffer<float>> getRir(const std::string& name) const override;
  std::unique_ptr<cvtl::AudioBuffer<float>> getRir(int32_t type) const override;

 private:
  std::vector<int32_t> types_;
  std::vector<uint8_t> bytes_;
  const schema::RirFile* root_;
  const flatbuffers::Vector<flatbuffers::Offset<schema::RirEntry>>* entries_;
  double sampleRate_;
};

}  // namespace corvx::cvcl::file
