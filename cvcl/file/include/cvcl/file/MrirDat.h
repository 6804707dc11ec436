#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cvcl/file/IMrirDat.h"
#include "cvcl/file/Ifstream.h"

namespace corvx::cvcl::file {

namespace schema {
struct MrirFile;
struct MrirEntry;
}  // namespace schema

class MrirDat final : public IMrirDat {
 public:
  // Reads the whole file through the given stream and releases it. Raises
  // FlatbufferDatFileNotFoundException when the file cannot be opened and
  // FlatbufferDatFileReadableException when it is not a well-formed "MRIR" file.
  MrirDat(const std::string& utf8Path, std::unique_ptr<Ifstream> stream);

  uint32_t getId() const override;
  std::string getVersion() const override;
  std::unique_ptr<cvtl::AudioBuffer<float>> getIrsA(double sampleRate) const override;
  std::unique_ptr<cvtl::AudioBuffer<float>> getIrsB(double sampleRate) const override;
  std::unique_ptr<cvtl::AudioBuffer<float>> getIrsC(double sampleRate) const override;
  std::pair<float, float> getValuePair() const override;

 private:
  std::vector<uint8_t> bytes_;
  const schema::MrirFile* root_;
  const schema::MrirEntry* entry_;
};

}  // namespace corvx::cvcl::file
